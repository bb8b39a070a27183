#pragma once
// Mimi's other self: she turns the seven lights, each held once, into the rainbow.
#include "game/world/Parts.h"

namespace game {

class PartsMimi2 : public Parts {
public:
    void onTap() override;
};

}  // namespace game
