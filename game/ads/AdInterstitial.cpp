/*
 * Keeps an interstitial on order: start requests one, ShowInterstitial shows it if it is ready,
 * and its close event requests the next. The handle in `interstitial` ties these steps together
 * and is overwritten by each request.
 */
#include "game/ads/AdInterstitial.h"

#include "game/data/Tool.h"
#include "platform/app/Engine.h"
#include "platform/scene/Object.h"

namespace game {

TT_BEHAVIOUR(AdInterstitial);

void AdInterstitial::describe(eng::Describe<AdInterstitial>& d) {
    d.field("interstitial", &AdInterstitial::interstitial);
}

void AdInterstitial::start() {
    RequestInterstitial();
}

void AdInterstitial::RequestInterstitial() {
    eng::AdService& ads = eng::engine().ads();
    eng::InterstitialEvents events;
    events.loaded = [] {};
    events.failedToLoad = [] {};
    events.opening = [] {};
    // The service may report a close after the scene has gone: the handle says so.
    eng::Ref<AdInterstitial> self(this);
    events.closed = [self] {
        AdInterstitial* a = self.get();
        if (!a) return;
        // The old advertisement must be destroyed first: RequestInterstitial overwrites the
        // handle, and nothing here would then be able to name the old one.
        eng::engine().ads().destroyInterstitial(a->interstitial);
        a->RequestInterstitial();
    };
    interstitial = ads.createInterstitial(this, Tool::ad_interstitial, std::move(events));
    ads.loadInterstitial(interstitial, "color_bg", "9B30FF");
}

void AdInterstitial::ShowInterstitial() {
    eng::AdService& ads = eng::engine().ads();
    if (ads.isInterstitialLoaded(interstitial)) ads.showInterstitial(interstitial);
}

}  // namespace game
