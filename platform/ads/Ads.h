#pragma once
// The advertising service: a bottom banner, interstitials and rewarded videos. Events arrive
// through callbacks at any time on the game thread; the game must not depend on their order.
// Every callback belongs to the object that left it: once that object is gone (destroyed, or
// its scene left) its events are dropped and a card it put up goes away.
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Owner.h"

namespace eng {

struct Vec2;

// The bottom banner strip, across the screen's full width; its height in canvas units. The
// view keeps this much free below the game while a banner shows.
constexpr float kBannerHeight = 50;

struct InterstitialEvents {
    std::function<void()> loaded, failedToLoad, opening, closed;
};

struct RewardedEvents {
    std::function<void()> loaded, opening, failedToShow, earned, closed;
};

// What a full-screen card looks like, for the renderer (house advertisements).
struct AdCard {
    bool visible = false;
    std::string title;
    std::string text;
    int secondsLeft = 0;  // countdown before the close button works
    bool closable = false;
    bool rewarded = false;
};

// Where a card's close button is, in canvas units (centre and size; the canvas origin is the
// centre of the screen, y up): the top-right corner. The renderer draws it there and taps
// close the card there.
struct AdCloseBox {
    float x, y, w, h;
    bool contains(float px, float py) const {
        return px >= x - w / 2 && px <= x + w / 2 && py >= y - h / 2 && py <= y + h / 2;
    }
};
AdCloseBox adCloseBox(float canvasW, float canvasH);

// The words on a house card and the banner, in the player's language; the game supplies them.
struct HouseCardText {
    std::string title;
    std::string interstitial;              // under the title of a card between screens
    std::string rewarded;                  // under the title of a card that earns a reward
    std::string label = "ADVERTISEMENT";   // across the banner and atop a card
    std::string closeIn = "Close in {n}";  // a card's countdown; {n} is the seconds left
};

class AdService {
public:
    virtual ~AdService() = default;
    // What the banner and the cards say; every service has them, since every one can show a banner.
    const HouseCardText& words() const { return words_; }
    void setWords(HouseCardText words) { words_ = std::move(words); }
    virtual const char* kind() const = 0;

    // A second initialisation is harmless.
    virtual void initialize(Owner owner, std::function<void()> done) = 0;
    virtual void setPauseWhileShowing(bool) {}

    virtual void createBanner(const std::string& unitId) = 0;
    virtual void loadBanner() = 0;
    virtual bool bannerVisible() const = 0;
    // How many interstitials have been put on screen so far (the driver's ads:interstitials).
    virtual int interstitialsShown() const { return 0; }

    // Interstitials and rewarded videos are handles: creating a new one drops the old.
    virtual int createInterstitial(Owner owner, const std::string& unitId, InterstitialEvents events) = 0;
    virtual void loadInterstitial(int handle, const std::string& extraKey, const std::string& extraValue) = 0;
    virtual bool isInterstitialLoaded(int handle) const = 0;
    virtual void showInterstitial(int handle) = 0;
    virtual void destroyInterstitial(int handle) = 0;

    virtual int createRewarded(Owner owner, const std::string& unitId, RewardedEvents events) = 0;
    virtual void loadRewarded(int handle) = 0;
    virtual bool isRewardedLoaded(int handle) const = 0;
    virtual void showRewarded(int handle) = 0;

    // House cards: advance countdowns, draw, take taps (screen point; true when consumed).
    virtual void update(double /*dt*/) {}
    virtual AdCard card() const { return {}; }
    virtual bool tapCard(float /*canvasX*/, float /*canvasY*/) { return false; }
    // The canvas size taps are measured against (the engine passes the scene's).
    virtual void setCanvasSize(float /*w*/, float /*h*/) {}

    // Scripted service only (the driver's ad lines).
    virtual bool script(const std::string& /*command*/) { return false; }

private:
    HouseCardText words_;
};

// kind: "house", "none" or "scripted"; only the house service shows `house`.
std::unique_ptr<AdService> makeAdService(const std::string& kind, HouseCardText house = {});

}  // namespace eng
