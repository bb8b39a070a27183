#pragma once
// A pedestal that takes a shape crystal. Filled, it counts toward the stage and may set a
// story flag; the triangle pedestal also opens the jail. The crystal is shown, not used up.
#include "game/world/Parts.h"
#include "game/world/StageRules.h"

namespace game {

class PartsDaiza : public Parts {
public:
    TwoPictures Spr;  // empty, filled
    int id = 0;       // 0 empty, 1 filled
    int kind = 1;     // which crystal, 1 to 8
    int flag = 0;     // 0, or the story flag it sets

    static void describe(eng::Describe<PartsDaiza>& d);

    void awake() override;
    void start() override;
    void onTap() override;

    void SetSprite();

    // The crystal a pedestal of this kind takes, and the flag that remembers it filled.
    int CrystalId() const { return 17 + kind; }
    int FilledFlag() const { return 40 + kind; }

private:
    // A pedestal filled on an earlier visit owes its code piece to this visit's code.
    bool pieceOwed = false;
};

}  // namespace game
