#pragma once
// Starts the advertising service and puts the banner at the bottom of the screen.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class AdBottom : public eng::Behaviour {
public:
    static void describe(eng::Describe<AdBottom>& d);

    // The service keeps one banner; this says it has been asked for.
    bool bannerView = false;

    void start() override;
};

}  // namespace game
