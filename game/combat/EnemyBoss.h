#pragma once
// The boss: overwhelming unless every one of its weak items is held; it brings its own music,
// and when its death sequence ends it raises the rank and sets its story flag.
#include <vector>

#include "game/combat/Enemy.h"

namespace game {

class EnemyBoss : public Enemy {
public:
    std::vector<int> weak_item_id{99999};
    int on_flag9 = 0;
    int on_flag = 0;

    static void describe(eng::Describe<EnemyBoss>& d);

    void start() override;
    void EnemyFinish() override;
    void ExecDead(bool isBomb) override;

    // True when every real id of the list is held at least once.
    bool WeakItemsHeld() const;
};

}  // namespace game
