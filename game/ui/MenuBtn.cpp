/*
 * Holds the lit state of a menu button and keeps its picture in step with it. A tap passes through
 * onTap to the virtual Open, which derived buttons fill in; the lit state changes through
 * Selected, not through the tap.
 */
#include "game/ui/MenuBtn.h"

#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(MenuBtn);

void MenuBtn::describe(eng::Describe<MenuBtn>& d) {
    d.field("mainMgr", &MenuBtn::mainMgr)
        .field("SprUnselected", &MenuBtn::SprUnselected)
        .field("SprSelected", &MenuBtn::SprSelected)
        .field("isSelected", &MenuBtn::isSelected);
}

void MenuBtn::awake() {
    mainMgr = eng::engine().world().findOfType<Hub>();
}

void MenuBtn::SpriteChange() {
    if (eng::Object* o = gameObject(); o && o->sprite) o->sprite->image = isSelected ? SprSelected : SprUnselected;
}

void MenuBtn::Selected(bool flag) {
    // Set before SpriteChange, which picks the picture from isSelected.
    isSelected = flag;
    SpriteChange();
}

void MenuBtn::onTap() {
    if (isSelected) return;
    if (Hub* m = mainMgr.get()) Open(*m);
}

}  // namespace game
