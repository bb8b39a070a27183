#include "game/world/PartsDaiza.h"

#include "game/data/Flags.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(PartsDaiza, Parts);

namespace {
constexpr int kTriangle = 2;
}  // namespace

void PartsDaiza::describe(eng::Describe<PartsDaiza>& d) {
    d.field("Spr", &PartsDaiza::Spr)
        .field("id", &PartsDaiza::id)
        .field("kind", &PartsDaiza::kind)
        .field("flag", &PartsDaiza::flag)
        .field("pieceOwed", &PartsDaiza::pieceOwed);
}

void PartsDaiza::awake() {
    Parts::awake();
    if (Gone()) return;
    Hub* m = mainMgr.get();
    if (flag != 0) {
        if (FlagSet(m, flag)) id = 1;
    } else if (FlagSet(m, FilledFlag())) {
        id = 1;
        // The clear amount counts again at once, against the count the stage root has just
        // announced. The code piece waits for the first frame: the hub empties the code typed
        // so far after the build, and a piece added now would be lost with it.
        if (m && clear_cnt > 0) m->DelClearCnt(clear_cnt);
        pieceOwed = !treasure_str.empty();
    }
    SetSprite();
}

void PartsDaiza::start() {
    if (!pieceOwed) return;
    pieceOwed = false;
    if (Hub* m = mainMgr.get()) m->AddTreasureStr(treasure_str);
}

void PartsDaiza::SetSprite() {
    ShowTwoPictures(gameObject(), Spr, id);
}

void PartsDaiza::onTap() {
    if (!TapAllowed() || id != 0) return;
    Hub* m = mainMgr.get();
    const bool holdsCrystal = ItemCount(m, CrystalId()) >= 1;
    if (flag != 0) {
        if (!FlagSet(m, flag) && holdsCrystal) {
            id = 1;
            SetFlag(m, flag, 1);
            SetSprite();
        } else {
            ShowPanel();
        }
        return;
    }
    if (FlagValue(m, FilledFlag()) != 0) return;
    if (!holdsCrystal) {
        ShowPanel();
        return;
    }
    id = 1;
    SetFlag(m, FilledFlag(), 1);
    SetSprite();
    CountSolved(clear_cnt, treasure_str);
    if (kind == kTriangle) {
        auto& world = eng::engine().world();
        if (eng::Object* jail = world.findPath("Stage/StageA/PartsRouya")) world.destroy(jail);
        SetFlag(m, flag::JailOpen, 1);
    }
}

}  // namespace game
