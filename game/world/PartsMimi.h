#pragma once
// Mimi, at home beside the new tower: she tells of it, and gives away the protective gear she
// no longer needs once the player has met the place that calls for it.
#include "game/world/Parts.h"

namespace game {

class PartsMimi : public Parts {
public:
    void onTap() override;
};

}  // namespace game
