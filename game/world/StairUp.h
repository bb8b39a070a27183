#pragma once
// The stair to the next stage: waits at the hidden height until the stage is cleared.
#include <string>

#include "game/combat/Position.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class StairUp : public eng::Behaviour {
public:
    std::string nextStage;

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;
    Position3 position_org;

public:
    static void describe(eng::Describe<StairUp>& d);

    void start() override;
    void onTap() override;

    void ShowStairUp();

    const Position3& designedPosition() const { return position_org; }
};

}  // namespace game
