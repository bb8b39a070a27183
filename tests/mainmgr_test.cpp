// The hub's main loop, stage moves and builds, and the status panels.
#include <gtest/gtest.h>

#include "game/combat/Enemy.h"
#include "game/data/Tool.h"
#include "game/world/MainCamera.h"
#include "game/world/StageA.h"
#include "support/HubWorld.h"

namespace {

using testing_support::HubWorld;

// Records what the hub held when a copied stage object was created.
class AwakeProbe : public eng::Behaviour {
public:
    // Minus one is neither of the values the probe is later expected to hold, so a probe whose
    // awake did not run fails the comparison instead of passing by chance.
    int seenClearCnt = -1;
    int seenStageId = -1;
    static void describe(eng::Describe<AwakeProbe>& d) {
        d.field("seenClearCnt", &AwakeProbe::seenClearCnt).field("seenStageId", &AwakeProbe::seenStageId);
    }
    // Copies the values at the moment of creation, because by the time a test can look, the hub
    // would hold the right numbers whatever the order was. The hub is used without a null check,
    // so the probe belongs only in a stage built while a hub exists.
    void awake() override {
        auto* m = eng::engine().world().findOfType<game::MainMgr>();
        seenClearCnt = m->clear_cnt;
        seenStageId = m->stage_id;
    }
};
TT_BEHAVIOUR(AwakeProbe);

// False means either that the object's own switch is off or that the path finds nothing; true
// means it was found and is switched on.
bool shown(HubWorld& w, const std::string& path) {
    eng::Object* o = w.engine->world().findPath(path, true);
    return o && o->activeSelf();
}

TEST(RightPanel, FallsBackToTheStagesTitleAfterItsTimer) {
    HubWorld w;
    w.enterMain();
    w.frame();  // the stage root's first frame shows the base panel again
    auto& m = w.hub();
    EXPECT_EQ(m.kindHeadRight(), "base");
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Title"), "MY HOUSE");
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Message"), "HOME SWEET HOME");

    // Switched on by hand so that the later check proves the change of kind turned it off, not
    // that it was off from the start.
    w.engine->world().findPath("Canvas/Panel/CPMShop", true)->setActive(true);
    m.num_item[2] = 3;
    // The last argument asks for the owned count after the name, and the count appears only above
    // one: 3 gives "GLOBE(3)", 1 gives plain "GLOBE", and with false even 5 gives plain "GLOBE".
    m.ShowHeadRightItem(2, "GLOBE", "FASTER", true);
    EXPECT_EQ(m.kindHeadRight(), "item");
    EXPECT_EQ(m.timerHeadRight(), 240);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightItem/Name"), "GLOBE(3)");
    EXPECT_TRUE(shown(w, "HeadRightItem"));
    EXPECT_TRUE(shown(w, "Canvas/Panel/CPHeadRightItem"));
    EXPECT_FALSE(shown(w, "HeadRightBase"));
    EXPECT_FALSE(shown(w, "Canvas/Panel/CPHeadRightBase"));
    EXPECT_FALSE(shown(w, "Canvas/Panel/CPMShop"));  // every switch of kind hides the shop's texts

    m.num_item[2] = 1;
    m.ShowHeadRightItem(2, "GLOBE", "FASTER", true);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightItem/Name"), "GLOBE");
    m.num_item[2] = 5;
    m.ShowHeadRightItem(2, "GLOBE", "FOUND", false);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightItem/Name"), "GLOBE");

    // A story condition changed the stage's message: the fall-back shows the new one.
    m.base_message = "THE DOOR IS OPEN";
    // No tick has run since the item was shown, so the timer still stands at 240. After 239 ticks
    // one is left and the item stays; the next tick ends it and brings the base panel back.
    w.ticks(239);
    EXPECT_EQ(m.kindHeadRight(), "item");
    w.ticks(1);
    EXPECT_EQ(m.kindHeadRight(), "base");
    EXPECT_EQ(m.timerHeadRight(), 0);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Message"), "THE DOOR IS OPEN");

    // A building stays until something else is shown; switching to it clears a running timer.
    m.ShowHeadRightItem(2, "GLOBE", "", false);
    m.ShowHeadRightBuild("TOWER", "TALL", "VERY");
    EXPECT_EQ(m.kindHeadRight(), "build");
    EXPECT_EQ(m.timerHeadRight(), 0);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBuild/Message2"), "VERY");
    // Longer than the 240 ticks an item gets and the 600 a talking object gets, so a timer left
    // running would have ended by now.
    w.ticks(700);
    EXPECT_EQ(m.kindHeadRight(), "build");

    // Explicit texts override the stage's; showing the same kind again only updates it.
    m.ShowHeadRightBase("CONTINUE!", "");
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Title"), "CONTINUE!");
    // An empty argument stands for the stage's own text, here the base_message set above, while
    // the title that was passed in replaces the stage's.
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Message"), "THE DOOR IS OPEN");
    // The base panel is already showing, so the call after this one must neither clear nor restart
    // the timer. The 5 set by hand has to come through untouched.
    m.SetTimerHeadRightHide(5);
    m.ShowHeadRightBase("", "");
    EXPECT_EQ(m.timerHeadRight(), 5);

    m.HideHeadRight();
    EXPECT_EQ(m.kindHeadRight(), "");
    // A panel has two halves in separate trees, the world object and its texts under the canvas,
    // and hiding has to switch off both.
    for (const char* p : {"HeadRightBase", "HeadRightItem", "HeadRightParts", "HeadRightBuild", "HeadRightEnemy",
                          "Canvas/Panel/CPHeadRightBase", "Canvas/Panel/CPHeadRightEnemy"})
        EXPECT_FALSE(shown(w, p)) << p;
}

TEST(RightPanel, TheEnemyCopyIsMadeOncePerEnemy) {
    HubWorld w;
    w.enterMain();
    w.frame();
    auto& m = w.hub();
    // Health 8 of 10 gives the text "8" and a bar scale of 0.8. In the inner braces the second
    // value mirrors the copy sideways and the last one, false, stops its animation. The trailing 3
    // and 0 are the damage shake and the critical shake.
    m.ShowHeadRightEnemy({1, "Slime", "SLIME", "GOO", 8, 10, {0, true, false, false}}, 3, 0);
    // Held as an ObjRef because it turns false once its object is destroyed, which is how the
    // later check sees that this copy was replaced.
    eng::ObjRef first = w.engine->world().findPath("HeadRightEnemy/Enemy", true);
    ASSERT_TRUE(first);
    EXPECT_EQ(m.kindHeadRight(), "enemy");
    EXPECT_EQ(m.nowEnemyId(), 1);
    EXPECT_EQ(m.timerHeadRight(), 240);
    // Placed beside the panel, inert, mirrored, standing still, shaking.
    EXPECT_FLOAT_EQ(first->worldPosition().x, 2 - 0.95f);
    EXPECT_FLOAT_EQ(first->worldPosition().y, 5 + 0.87f);
    auto* copy = first->get<game::Enemy>();
    ASSERT_NE(copy, nullptr);
    // The copy is for display: it takes no taps and carries neither clear count nor treasure, so
    // showing an enemy, even a dead one, leaves the stage's progress alone.
    EXPECT_FALSE(copy->isClick);
    EXPECT_EQ(copy->clear_cnt, 0);
    EXPECT_EQ(copy->treasure_str, "");
    EXPECT_TRUE(first->sprite->flipX);
    EXPECT_FALSE(first->anim);
    EXPECT_EQ(copy->damageShake(), 3);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightEnemy/Hp"), "8");
    EXPECT_FLOAT_EQ(w.engine->world().findPath("HeadRightEnemy/HpBar", true)->scale.x, 0.8f);

    // The id alone decides whether the copy is reused. It is still 1, so the different template
    // name "Other" builds nothing, yet the new shake of 7 and the health of 2 reach the existing
    // panel and copy.
    m.ShowHeadRightEnemy({1, "Other", "SLIME", "GOO", 2, 10, {}}, 0, 7);
    EXPECT_EQ(w.engine->world().findPath("HeadRightEnemy/Enemy", true), first.get());  // not rebuilt
    EXPECT_EQ(copy->cliticalShake(), 7);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightEnemy/Hp"), "2");

    // Another enemy, dying as it is shown: a fresh copy in its dead state, and the panel
    // falls back 30 fixed ticks later.
    m.ShowHeadRightEnemy({2, "Slime", "SLIME", "GOO", 0, 10, {}}, 0, 0);
    EXPECT_FALSE(first);
    eng::Object* second = w.engine->world().findPath("HeadRightEnemy/Enemy", true);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->get<game::Enemy>()->IsDead());
    EXPECT_EQ(m.clear_cnt, 2);  // the copy counted nothing toward clearing
    EXPECT_EQ(m.timerHeadRight(), 30);
    EXPECT_FLOAT_EQ(w.engine->world().findPath("HeadRightEnemy/HpBar", true)->scale.x, 0.0f);
    w.ticks(30);
    EXPECT_EQ(m.kindHeadRight(), "base");

