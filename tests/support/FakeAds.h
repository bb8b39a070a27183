#pragma once
// An advertising service that only answers what the renderer asks: whether the banner shows
// and which card is up. Everything else does nothing and is never loaded.
#include <functional>
#include <string>

#include "platform/ads/Ads.h"

namespace testing_support {

class FakeAds : public eng::AdService {
public:
    bool banner = false;
    eng::AdCard shown;
    const char* kind() const override { return "fake"; }
    void initialize(eng::Owner, std::function<void()> done) override {
        if (done) done();
    }
    void createBanner(const std::string&) override {}
    void loadBanner() override {}
    bool bannerVisible() const override { return banner; }
    int createInterstitial(eng::Owner, const std::string&, eng::InterstitialEvents) override { return 1; }
    void loadInterstitial(int, const std::string&, const std::string&) override {}
    bool isInterstitialLoaded(int) const override { return false; }
    void showInterstitial(int) override {}
    void destroyInterstitial(int) override {}
    int createRewarded(eng::Owner, const std::string&, eng::RewardedEvents) override { return 1; }
    void loadRewarded(int) override {}
    bool isRewardedLoaded(int) const override { return false; }
    void showRewarded(int) override {}
    eng::AdCard card() const override { return shown; }
};

}  // namespace testing_support
