#include "game/ui/btnMSettingReset.h"

#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "game/ui/NativeDialog.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(btnMSettingReset);

namespace {
const char* const kHome = "House/House01";
}  // namespace

void btnMSettingReset::describe(eng::Describe<btnMSettingReset>& d) {
    d.field("mainMgr", &btnMSettingReset::mainMgr).field("player", &btnMSettingReset::player);
}

void btnMSettingReset::start() {
    auto& world = eng::engine().world();
    mainMgr = world.findOfType<Hub>();
    player = world.findOfType<Player>();
}

// Asked on every platform: a desktop has dialogs too, and one stray click must not wipe hours
// of play.
void btnMSettingReset::onTap() {
    startReset();
}

void btnMSettingReset::startReset() {
    eng::Ref<btnMSettingReset> self(this);
    NativeDialog::ShowTwo(
        this, "Would you like to reset the game data and start over? (Benefits after all clear will remain)",
        "ゲームデータをリセットして、最初からやり直しますか？（オールクリア後の特典は残ります）", [self](bool yes) {
            btnMSettingReset* b = self.get();
            if (!b || !yes) return;
            b->execReset();
            b->exitReset();
        });
}

void btnMSettingReset::execReset() {
    Hub* m = mainMgr.get();
    if (!m) return;
    Progress& progress = m->progress();
    const int reward = progress.flagValue(flag::ClearReward);
    const int sound = progress.settingSound;
    const bool moveFade = progress.isMoveFade;
    const bool flash = progress.isFlash;

    Progress::Wipe(eng::engine().store());
    // An empty store gives every value its default: level 1 at the first stage, nothing held,
    // nothing cleared, and the idle clock starting from now.
    m->LoadPlayerPrefs();

    progress.setFlag(flag::ClearReward, reward);
    progress.settingSound = sound;
    progress.isMoveFade = moveFade;
    progress.isFlash = flash;
    // The empty store has no death waiting on its continue, so neither has the game: a dead
    // player stands up for the new game and an open offer goes.
    if (Player* p = player.get(); p && p->isDead) {
        p->isDead = false;
        p->hp = p->hp_max;
        p->rendererEnable(true);
    }
    m->isContinue = false;
    auto& world = eng::engine().world();
    if (eng::Object* offer = world.find("Continue")) world.destroy(offer);
    m->SavePlayerPrefs();
    if (Player* p = player.get()) p->RefreshTextParams();
}

void btnMSettingReset::exitReset() {
    Hub* m = mainMgr.get();
    if (!m) return;
    m->ShowMMain();
    m->StageMove(kHome);
    // The settings screen has just closed; the hub stays to show the answer.
    NativeDialog::ShowOne(m, "I reset it.", "リセットしました。", nullptr);
}

}  // namespace game