    // A missing template leaves the panel without a copy, its texts still set.
    m.ShowHeadRightEnemy({3, "Nobody", "GHOST", "BOO", 4, 4, {}}, 0, 0);
    // The previous enemy's copy has to go even though nothing replaces it, or the slime would
    // stand beside the ghost's texts.
    EXPECT_EQ(w.engine->world().findPath("HeadRightEnemy/Enemy", true), nullptr);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightEnemy/Name"), "GHOST");
    EXPECT_EQ(m.nowEnemyId(), 3);
}

TEST(RightPanel, ATalkingObjectsCopyIsRebuiltOnEveryTap) {
    HubWorld w;
    w.enterMain();
    auto& m = w.hub();
    // The braces are the tapped object's look: rotation 30, no sideways flip, a vertical flip, and
    // no animation.
    m.ShowHeadRightParts("Cat", "CAT", "MEOW", {30, false, true, false});
    eng::ObjRef first = w.engine->world().findPath("HeadRightParts/Parts", true);
    ASSERT_TRUE(first);
    EXPECT_EQ(m.timerHeadRight(), 600);
    EXPECT_FLOAT_EQ(first->rotation, 30);
    EXPECT_TRUE(first->sprite->flipY);
    EXPECT_FALSE(first->anim);
    // The same template again, but unlike an enemy it has no id to be recognised by, so the old
    // copy is destroyed and a new one made. The empty braces leave the animation running.
    m.ShowHeadRightParts("Cat", "CAT", "MEOW", {});
    eng::Object* second = w.engine->world().findPath("HeadRightParts/Parts", true);
    EXPECT_FALSE(first);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->anim);
    m.ShowHeadRightParts("Nothing", "WALL", "SOLID", {});
    EXPECT_EQ(w.engine->world().findPath("HeadRightParts/Parts", true), nullptr);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightParts/Name"), "WALL");
}

