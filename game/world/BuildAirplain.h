#pragma once
// The airport: entered only with the airline ticket; without it the panel says so.
#include "game/world/Build.h"

namespace game {

class BuildAirplain : public Build {
public:
    void start() override;
    void onTap() override;
};

}  // namespace game
