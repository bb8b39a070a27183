/*
 * Offers a rewarded advertisement and tells the hub how it ended. The ad service's callbacks only
 * set flags; update() later reads them and calls ContinueComplete() for an earned reward or
 * ContinueReopen() for a showing that failed or gave none. Start-up requests the first ad, and
 * each close requests the next.
 */
#include "game/ads/AdReward.h"

#include "game/data/Tool.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(AdReward);

void AdReward::describe(eng::Describe<AdReward>& d) {
    d.field("mainMgr", &AdReward::mainMgr)
        .field("rewardedAd", &AdReward::rewardedAd)
        .field("isExec", &AdReward::isExec)
        .field("isEndedEmpty", &AdReward::isEndedEmpty);
}

void AdReward::start() {
    mainMgr = eng::engine().world().findOfType<Hub>();
    eng::AdService& ads = eng::engine().ads();
    ads.setPauseWhileShowing(true);
    ads.initialize(this, [] {});
    CreateAndLoadRewardedAd();
}

void AdReward::CreateAndLoadRewardedAd() {
    eng::AdService& ads = eng::engine().ads();
    // Events may come after the scene has gone; the handle then answers "gone".
    eng::Ref<AdReward> self(this);
    eng::RewardedEvents events;
    events.loaded = [] {};
    events.opening = [] {};
    events.failedToShow = [self] {
        if (AdReward* a = self.get()) a->isEndedEmpty = true;
    };
    events.earned = [self] {
        if (AdReward* a = self.get()) a->isExec = true;
    };
    events.closed = [self] {
        AdReward* a = self.get();
        if (!a) return;
        // Tells a reward from an early close, so earned has to arrive before closed, with no
        // update() clearing isExec between them.
        if (!a->isExec) a->isEndedEmpty = true;
        a->CreateAndLoadRewardedAd();
    };
    rewardedAd = ads.createRewarded(this, Tool::ad_reward, std::move(events));
    ads.loadRewarded(rewardedAd);
}

bool AdReward::IsRewardLoaded() {
    // Not a pure query: a false answer also requests a new ad and replaces the handle, so a later
    // call may succeed.
    if (eng::engine().ads().isRewardedLoaded(rewardedAd)) return true;
    CreateAndLoadRewardedAd();
    return false;
}

void AdReward::ShowRewardedAd() {
    eng::AdService& ads = eng::engine().ads();
    if (ads.isRewardedLoaded(rewardedAd)) ads.showRewarded(rewardedAd);
}

void AdReward::update() {
    Hub* m = mainMgr.get();
    if (isExec) {
        isExec = false;
        // An earned reward wins if both flags are set.
        isEndedEmpty = false;
        if (m) m->ContinueComplete();
        return;
    }
    if (isEndedEmpty) {
        isEndedEmpty = false;
        if (m) m->ContinueReopen();
    }
}

}  // namespace game