TEST(LeftPanel, ShowsThePlayersValuesShortAndKeepsItsMessage) {
    HubWorld w;
    w.enterMain();
    auto& m = w.hub();
    auto& p = w.player();
    p.gold = 12345;
    p.level = 9999;
    p.hp = 5;
    p.hp_max = 10;
    // Set before the refreshes on purpose: both RefreshTextParams and RefreshHeadLeft rewrite the
    // numbers, and the message has to outlast them until a stage move clears it.
    m.RefreshHeadLeftMessage(std::string("IT IS HOT HERE"));
    p.RefreshTextParams();
    // 12345 is 12.345 thousand and loses its third decimal, giving 12.34K. The level, 9999, is
    // still written out in full with a comma.
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadLeft/Gold"), "12.34K");
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadLeft/Level"), "9,999");
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadLeft/Hp"), "5");
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadLeft/Message"), "IT IS HOT HERE");
    EXPECT_FLOAT_EQ(w.at("HeadLeft/HpBar")->scale.x, 0.5f);

    p.hp = 0;
    m.RefreshHeadLeft();
    EXPECT_FLOAT_EQ(w.at("HeadLeft/HpBar")->scale.x, 0.0f);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadLeft/Message"), "IT IS HOT HERE");
    // Values near the cap keep their fraction: 64-bit values are divided before narrowing.
    m.RefreshHeadLeft({.hp = 999999999999999998LL, .hp_max = 999999999999999999LL});
    EXPECT_FLOAT_EQ(w.at("HeadLeft/HpBar")->scale.x, 1.0f);
    // Values passed in are used instead of the player's: p.hp is still 0, yet the bar shows 1 of
    // 3. A whole-number division would give 0 here.
    m.RefreshHeadLeft({.hp = 1, .hp_max = 3});
    EXPECT_FLOAT_EQ(w.at("HeadLeft/HpBar")->scale.x, 1.0f / 3.0f);

    m.StageMove("House/House01");  // a move clears the message
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadLeft/Message"), "");

    const float y = w.engine->world().findPath("HeadLeft", true)->position.y;
    m.HideHeadLeft();
    EXPECT_FALSE(shown(w, "Canvas/Panel/CPHeadLeft"));
    // The world half is moved 9999 up, while the canvas half is switched off. ShowHeadLeft must
    // take off exactly the same amount, so the starting height is read before hiding.
    EXPECT_FLOAT_EQ(w.engine->world().findPath("HeadLeft", true)->position.y, y + 9999);
    m.ShowHeadLeft();
    EXPECT_TRUE(shown(w, "Canvas/Panel/CPHeadLeft"));
    EXPECT_FLOAT_EQ(w.engine->world().findPath("HeadLeft", true)->position.y, y);
}

