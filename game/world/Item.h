#pragma once
// An item lying in a stage: out of sight until its story flag is set, taken with a tap, and
// gone on every later visit once held.
#include "game/combat/Position.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;
class HeadRightItemDisp;

class Item : public eng::Behaviour {
public:
    int item_id = 0;
    int flag = 0;

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;
    eng::Ref<HeadRightItemDisp> headRightItemDisp;
    Position3 position_org;

public:
    static void describe(eng::Describe<Item>& d);

    void awake() override;
    void start() override;
    void update() override;
    void onTap() override;

    void ShowItem();
};

}  // namespace game
