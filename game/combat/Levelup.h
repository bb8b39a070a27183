#pragma once
// The rising "level up" effect: climbs 0.02 units a fixed tick and goes at height 5.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Levelup : public eng::Behaviour {
public:
    void fixedUpdate() override;
};

}  // namespace game
