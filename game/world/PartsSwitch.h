#pragma once
// A switch: pressed once, it counts toward the stage; a switch whose purpose was fulfilled on
// an earlier visit stands switched on.
#include "game/world/Parts.h"
#include "game/world/StageRules.h"

namespace game {

class PartsSwitch : public Parts {
public:
    TwoPictures Spr;  // off, on
    int id = 0;       // 0 off, 1 on

    static void describe(eng::Describe<PartsSwitch>& d);

    void awake() override;
    void onTap() override;

    void SetSprite();
};

}  // namespace game
