#pragma once
// The bomb: an ordinary enemy while the round crystal is held; without it, its defeat blows
// up the whole stage and the player with it.
#include "game/combat/Enemy.h"

namespace game {

class EnemyBakudan : public Enemy {
private:
    bool isImitation = false;

public:
    static void describe(eng::Describe<EnemyBakudan>& d);

    void SetImitation() override;
    void ExecDead(bool isBomb) override;

    bool IsImitation() const { return isImitation; }
};

}  // namespace game
