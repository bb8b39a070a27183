#include "platform/ads/Ads.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/World.h"

namespace {

// Records every event of the current rewarded video; a close requests the next one, as the
// game does, so the service must cope with a handler replacing the handle it is reporting.
struct RewardUser {
    explicit RewardUser(eng::AdService& a) : ads(a) {}
    eng::AdService& ads;
    eng::Owner owner = eng::Owner::engine();
    std::string log;
    int handle = 0;
    void request() {
        eng::RewardedEvents ev;
        int mine = nextTag++;
        auto note = [this, mine](const char* what) {
            return [this, mine, what] { log += what + std::to_string(mine) + ","; };
        };
        ev.loaded = note("loaded");
        ev.opening = note("opening");
        ev.failedToShow = note("failed");
        ev.earned = note("earned");
        ev.closed = [this, mine] {
            log += "closed" + std::to_string(mine) + ",";
            request();
        };
        handle = ads.createRewarded(owner, "unit", ev);
        ads.loadRewarded(handle);
    }
    int nextTag = 1;
};

struct InterstitialUser {
    explicit InterstitialUser(eng::AdService& a) : ads(a) {}
    eng::AdService& ads;
    std::string log;
    int handle = 0;
    void request() {
        eng::InterstitialEvents ev;
        ev.loaded = [this] { log += "loaded,"; };
        ev.failedToLoad = [this] { log += "nofill,"; };
        ev.opening = [this] { log += "opening,"; };
        ev.closed = [this] {
            log += "closed,";
            ads.destroyInterstitial(handle);
            request();
        };
        handle = ads.createInterstitial(eng::Owner::engine(), "unit", ev);
        ads.loadInterstitial(handle, "color_bg", "9B30FF");
    }
};

TEST(ScriptedAds, RewardThenCloseInOrderToTheCurrentHandle) {
    auto ads = eng::makeAdService("scripted");
    EXPECT_STREQ(ads->kind(), "scripted");
    RewardUser user(*ads);
    user.request();
    EXPECT_FALSE(ads->isRewardedLoaded(user.handle));
    EXPECT_FALSE(ads->script("reward"));  // nothing on screen

    // Turning loading on answers the request already made.
    EXPECT_TRUE(ads->script("loaded on"));
    EXPECT_EQ(user.log, "loaded1,");
    ASSERT_TRUE(ads->isRewardedLoaded(user.handle));
    ads->showRewarded(user.handle);
    EXPECT_FALSE(ads->isRewardedLoaded(user.handle));  // used up by showing
    EXPECT_TRUE(ads->script("reward"));
    EXPECT_FALSE(ads->script("reward"));  // one reward per video
    EXPECT_TRUE(ads->script("close"));
    // The close handler made video 2, which loaded at once.
    EXPECT_EQ(user.log, "loaded1,opening1,earned1,closed1,loaded2,");
    EXPECT_FALSE(ads->script("close"));

    // A replaced handle hears nothing more; showing a dropped handle does nothing.
    int old = user.handle;
    user.request();
    user.log.clear();
    ads->showRewarded(old);
    EXPECT_EQ(user.log, "");
    ads->showRewarded(user.handle);
    EXPECT_TRUE(ads->script("fail"));
    EXPECT_EQ(user.log, "opening3,failed3,");

    // Loading off: new requests stay unanswered and the loaded check says no.
    EXPECT_TRUE(ads->script("loaded off"));
    user.request();
    EXPECT_FALSE(ads->isRewardedLoaded(user.handle));
    ads->showRewarded(user.handle);
    EXPECT_FALSE(ads->script("close"));
    EXPECT_FALSE(ads->script("bogus"));
}

TEST(ScriptedAds, InterstitialClosesItselfOnTheNextFrame) {
    auto ads = eng::makeAdService("scripted");
    InterstitialUser user(*ads);
    user.request();
    EXPECT_EQ(user.log, "nofill,");
    EXPECT_FALSE(ads->isInterstitialLoaded(user.handle));
    ads->showInterstitial(user.handle);
    EXPECT_EQ(user.log, "nofill,");

    ads->script("loaded on");
    user.log.clear();
    user.request();
    ASSERT_TRUE(ads->isInterstitialLoaded(user.handle));
    ads->showInterstitial(user.handle);
    EXPECT_EQ(user.log, "loaded,opening,");
    ads->update(1.0 / 60);
    EXPECT_EQ(user.log, "loaded,opening,closed,loaded,");
    ads->update(1.0 / 60);
    EXPECT_EQ(user.log, "loaded,opening,closed,loaded,");

    // `close` ends it at once too.
    ads->showInterstitial(user.handle);
    EXPECT_TRUE(ads->script("close"));
    ads->update(1.0 / 60);
    EXPECT_EQ(user.log, "loaded,opening,closed,loaded,opening,closed,loaded,");
}

TEST(HouseAds, CountdownThenCloseFromTheCorner) {
    auto ads = eng::makeAdService("house", {"Card title", "Between screens", "For a reward"});
    EXPECT_STREQ(ads->kind(), "house");
    EXPECT_FALSE(ads->bannerVisible());
    ads->createBanner("banner");
    EXPECT_FALSE(ads->bannerVisible());
    ads->loadBanner();
    EXPECT_TRUE(ads->bannerVisible());

    RewardUser user(*ads);
    user.request();
    EXPECT_EQ(user.log, "loaded1,");
    ASSERT_TRUE(ads->isRewardedLoaded(user.handle));
    EXPECT_FALSE(ads->tapCard(0, 0));  // no card: the tap is the game's

    ads->showRewarded(user.handle);
    eng::AdCard card = ads->card();
    EXPECT_TRUE(card.visible);
    EXPECT_TRUE(card.rewarded);
    EXPECT_EQ(card.title, "Card title");
    EXPECT_EQ(card.text, "For a reward");
    EXPECT_EQ(card.secondsLeft, 5);
    EXPECT_FALSE(card.closable);

    eng::AdCloseBox box = eng::adCloseBox(360, 640);
    EXPECT_GT(box.x, 0);
    EXPECT_GT(box.y, 0);
    // Before the countdown has run out the card takes the tap and stays.
    EXPECT_TRUE(ads->tapCard(box.x, box.y));
    EXPECT_TRUE(ads->card().visible);
    ads->update(4.5);
    EXPECT_EQ(ads->card().secondsLeft, 1);
    EXPECT_FALSE(ads->card().closable);
    ads->update(0.5);
    EXPECT_TRUE(ads->card().closable);
    EXPECT_EQ(ads->card().secondsLeft, 0);
    EXPECT_TRUE(ads->tapCard(0, 0));  // not the close button
    EXPECT_TRUE(ads->card().visible);
    EXPECT_EQ(user.log, "loaded1,opening1,");
    EXPECT_TRUE(ads->tapCard(box.x + box.w / 2 - 1, box.y - box.h / 2 + 1));
    EXPECT_FALSE(ads->card().visible);
    EXPECT_EQ(user.log, "loaded1,opening1,earned1,closed1,loaded2,");

    // An interstitial: three seconds, no reward; the close box follows the canvas size.
    InterstitialUser inter(*ads);
    inter.request();
    ads->setCanvasSize(720, 1280);
    ads->showInterstitial(inter.handle);
    EXPECT_FALSE(ads->card().rewarded);
    EXPECT_EQ(ads->card().secondsLeft, 3);
    ads->update(3);
    ASSERT_TRUE(ads->card().closable);
    EXPECT_TRUE(ads->tapCard(box.x, box.y));  // where the corner was on the smaller canvas
    EXPECT_TRUE(ads->card().visible);
    eng::AdCloseBox big = eng::adCloseBox(720, 1280);
    EXPECT_TRUE(ads->tapCard(big.x, big.y));
    EXPECT_FALSE(ads->card().visible);
    EXPECT_EQ(inter.log, "loaded,opening,closed,loaded,");
}

TEST(HouseAds, ACardLeftByAGoneOwnerGoesWithItsEvents) {
    auto ads = eng::makeAdService("house");
    eng::World world;
    eng::Object* o = world.create("Continue");
    RewardUser user(*ads);
    user.owner = o;
    user.request();
    ads->showRewarded(user.handle);
    ASSERT_TRUE(ads->card().visible);
    world.destroy(o);  // its scene is left
    EXPECT_FALSE(ads->card().visible);
    EXPECT_FALSE(ads->tapCard(0, 0));  // taps reach the new scene
    ads->update(10);
    EXPECT_FALSE(ads->card().visible);
    EXPECT_EQ(user.log, "loaded1,opening1,");
}

TEST(NoAds, NothingEverLoadsOrShows) {
    auto ads = eng::makeAdService("none");
    EXPECT_STREQ(ads->kind(), "none");
    bool initialised = false;
    ads->initialize(eng::Owner::engine(), [&] { initialised = true; });
    EXPECT_TRUE(initialised);
    ads->createBanner("banner");
    ads->loadBanner();
    EXPECT_FALSE(ads->bannerVisible());
    RewardUser reward(*ads);
    reward.request();
    InterstitialUser inter(*ads);
    inter.request();
    EXPECT_FALSE(ads->isRewardedLoaded(reward.handle));
    EXPECT_FALSE(ads->isInterstitialLoaded(inter.handle));
    ads->showRewarded(reward.handle);
    ads->showInterstitial(inter.handle);
    ads->update(10);
    EXPECT_FALSE(ads->card().visible);
    EXPECT_FALSE(ads->tapCard(0, 0));
    EXPECT_FALSE(ads->script("loaded on"));
    EXPECT_EQ(reward.log, "");
    EXPECT_EQ(inter.log, "nofill,");
}

}  // namespace

// The banner is drawn from the service's words, whichever service it is, so every kind keeps
// what the game gave it; a game that gives none still has words to draw.
TEST(AdWords, EveryServiceKeepsTheGamesWords) {
    eng::HouseCardText ja{"タップタワー", "塔が待っています。", "最後まで見て。", "広告", "あと{n}秒"};
    for (const char* kind : {"house", "none", "scripted"}) {
        SCOPED_TRACE(kind);
        auto ads = eng::makeAdService(kind, ja);
        EXPECT_EQ(ads->words().label, "広告");
        EXPECT_EQ(ads->words().closeIn, "あと{n}秒");
        EXPECT_EQ(eng::makeAdService(kind)->words().label, "ADVERTISEMENT");
    }
}
