/*
 * On start, initializes the ad service, then creates and loads a banner using Tool's value, noting
 * in bannerView that it was requested.
 */
#include "game/ads/AdBottom.h"

#include "game/data/Tool.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(AdBottom);

void AdBottom::describe(eng::Describe<AdBottom>& d) {
    d.field("bannerView", &AdBottom::bannerView);
}

void AdBottom::start() {
    eng::AdService& ads = eng::engine().ads();
    ads.initialize(this, [] {});
    ads.createBanner(Tool::ad_banner);
    bannerView = true;
    ads.loadBanner();
}

}  // namespace game
