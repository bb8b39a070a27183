#include "platform/ads/Ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

AdCloseBox adCloseBox(float canvasW, float canvasH) {
    return {canvasW / 2 - 30, canvasH / 2 - 30, 48, 48};
}

namespace {

// A handler may replace the very handle whose event is being delivered (a closed handler
// destroys its interstitial and requests the next one), so each event is copied out of the
// handle before it runs, after the handle's state has been settled. An event whose owner is
// gone is dropped.
void fire(const Owner& owner, const std::function<void()>& handler) {
    if (!handler || owner.gone()) return;
    auto copy = handler;
    copy();
}

// What every service shares: one current interstitial and one current rewarded video. A new
// handle drops the old one, and events reach the current handle only.
class HandleService : public AdService {
public:
    void initialize(Owner owner, std::function<void()> done) override { fire(owner, done); }

    void createBanner(const std::string&) override { bannerCreated_ = true; }
    void loadBanner() override { bannerLoaded_ = bannerCreated_; }
    bool bannerVisible() const override { return bannerCreated_ && bannerLoaded_; }

    int createInterstitial(Owner owner, const std::string&, InterstitialEvents events) override {
        inter_ = Interstitial{};
        inter_.owner = std::move(owner);
        inter_.id = nextId_++;
        inter_.events = std::move(events);
        return inter_.id;
    }
    void loadInterstitial(int handle, const std::string&, const std::string&) override {
        if (handle != inter_.id || inter_.id == 0) return;
        inter_.requested = true;
        if (willLoad()) {
            inter_.loaded = true;
            fire(inter_.owner, inter_.events.loaded);
        } else {
            fire(inter_.owner, inter_.events.failedToLoad);
        }
    }
    int interstitialsShown() const override { return interstitialsShown_; }
    bool isInterstitialLoaded(int handle) const override {
        return handle != 0 && handle == inter_.id && inter_.loaded && !inter_.showing;
    }
    void destroyInterstitial(int handle) override {
        if (handle == inter_.id) inter_ = Interstitial{};
    }

    int createRewarded(Owner owner, const std::string&, RewardedEvents events) override {
        reward_ = Rewarded{};
        reward_.owner = std::move(owner);
        reward_.id = nextId_++;
        reward_.events = std::move(events);
        return reward_.id;
    }
    void loadRewarded(int handle) override {
        if (handle != reward_.id || reward_.id == 0) return;
        reward_.requested = true;
        if (willLoad()) {
            reward_.loaded = true;
            fire(reward_.owner, reward_.events.loaded);
        }
    }
    bool isRewardedLoaded(int handle) const override {
        return handle != 0 && handle == reward_.id && reward_.loaded && !reward_.showing;
    }

protected:
    struct Interstitial {
        Owner owner = Owner::engine();
        int id = 0;
        InterstitialEvents events;
        bool requested = false, loaded = false, showing = false;
    };
    struct Rewarded {
        Owner owner = Owner::engine();
        int id = 0;
        RewardedEvents events;
        bool requested = false, loaded = false, showing = false, earned = false;
    };

    virtual bool willLoad() const = 0;

    // Marks the current interstitial as on screen; an ad is used up by being shown.
    bool beginInterstitial(int handle) {
        if (!isInterstitialLoaded(handle)) return false;
        inter_.loaded = false;
        inter_.showing = true;
        ++interstitialsShown_;
        fire(inter_.owner, inter_.events.opening);
        return true;
    }
    bool beginRewarded(int handle) {
        if (!isRewardedLoaded(handle)) return false;
        reward_.loaded = false;
        reward_.showing = true;
        reward_.earned = false;
        fire(reward_.owner, reward_.events.opening);
        return true;
    }
    void closeInterstitial() {
        inter_.showing = false;
        fire(inter_.owner, inter_.events.closed);
    }

    Interstitial inter_;
    Rewarded reward_;
    int nextId_ = 1;
    int interstitialsShown_ = 0;
    bool bannerCreated_ = false;
    bool bannerLoaded_ = false;
};

// No advertising at all: nothing ever loads, so the game's loaded checks answer false.
class NoAds final : public HandleService {
public:
    const char* kind() const override { return "none"; }
    bool bannerVisible() const override { return false; }
    void showInterstitial(int) override {}
    void showRewarded(int) override {}

private:
    bool willLoad() const override { return false; }
};

// Driven by script lines: `loaded on|off` says whether ads are ready; `reward`, `close` and
// `fail` are what the network reports while a rewarded video is on screen. An interstitial
// closes itself on the next frame (or on `close`).
class ScriptedAds final : public HandleService {
public:
    const char* kind() const override { return "scripted"; }

    void showInterstitial(int handle) override {
        if (beginInterstitial(handle)) closeInterstitialSoon_ = true;
    }
    void showRewarded(int handle) override { beginRewarded(handle); }

