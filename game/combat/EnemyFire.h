#pragma once
// The flame: ten blows put it out while its pendant is held; without the pendant no blow
// reaches it and it burns the player in nearly every exchange.
#include "game/combat/Enemy.h"

namespace game {

class EnemyFire : public Enemy {
public:
    int weak_item_id = 99999;

    static void describe(eng::Describe<EnemyFire>& d);

    void start() override;
};

}  // namespace game
