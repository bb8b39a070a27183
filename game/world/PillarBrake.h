#pragma once
// A pillar that the hammer breaks once for good (story flag 50 remembers it).
#include "game/world/StageRules.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class PillarBrake : public eng::Behaviour {
public:
    static constexpr int kBrokenFlag = 50;

    TwoPictures Spr;  // whole, broken
    int id = 0;       // 0 whole, 1 broken

protected:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;

public:
    static void describe(eng::Describe<PillarBrake>& d);

    void awake() override;
    void onTap() override;

    void SetSprite();
};

}  // namespace game
