#pragma once
// The reset of the settings: the game data start again from nothing, except the volume, the
// two options and the all-clear reward. Phones ask first; elsewhere it happens at once.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Hub;
class Player;

class btnMSettingReset : public eng::Behaviour {
public:
    static void describe(eng::Describe<btnMSettingReset>& d);

    void start() override;
    void onTap() override;

    void startReset();
    void execReset();
    void exitReset();

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;
};

}  // namespace game
