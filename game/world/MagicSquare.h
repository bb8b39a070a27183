#pragma once
// A magic circle: out of sight until its story flag is set, then a way to another stage for
// whoever holds the magical rod.
#include <string>

#include "game/combat/Position.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class MagicSquare : public eng::Behaviour {
public:
    int item_id = 999;  // carried for the designer; the circle always asks for the rod
    int flag = 0;
    std::string nextStage;

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;
    Position3 position_org;

public:
    static void describe(eng::Describe<MagicSquare>& d);

    void awake() override;
    void update() override;
    void onTap() override;

    void ShowItem();
};

}  // namespace game
