#include "game/ui/MSettingParam.h"

#include "game/hub/MainMgr.h"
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
    mainMgr = eng::engine().world().findOfType<MainMgr>();
    ShowState(true);
}

void MSettingParam::update() {
    ShowState(false);
}

void MSettingParam::ShowState(bool first) {
    MainMgr* m = mainMgr.get();
    if (!m) return;
    bool value;
    if (kind == "move_fade")
        value = m->isMoveFade;
    else if (kind == "flash")
        value = m->isFlash;
    else
        return;
    if (!first && value == isBool) return;
    isBool = value;
    const size_t i = value == isFlag ? 0 : 1;
    const bool japanese = eng::engine().device().isJapanese() && !SprJ[i].empty();
    if (eng::Object* o = gameObject(); o->sprite) o->sprite->image = japanese ? SprJ[i] : Spr[i];
}

void MSettingParam::onTap() {
    MainMgr* m = mainMgr.get();
    if (!m) return;
    // Kept with the next save of the game data, which the next stage move makes.
    if (kind == "move_fade")
        m->isMoveFade = isFlag;
    else if (kind == "flash")
        m->isFlash = isFlag;
}

}  // namespace game
