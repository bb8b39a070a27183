#pragma once
// The airport: entered only with the airline ticket; without it the panel says so.
#include "game/world/BuildWithKey.h"

namespace game {

class BuildAirplain : public BuildWithKey {
public:
    BuildAirplain();
};

}  // namespace game
