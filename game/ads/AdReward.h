#pragma once
// The rewarded video that buys a continue. The service's events only set flags; the continue
// itself is applied in this component's frame step, one frame after the reward, exactly once.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Hub;

class AdReward : public eng::Behaviour {
public:
    static void describe(eng::Describe<AdReward>& d);

    eng::Ref<Hub> mainMgr;
    int rewardedAd = 0;   // the service's handle; 0 before the first request
    bool isExec = false;  // a reward earned and not yet applied

    void start() override;
    void update() override;

    void CreateAndLoadRewardedAd();
    // False also starts a new load, so a later try may find one ready.
    bool IsRewardLoaded();
    void ShowRewardedAd();

private:
    // A video ended without its reward (closed early or failed to show): the player must be
    // able to choose again.
    bool isEndedEmpty = false;
};

}  // namespace game
