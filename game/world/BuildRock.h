#pragma once
// A rock in the way: broken once with the pickaxe (for good, through story flag 21), then a
// way on like the airport, for ticket holders.
#include "game/data/Flags.h"
#include "game/world/Build.h"
#include "game/world/StageRules.h"

namespace game {

class BuildRock : public Build {
public:
    static constexpr int kBrokenFlag = flag::RockBroken;

    TwoPictures Spr;  // whole, broken
    int s_id = 0;     // 0 whole, 1 broken

    static void describe(eng::Describe<BuildRock>& d);

    void start() override;
    void onTap() override;

    void SetSprite();
};

}  // namespace game
