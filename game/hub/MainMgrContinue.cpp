// The continue after death: the offer, a video watched for a continue in place, or going home.
#include <string>

#include "game/ads/AdReward.h"
#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "game/ui/NativeDialog.h"
#include "platform/app/Engine.h"

namespace game {

namespace {

void destroyOffer() {
    auto& world = eng::engine().world();
    if (eng::Object* o = world.find("Continue")) world.destroy(o);
}

}  // namespace

// isContinue is raised while the choice is open. If the offer's template cannot be loaded, the
// answer is taken as no, so the player is not left waiting on a screen that does not exist.
void MainMgr::ContinueOffer() {
    isContinue = true;
    auto& eng = eng::engine();
    if (!eng.templates().load("Prefabs/Continue")) {
        ContinueNo();
        return;
    }
    if (eng::Object* o = eng.templates().instantiate("Prefabs/Continue")) o->setName("Continue");
}

// With a loaded video this only starts it and leaves the death state as it is. Without one, the
// offer stays in the world and the dialog's callback goes through ContinueReopen to let the player
// choose again.
void MainMgr::ContinueYes() {
    isContinue = false;
    AdReward* ad = carried<AdReward>(adReward);
    if (ad && ad->IsRewardLoaded()) {
        ad->ShowRewardedAd();
        return;
    }
    isDialog = true;
    // The callback may run after the hub is gone, so it checks a reference and does not hold a
    // bare this.
    eng::Ref<MainMgr> self(this);
    NativeDialog::ShowOne(this, "It could not be started.", "動画広告の読み込みに失敗しました。", [self] {
        if (MainMgr* m = self.get()) {
            m->isDialog = false;
            m->ContinueReopen();
        }
    });
}

void MainMgr::ContinueReopen() {
    // Only a death still waiting on its offer can be chosen for again.
    if (is_deadProcess != 1 || !eng::engine().world().find("Continue")) return;
    isContinue = true;
}

void MainMgr::ContinueNo() {
    is_deadProcess = 0;
    isContinue = false;
    destroyOffer();
    InitParamsPlayerDead();
    StageMove(stage_code_init);
}

void MainMgr::ContinueComplete() {
    is_deadProcess = 0;
    if (Player* p = playerNow()) {
        p->isDead = false;
        p->hp = p->hp_max;
        p->rendererEnable(true);
        p->RefreshTextParams();
    }
    destroyOffer();
    // Saved only after hp is full and is_deadProcess is 0, so that the stored state is that of a
    // living player.
    SavePlayerPrefs();
    const bool ja = eng::engine().device().isJapanese();
    if (ja) ShowHeadRightBase("CONTINUE!", "CONTINUE COMPLETION!");
    // The blast in EnemyDestroyAll took the stage's enemies along with the player, so the same
    // stage is entered anew.
    if (isBomberAll) {
        Sound::PlaySe("se_refresh", 14);
        StageMove(stage_code);
    }
    isDialog = true;
    eng::Ref<MainMgr> self(this);
    NativeDialog::ShowOne(this, "Continue completion!", "コンティニュー完了！", [self] {
        if (MainMgr* m = self.get()) m->isDialog = false;
    });
}

}  // namespace game
