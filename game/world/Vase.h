#pragma once
// A vase that only the hammer breaks. Broken, it counts toward the stage and may set a story
// flag; it stands whole again at the next build.
#include "game/world/Parts.h"
#include "game/world/StageRules.h"

namespace game {

class Vase : public Parts {
public:
    TwoPictures Spr;  // whole, broken
    int id = 0;       // 0 whole, 1 broken
    int flag = 0;     // story flag set on breaking, 0 for none

    static void describe(eng::Describe<Vase>& d);

    void awake() override;
    void onTap() override;

    void SetSprite();
};

}  // namespace game
