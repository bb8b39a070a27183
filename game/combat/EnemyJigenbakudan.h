#pragma once
// The time bomb: it cannot be hurt, and it counts down every exchange fought in its stage;
// the exchange that brings it to 0 blows up the stage.
#include <array>
#include <string>

#include "game/combat/Enemy.h"

namespace game {

class EnemyJigenbakudan : public Enemy {
public:
    static constexpr size_t kPictures = 10;

    // Picture resource paths ("Sprites/TimeBomb9"), one per count.
    std::array<std::string, kPictures> Spr;
    int id = 9;

    static void describe(eng::Describe<EnemyJigenbakudan>& d);

    void awake() override;
    void start() override;
    void update() override;

    void SetSprite();
};

}  // namespace game
