#pragma once
// A way to another stage that is not a stair: a hatch, a ladder, a door in the floor. It may
// ask for an interstitial advertisement on the way.
#include <string>
#include <vector>

#include "game/world/Condition.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class PartsMove : public eng::Behaviour {
public:
    std::string nextStage;
    bool isShowAdInterstitial = false;
    std::vector<Condition> conditions;

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;

public:
    static void describe(eng::Describe<PartsMove>& d);

    void start() override;
    void onTap() override;
};

}  // namespace game