TEST(StageMove, BuildsRevivesSavesAndGoesLiveWithoutAFadeObject) {
    for (bool fades : {false, true}) {
        HubWorld w;
        w.enterMain();
        auto& m = w.hub();
        auto& p = w.player();
        // With the setting on or off, the move must be complete when StageMove returns, because no
        // frame runs before the checks.
        m.isMoveFade = fades;
        // A dead, empty and invisible player: the move has to undo all three, filling hp up to
        // hp_max, here 40.
        p.isDead = true;
        p.hp = 0;
        p.hp_max = 40;
        p.rendererEnable(false);
        eng::ObjRef oldRoot = w.at("Stage/StageA");
        m.StageMove("Field/Field01");
        EXPECT_FALSE(oldRoot);
        EXPECT_TRUE(m.isActive);
        EXPECT_EQ(m.stage_code, "Field/Field01");
        EXPECT_EQ(m.stage_id, 7);
        EXPECT_EQ(m.clear_cnt, 5);
        EXPECT_FALSE(p.isDead);
        EXPECT_EQ(p.hp, 40);
        EXPECT_TRUE(w.at("Player")->sprite->enabled);
        EXPECT_EQ(m.kindHeadRight(), "base");
        EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Title"), "FIELD");
        EXPECT_EQ(w.store().text("stage_code"), "Field/Field01");
        // The store holds 40 and not 0, so the revival must come before the save. In the other
        // order a restart would load a player with no health.
        EXPECT_EQ(w.store().text("player_hp"), "40");
    }
}

TEST(StageMove, AMoveToAStageThatIsNotThereGoesHome) {
    HubWorld w;
    w.enterMain();
    auto& m = w.hub();
    // Leaves home first, so that ending at id 0 with a clear count of 2 shows a real move home and
    // not a hub that stayed where it was.
    m.StageMove("Field/Field01");
    ASSERT_EQ(m.stage_id, 7);
    m.StageMove("Nowhere/N1");
    ASSERT_NE(w.at("Stage/StageA"), nullptr);
    EXPECT_EQ(m.stage_code, "House/House01");
    EXPECT_EQ(m.stage_id, 0);
    EXPECT_EQ(m.clear_cnt, 2);
    EXPECT_EQ(m.base_title, "MY HOUSE");
    EXPECT_TRUE(m.isActive);
    EXPECT_EQ(w.store().text("stage_code"), "House/House01");
    EXPECT_NE(w.errors.str().find("stage move: there is no stage \"Nowhere/N1\" to move to"), std::string::npos)
        << w.errors.str();
    // A failed move and a stale save both end at home, and the wording of the error is what tells
    // them apart. The next test checks the opposite pair.
    EXPECT_EQ(w.errors.str().find("save data"), std::string::npos) << w.errors.str();
}

