/*
 * Draws one button of an on/off pair and writes its value into the hub's progress. A tap changes
 * the option alone; the next update of this button and of its partner compares the option with the
 * value last drawn and swaps the picture if it moved.
 */
#include "game/ui/MSettingParam.h"

#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(MSettingParam);

void MSettingParam::describe(eng::Describe<MSettingParam>& d) {
    d.field("kind", &MSettingParam::kind)
        .field("isFlag", &MSettingParam::isFlag)
        .field("isBool", &MSettingParam::isBool)
        .field("Spr", &MSettingParam::Spr)
        .field("SprJ", &MSettingParam::SprJ)
        .field("mainMgr", &MSettingParam::mainMgr);
}

void MSettingParam::start() {
    mainMgr = eng::engine().world().findOfType<Hub>();
    // Forced, since isBool starts false and an option that is off would otherwise look already
    // drawn.
    ShowState(true);
}

void MSettingParam::update() {
    ShowState(false);
}

void MSettingParam::ShowState(bool first) {
    Hub* m = mainMgr.get();
    if (!m) return;
    bool value;
    if (kind == "move_fade")
        value = m->progress().isMoveFade;
    else if (kind == "flash")
        value = m->progress().isFlash;
    else
        return;
    if (!first && value == isBool) return;
    isBool = value;
    // While the option is false, the button with isFlag false matches and takes picture 0; its
    // partner with isFlag true takes picture 1.
    const size_t i = value == isFlag ? 0 : 1;
    const bool japanese = eng::engine().device().isJapanese() && !SprJ[i].empty();
    if (eng::Object* o = gameObject(); o->sprite) o->sprite->image = japanese ? SprJ[i] : Spr[i];
}

void MSettingParam::onTap() {
    Hub* m = mainMgr.get();
    if (!m) return;
    // Kept with the next save of the game data, which the next stage move makes.
    if (kind == "move_fade")
        m->progress().isMoveFade = isFlag;
    else if (kind == "flash")
        m->progress().isFlash = isFlag;
}

}  // namespace game
