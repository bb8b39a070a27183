#pragma once
// The rainbow building: entered only with the rainbow, whose second message it keeps secret
// until the rainbow is held.
#include "game/world/Build.h"

namespace game {

class BuildRainbow : public Build {
public:
    void start() override;
    void onTap() override;
};

}  // namespace game