TEST(StageMove, ASavedStageThatIsGoneIsReportedAsTheSaveData) {
    HubWorld w;
    // Written before the main scene is entered, since the hub picks its starting stage from the
    // store as it starts.
    w.store().setString("stage_code", "Old/Gone");
    w.store().flush();
    w.enterMain();
    EXPECT_EQ(w.hub().stage_code, "House/House01");
    EXPECT_NE(w.errors.str().find("save data: the saved stage \"Old/Gone\" is not in the game any more"),
              std::string::npos)
        << w.errors.str();
    EXPECT_EQ(w.errors.str().find("to move to"), std::string::npos) << w.errors.str();
}

TEST(StageMove, HoldingSpaceReloadsOncePerCompletedMove) {
    HubWorld w;
    w.enterMain();
    w.engine->input().setKey(eng::Key::Space, true);
    // Each frame destroys the old root and finishes the move within that same frame, so the key,
    // still held, triggers again on the next one: three frames, three reloads, three sounds.
    for (int i = 0; i < 3; ++i) {
        eng::ObjRef root = w.at("Stage/StageA");
        w.frame();
        EXPECT_FALSE(root) << "frame " << i;
    }
    EXPECT_EQ(w.countSounds("se_refresh", 14), 3);
    // The key is still down, so isActive is the one thing that changed. The root and the sound
    // count must both stay as they are.
    w.hub().isActive = false;  // a menu is open: the key does nothing
    eng::ObjRef root = w.at("Stage/StageA");
    w.frame();
    EXPECT_TRUE(root);
    EXPECT_EQ(w.countSounds("se_refresh", 14), 3);
}

TEST(StageBuild, TheRootAnnouncesTheStageBeforeTheRestIsCreated) {
    HubWorld w;
    // The probe sits two levels below the root, so it is created after the root's own behaviour.
    // Home holds a clear count of 2 and id 0, so seeing 4 and 12 means this root had already
    // handed its values to the hub.
    w.write("Prefabs/Stage/Probe/P1.json", R"({
      "name": "P1", "behaviours": [{"class": "StageA", "stage_id": 12, "stage_code": "Probe/P1", "clear_cnt": 4}],
      "children": [{"name": "Deep", "children": [{"name": "Pedestal", "behaviours": [{"class": "AwakeProbe"}]}]}]})");
    w.enterMain();
    w.hub().StageMove("Probe/P1");
    // The built root is found as "StageA" although its template is named "P1"; lookups by path
    // depend on that fixed name.
    auto* probe = w.at("Stage/StageA/Deep/Pedestal")->get<AwakeProbe>();
    EXPECT_EQ(probe->seenClearCnt, 4);
    EXPECT_EQ(probe->seenStageId, 12);
    EXPECT_EQ(w.at("Stage/StageA")->tag(), "Stage");
}

TEST(StageBuild, EnemiesAreNumberedInChildOrderOnTheFirstFrame) {
    HubWorld w;
    w.enterMain();
    // The ids are given out in the stage's first frame, so reading them straight after enterMain
    // would be too early.
    w.frame();
    auto id = [&](const char* name) { return w.at(std::string("Stage/StageA/") + name)->get<game::Enemy>()->enemy_id; };
    EXPECT_EQ(id("Enemy001"), 1);
    EXPECT_EQ(id("Enemy002"), 2);
    EXPECT_EQ(id("EnemyBoss"), 3);
    // Boss01 stands outside the running count with an id of 50, while EnemyBoss is numbered in
    // turn like the ordinary enemies.
    EXPECT_EQ(id("Boss01"), 50);
}

