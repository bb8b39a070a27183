#pragma once
// The bad drunk: given beer or wine he says one line more at every tap, and somewhere along
// each dialogue lets slip where to go next. His place in each dialogue is a story flag, so
// it is kept across visits and saves.
#include "game/world/Parts.h"

namespace game {

class PartsSakenomono : public Parts {
public:
    static constexpr int kBeerStep = 13;
    static constexpr int kWineStep = 23;

    void onTap() override;
};

}  // namespace game
