#pragma once
// One figure of the bad ending's rain: it drops from above the screen, bounces once on the
// ground line and falls on out of sight.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class FallEnemy : public eng::Behaviour {
public:
    static void describe(eng::Describe<FallEnemy>& d);

    void start() override;
    void fixedUpdate() override;

private:
    int mode = 0;
    float my = 0;
};

}  // namespace game