TEST(StageBuild, ConditionsSetFlagsAndTheBaseMessage) {
    struct Case {
        std::vector<int> flagsSet;
        std::string message;
        std::vector<int> flagsAfter;  // flags 40 and 42
    };
    // Flag 40 comes on in all four cases. Flag 42 comes on for {41, 43} but not for {0, 43}, so 43
    // alone is not enough to set it.
    const Case cases[] = {
        {{}, "GRASS", {1, 0}},
        {{0}, "FLAG ZERO", {1, 0}},
        {{41, 43}, "FLAG 43", {1, 1}},
        {{0, 43}, "FLAG 43", {1, 0}},  // a later true entry wins
    };
    for (const Case& c : cases) {
        // A fresh world for each case, because flags set by one case would otherwise still be on
        // in the next.
        HubWorld w;
        w.enterMain();
        auto& m = w.hub();
        for (int f : c.flagsSet) m.flag[f] = 1;
        m.StageMove("Field/Field01");
        EXPECT_EQ(m.base_message, "GRASS");  // conditions wait for the root's first frame
        w.frame();
        EXPECT_EQ(m.base_message, c.message);
        EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Message"), c.message);
        EXPECT_EQ(m.flag[40], c.flagsAfter[0]);
        EXPECT_EQ(m.flag[42], c.flagsAfter[1]);
        EXPECT_EQ(m.flag[45], 0);  // "flag_show" is not the root's
    }
}

TEST(StageBuild, TheStageSpeaksTheDisplayLanguage) {
    HubWorld w(eng::Language::Japanese);
    w.enterMain();
    EXPECT_EQ(w.hub().base_title, "わが家");
    EXPECT_EQ(w.hub().base_message, "自宅です");
    w.hub().flag[43] = 1;
    w.hub().StageMove("Field/Field01");
    // Flag 43 gives the same message as in the English cases, and it too appears only after the
    // root's first frame.
    w.frame();
    EXPECT_EQ(w.hub().base_message, "フラグ43");
}

TEST(StageBuild, MainMusicStartsOnlyWhenNotAlreadyPlaying) {
    HubWorld w;
    w.enterMain();
    // Counts how often the main music was started, not whether it is playing now, so a needless
    // restart shows up as a higher number.
    auto bgmPlays = [&] {
        int n = 0;
        for (auto& r : w.engine->audio().playLog())
            if (r.key == "bgm_main") ++n;
        return n;
    };
    EXPECT_EQ(w.hub().bgmKind, "main");
    EXPECT_EQ(bgmPlays(), 1);
    w.hub().StageMove("Field/Field01");
    EXPECT_EQ(bgmPlays(), 1);
    // Only the hub's record is changed; no other music is started. That is enough for the next
    // move to start the main music again and set the record back to "main".
    w.hub().bgmKind = "boss";
    w.hub().StageMove("Field/Field01");
    EXPECT_EQ(w.hub().bgmKind, "main");
    EXPECT_EQ(bgmPlays(), 2);
}

TEST(MainCamera, KeepsTheFullWidthOfThePlayfield) {
    struct Case {
        int w, h;
        float factor;
    };
    // 1080x1920 is exactly 9:16 and gives 1. A wider screen is not zoomed in and also gives 1. For
    // 1080x2400 the height is 2400 / 1920 = 1.25 times what 9:16 needs, so the view grows by 1.25.
    for (const Case& c : {Case{1080, 1920, 1.0f}, Case{1440, 1920, 1.0f}, Case{1080, 2400, 1.25f}})
        EXPECT_FLOAT_EQ(game::MainCamera::FitFactor(c.w, c.h), c.factor) << c.w << "x" << c.h;

    HubWorld w;
    w.write("Scenes/Cam.json", R"({"camera": {"halfSize": 8}, "objects": [{"name": "Main Camera",
        "behaviours": [{"class": "MainCamera"}]}]})");
    // The screen size has to be set before the scene loads, because the camera fits the view as
    // the scene starts. The scene's half size of 8 times 1.25 gives the 10 expected below.
    w.engine->view().screenW = 1080;
    w.engine->view().screenH = 2400;
    w.engine->loadSceneNow("Cam");
    EXPECT_FLOAT_EQ(w.engine->view().halfSize, 10.0f);
}

