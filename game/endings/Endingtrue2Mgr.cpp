/*
 * Closes the second true ending after its last picture: an optional review question, then the
 * music stops, then either the title directly or, on the first completion, a reward notice that
 * leads there. Each dialog carries on through its callback, so the scene stays up until the player
 * answers.
 */
#include "game/endings/Endingtrue2Mgr.h"

#include "game/audio/Sound.h"
#include "game/data/Tool.h"
#include "game/progress/Progress.h"
#include "game/ui/NativeDialog.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(Endingtrue2Mgr, EndingPictures);

void Endingtrue2Mgr::EndOfSequence() {
    eng::Engine& e = eng::engine();
    const eng::PlatformKind platform = e.device().platform();
    // Only the two phone stores have a review page to send the player to.
    const bool hasReviewPage = platform == eng::PlatformKind::Android || platform == eng::PlatformKind::IOS;
    if (Progress::StoredFlag(e.store(), flag::ReviewAsked, 0) != 0 || !hasReviewPage) {
        GoTitle();
        return;
    }
    // Any other platform has already returned, so not iOS means Android here.
    const std::string review = platform == eng::PlatformKind::IOS ? Tool::review_url_ios : Tool::review_url_android;
    // The answer comes later, when this component may be gone; the reference then yields null and
    // only the page is opened.
    eng::Ref<Endingtrue2Mgr> self(this);
    NativeDialog::ShowTwo(
        this, "Thank you for playing.Please give me the app review!",
        "最後までプレイしていただきありがとうございます。もしよろしければこのアプリのレビューをお願いします！",
        [self, review](bool yes) {
            if (yes) eng::engine().device().openUrl(review);
            if (Endingtrue2Mgr* m = self.get()) m->GoTitle();
        });
}

// Hides the base class's non-virtual GoTitle(), so only calls made through this class reach the
// reward step.
void Endingtrue2Mgr::GoTitle() {
    eng::Engine& e = eng::engine();
    Sound::StopBgm();
    if (Progress::StoredFlag(e.store(), flag::ClearReward, 0) != 0) {
        e.requestScene("Title");
        return;
    }
    // Recorded before the notice opens, so the reward does not depend on it being dismissed.
    Progress::StoreFlag(e.store(), flag::ClearReward, 1);
    NativeDialog::ShowOne(
        this,
        "Thank you for playing. When you tap the main character on the upper left, the ability to "
        "acquire the experience value of the enemy and the money on that screen is added.",
        "最後まで遊んでいただきありがとうございます。クリア報酬として、左上の主人公をタップするとその画面にいる敵"
        "の経験値とお金を取得できる機能が追加されました。",
        [] { eng::engine().requestScene("Title"); });
}

}  // namespace game