    void update(double) override {
        if (!closeInterstitialSoon_) return;
        closeInterstitialSoon_ = false;
        if (inter_.showing) closeInterstitial();
    }

    bool script(const std::string& command) override {
        if (command == "loaded on" || command == "loaded off") {
            ready_ = command == "loaded on";
            if (!ready_) {
                inter_.loaded = false;
                reward_.loaded = false;
                return true;
            }
            // Requests already made are answered now.
            if (inter_.requested && !inter_.loaded && !inter_.showing) {
                inter_.loaded = true;
                fire(inter_.owner, inter_.events.loaded);
            }
            if (reward_.requested && !reward_.loaded && !reward_.showing) {
                reward_.loaded = true;
                fire(reward_.owner, reward_.events.loaded);
            }
            return true;
        }
        if (command == "reward") {
            if (!reward_.showing || reward_.earned) return false;
            reward_.earned = true;
            fire(reward_.owner, reward_.events.earned);
            return true;
        }
        if (command == "close") {
            if (reward_.showing) {
                reward_.showing = false;
                fire(reward_.owner, reward_.events.closed);
                return true;
            }
            if (inter_.showing) {
                closeInterstitialSoon_ = false;
                closeInterstitial();
                return true;
            }
            return false;
        }
        if (command == "fail") {
            if (!reward_.showing) return false;
            reward_.showing = false;
            fire(reward_.owner, reward_.events.failedToShow);
            return true;
        }
        return false;
    }

private:
    bool willLoad() const override { return ready_; }
    bool ready_ = false;
    bool closeInterstitialSoon_ = false;
};

// Our own full-screen card, so that a continue works offline: always ready, shown with a
// countdown, closed from the top-right corner once the countdown has run out.
class HouseAds final : public HandleService {
public:
    static constexpr double kInterstitialSeconds = 3;
    static constexpr double kRewardedSeconds = 5;

    HouseAds() = default;

    const char* kind() const override { return "house"; }

    void showInterstitial(int handle) override {
        if (beginInterstitial(handle)) openCard(false, kInterstitialSeconds);
    }
    void showRewarded(int handle) override {
        if (beginRewarded(handle)) openCard(true, kRewardedSeconds);
    }

    void update(double dt) override {
        if (cardOrphaned()) card_ = AdCard{};
        if (!card_.visible || remaining_ <= 0) return;
        remaining_ = std::max(0.0, remaining_ - dt);
        refreshCountdown();
    }

    AdCard card() const override { return cardOrphaned() ? AdCard{} : card_; }

    void setCanvasSize(float w, float h) override {
        canvasW_ = w;
        canvasH_ = h;
    }

    bool tapCard(float x, float y) override {
        if (!card_.visible || cardOrphaned()) return false;
        // The card covers the game: every tap lands on it.
        if (card_.closable && adCloseBox(canvasW_, canvasH_).contains(x, y)) closeCard();
        return true;
    }

private:
    bool willLoad() const override { return true; }

    // A card whose owner has gone covers a scene that no longer cares for it.
    bool cardOrphaned() const { return card_.visible && (card_.rewarded ? reward_.owner : inter_.owner).gone(); }

    void openCard(bool rewarded, double seconds) {
        card_ = AdCard{};
        card_.visible = true;
        card_.rewarded = rewarded;
        card_.title = words().title;
        card_.text = rewarded ? words().rewarded : words().interstitial;
        remaining_ = seconds;
        refreshCountdown();
    }

    void refreshCountdown() {
        card_.secondsLeft = static_cast<int>(std::ceil(remaining_ - 1e-9));
        card_.closable = remaining_ <= 0;
    }

    void closeCard() {
        bool rewarded = card_.rewarded;
        card_ = AdCard{};
        if (rewarded) {
            if (!reward_.showing) return;
            reward_.showing = false;
            reward_.earned = true;
            // Watched to the end: the reward, then the close, as the networks report them.
            auto owner = reward_.owner;
            auto events = reward_.events;
            fire(owner, events.earned);
            fire(owner, events.closed);
        } else if (inter_.showing) {
            closeInterstitial();
        }
    }

    AdCard card_;
    double remaining_ = 0;
    float canvasW_ = 360;
    float canvasH_ = 640;
};

}  // namespace

std::unique_ptr<AdService> makeAdService(const std::string& kind, HouseCardText house) {
    std::unique_ptr<AdService> service;
    if (kind == "none")
        service = std::make_unique<NoAds>();
    else if (kind == "scripted")
        service = std::make_unique<ScriptedAds>();
    else
        service = std::make_unique<HouseAds>();
    service->setWords(std::move(house));
    return service;
}

}  // namespace eng
