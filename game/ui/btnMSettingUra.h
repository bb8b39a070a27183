#pragma once
// A button nobody sees: a hundred taps within one opening of the settings unlock the
// all-clear reward.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Hub;
class Player;

class btnMSettingUra : public eng::Behaviour {
public:
    static void describe(eng::Describe<btnMSettingUra>& d);

    int click_cnt = 0;

    void start() override;
    void onTap() override;

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;
};

}  // namespace game
