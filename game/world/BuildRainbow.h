#pragma once
// The rainbow building: entered only with the rainbow, whose second message it keeps secret
// until the rainbow is held.
#include "game/world/BuildWithKey.h"

namespace game {

class BuildRainbow : public BuildWithKey {
public:
    BuildRainbow();
};

}  // namespace game
