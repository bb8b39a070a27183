#pragma once
// The full-screen advertisement a few stage moves show while the screen is black. One is kept
// loading; after each close it is thrown away and the next one is requested.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class AdInterstitial : public eng::Behaviour {
public:
    static void describe(eng::Describe<AdInterstitial>& d);

    int interstitial = 0;  // the service's handle; 0 before the first request

    void start() override;
    // Shows the interstitial if it has loaded; otherwise nothing, and no retry.
    void ShowInterstitial();

private:
    void RequestInterstitial();
};

}  // namespace game