TEST(Endings, TheSecondTrueEndingNeedsEveryAmuletExactlyOnce) {
    HubWorld w;
    w.enterMain();
    auto& m = w.hub();
    // Ids 63 to 80, both ends included, are the eighteen amulets. One of each is the only holding
    // that opens the second ending; a spare copy spoils it just as a missing one does.
    for (int id = 63; id <= 80; ++id) m.num_item[id] = 1;
    EXPECT_EQ(m.TrueEndingScene(), "Endingtrue2");
    m.num_item[70] = 2;
    EXPECT_EQ(m.TrueEndingScene(), "Endingtrue");
    m.num_item[70] = 0;
    EXPECT_EQ(m.TrueEndingScene(), "Endingtrue");
    m.num_item[70] = 1;
    m.num_item[62] = 5;  // not an amulet
    EXPECT_EQ(m.TrueEndingScene(), "Endingtrue2");
    // Each of the eighteen counts, the first and the last included.
    for (int id = 63; id <= 80; ++id) {
        m.num_item[id] = 0;
        EXPECT_EQ(m.TrueEndingScene(), "Endingtrue") << "amulet " << id << " missing";
        // Put back before the next round, so that exactly one amulet is missing each time and a
        // failure names the id that was not counted.
        m.num_item[id] = 1;
    }
}

TEST(LeftPanel, TheRankTitleIsTheOneStoryFlag32Holds) {
    HubWorld w;
    w.enterMain();
    auto& m = w.hub();
    // Neighbouring flags hold other rank numbers so that reading the wrong one shows.
    m.flag[31] = 3;
    m.flag[33] = 7;
    for (int rank : {0, 5, 14}) {
        m.flag[32] = rank;
        w.player().RefreshTextParams();
        // The expected title is looked up rather than spelt out, so rewording a rank does not
        // break this test; it checks which flag is read.
        EXPECT_EQ(w.label("Canvas/Panel/CPHeadLeft/Rank"), game::Tool::RankNameIn(false, rank)) << rank;
    }
}

TEST(Continue, ContinuingRevivesInPlaceAndIsSaved) {
    HubWorld w;
    w.enterMain();
    auto& m = w.hub();
    auto& p = w.player();
    m.StageMove("Field/Field01");
    p.hp_max = 40;
    p.ExecDead();  // saves the unsettled death
    // The default of -1 tells a key that was not written from a stored 0 or 1.
    ASSERT_EQ(w.store().getInt("is_deadProcess", -1), 1);
    m.ContinueComplete();
    EXPECT_FALSE(p.isDead);
    EXPECT_EQ(p.hp, 40);
    EXPECT_EQ(m.stage_code, "Field/Field01");
    EXPECT_EQ(w.store().getInt("is_deadProcess", -1), 0);
    EXPECT_EQ(w.store().getString("player_hp", ""), "40");

    // Closing the game now keeps the continue: the next start is where the player stood.
    w.reopen();
    // The new start builds its own hub and player, so from here they are fetched through w again
    // and not through m and p.
    w.enterMain();
    EXPECT_EQ(w.hub().stage_code, "Field/Field01");
    EXPECT_EQ(w.player().hp, 40);
}

TEST(FindHub, EveryClassReachesTheHubOfTheSceneNowRunning) {
    HubWorld w;
    EXPECT_EQ(game::MainMgr::Find(), nullptr);  // no scene yet
    w.enterMain();
    game::MainMgr* first = &w.hub();
    EXPECT_EQ(game::MainMgr::Find(), first);
    // A new copy of the scene: the old hub is gone and the new one is found, not the old address.
    w.engine->loadSceneNow("Main");
    w.frame();
    // Compared with the hub the world holds now. Comparing against first would prove little, since
    // a new object may be given the address of the old one.
    EXPECT_EQ(game::MainMgr::Find(), &w.hub());
    eng::Object* hubObject = w.hub().gameObject();
    // No frame runs after this, so the lookup must stop finding the hub as soon as its object is
    // destroyed, with no remembered pointer returned.
    w.engine->world().destroy(hubObject);
    EXPECT_EQ(game::MainMgr::Find(), nullptr);
}

}  // namespace
