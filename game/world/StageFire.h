#pragma once
// A hazard of the stage (fire, cold, deep water, thin air): it burns the player at a steady
// pace until he holds its protective item or its story flag is set.
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class StageFire : public eng::Behaviour {
public:
    std::string alert;
    std::string alertJ;
    int item_id = 0;
    int flag = 0;
    int flag_on = 0;

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;
    int timer = 0;

public:
    static void describe(eng::Describe<StageFire>& d);

    // The damage of one burn at the clock value `old`: a clock that ran on while play was not
    // live makes its first burn count once more for every 6 ticks, up to 100 times.
    static int64_t BurnDamage(int64_t hp_max, int old);

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    bool Burns() const;
};

}  // namespace game
