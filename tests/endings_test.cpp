// The true endings from the hub's white fade (the cat's tap ends in it), their pictures, the
// clear reward and the review request; and the developer shortcuts' layout behind --developer.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/audio/Sound.h"
#include "game/data/Tool.h"
#include "game/endings/Endingtrue2Mgr.h"
#include "game/hub/MainMgr.h"
#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "support/RunScript.h"
#include "support/TempDir.h"

namespace {

class GameRun : public ::testing::Test {
protected:
    void open(eng::PlatformKind platform = eng::PlatformKind::Other, std::vector<std::string> args = {}) {
        eng::AppOptions o;
        o.engine.game = game::info();
        std::vector<char*> argv{const_cast<char*>("taptower")};
        for (auto& a : args) argv.push_back(a.data());
        int code = 0;
        ASSERT_TRUE(eng::parseOptions(static_cast<int>(argv.size()), argv.data(), o, code));
        o.engine.contentDir = TT_CONTENT_DIR;
        o.engine.storePath = (dir_.path() / "store.db").string();
        o.engine.cacheDir = (dir_.path() / "cache").string();
        o.engine.headless = true;
        o.engine.language = language_;
        o.engine.platform = platform;
        o.engine.seed = 1;
        o.engine.ads = "scripted";
        app_.reset();
        app_ = std::make_unique<eng::App>(o);
    }
    // Runs script lines; every expect in them must hold and every line must run.
    void run(const std::string& script) { testing_support::runScript(*app_, script); }
    game::MainMgr& hub() { return *app_->engine().world().findOfType<game::MainMgr>(); }
    // The main scene with the amulets 63 to 80 held once each, but `twice` held twice; then the
    // white fade the cat starts, to the ending it leads to.
    void toTrueEnding(int twice) {
        run("frametime 0.02\nscene Main\nframes 2\n");
        for (int id = 63; id <= 80; ++id) hub().num_item[id] = id == twice ? 2 : 1;
        hub().StartAllWhiteFadeIn();
        run("ticks 126\n");
    }
    testing_support::TempDir dir_;
    eng::Language language_ = eng::Language::English;
    std::unique_ptr<eng::App> app_;
};

TEST_F(GameRun, EachAmuletHeldOnceChoosesTheSecondTrueEnding) {
    for (int twice : {0, 63, 71, 80}) {
        SCOPED_TRACE(twice);
        open();
        toTrueEnding(twice);
        EXPECT_EQ(app_->engine().sceneName(), twice ? "Endingtrue" : "Endingtrue2");
    }
    // One amulet missing is no better than one too many.
    open();
    run("frametime 0.02\nscene Main\nframes 2\n");
    for (int id = 63; id <= 79; ++id) hub().num_item[id] = 1;
    EXPECT_EQ(hub().TrueEndingScene(), "Endingtrue");
}

TEST_F(GameRun, TheFirstTrueEndingShowsItsPicturesInTurnAndGoesToTheTitle) {
    open();
    toTrueEnding(70);
    ASSERT_EQ(app_->engine().sceneName(), "Endingtrue");
    // Played once, not looped, even if the pictures outlast it.
    EXPECT_FALSE(game::Sound::GetInstance().bgmPlayer()->loop());
    run("expect sound bgm_endingtrue\nexpect music == bgm_endingtrue\n"
        // From the scene's first frame: picture 1 after a second, rising into place.
        "seconds 0.9\nexpect missing EndingtrueImage1\n"
        "seconds 0.2\nexpect exists EndingtrueImage1\nexpect EndingtrueImage1:EndingtrueImage.status == 0\n"
        "expect alpha:EndingtrueImage1 < 1\nexpect pos:EndingtrueImage1.y < 0\n"
        "seconds 1\nexpect EndingtrueImage1:EndingtrueImage.status == 100\nexpect alpha:EndingtrueImage1 == 1\n"
        "expect pos:EndingtrueImage1.y >= 0\nexpect pos:EndingtrueImage1.y < 0.02\n"
        // Sent away at 6 seconds, drifting up while fading; gone before picture 2 comes at 7.
        "seconds 3.8\nexpect EndingtrueImage1:EndingtrueImage.status == 100\n"
        "seconds 0.2\nexpect EndingtrueImage1:EndingtrueImage.status == 999\nexpect alpha:EndingtrueImage1 < 1\n"
        "seconds 0.5\nexpect missing EndingtrueImage1\nexpect missing EndingtrueImage2\n"
        "seconds 0.5\nexpect exists EndingtrueImage2\n"
        // Picture 12 at 67, the final one at 75 (three-second gaps), the end at 83.
        // The track lasts 34 seconds of game time and is not played again.
        "seconds 59.8\nexpect missing EndingtrueImage12\nexpect music == \"\"\n"
        "seconds 0.2\nexpect exists EndingtrueImage12\n"
        "seconds 7.8\nexpect missing EndingtrueImageFin\nseconds 0.2\nexpect exists EndingtrueImageFin\n"
        "seconds 7.8\nexpect scene == Endingtrue\nseconds 0.2\nexpect scene == Title\nexpect nodialog\n"
        "expect store:flag_52 == \"\"\n");
    // Its 34 seconds of samples do not stay after it.
    EXPECT_FALSE(app_->engine().audio().holds("Sounds/bgm_endingtrue"));
    EXPECT_EQ(game::Sound::GetInstance().poolBgm().at("bgm_endingtrue")->Clip, nullptr);
}

TEST_F(GameRun, TheSecondTrueEndingGrantsTheClearRewardOnce) {
    open();
    toTrueEnding(0);
    ASSERT_EQ(app_->engine().sceneName(), "Endingtrue2");
    run("seconds 82.8\nexpect nodialog\nexpect scene == Endingtrue2\nseconds 0.4\n"
        "expect dialog \"the ability to acquire the experience value of the enemy\"\n"
        "expect store:flag_52 == 1\nexpect scene == Endingtrue2\n"
        "dialog close\nframes 2\nexpect scene == Title\n");
    // Written to the file at once: a new process sees it, and the main scene takes it up.
    open();
    run("expect store:flag_52 == 1\nscene Main\nframes 2\nexpect MainMgr.flag[52] == 1\n");
    toTrueEnding(0);
    run("seconds 83.2\nexpect nodialog\nexpect scene == Title\n");
}

TEST_F(GameRun, TheSecondTrueEndingAsksForAReviewOnlyOnPhonesAndOnlyUntilFlag31) {
    struct Case {
        eng::PlatformKind platform;
        int flag31;
        const char* answer;  // nullptr: no review request
        std::string urls;
    };
    const Case cases[] = {{eng::PlatformKind::Android, 0, "yes", game::Tool::review_url_android},
                          {eng::PlatformKind::IOS, 0, "yes", game::Tool::review_url_ios},
                          {eng::PlatformKind::IOS, 0, "no", ""},
                          {eng::PlatformKind::IOS, 1, nullptr, ""},
                          {eng::PlatformKind::Other, 0, nullptr, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + " flag31=" + std::to_string(c.flag31));
        std::filesystem::remove(dir_.path() / "store.db");
        open(c.platform);
        run("set store:flag_31 " + std::to_string(c.flag31) + "\nset store:flag_52 1\n");
        toTrueEnding(0);
        ASSERT_EQ(app_->engine().sceneName(), "Endingtrue2");
        if (c.answer)
            run(std::string("seconds 83.2\nexpect dialog \"Thank you for playing.Please give me the app review!\"\n") +
                "dialog " + c.answer + "\nframes 2\n");
        else
            run("seconds 83.2\nexpect nodialog\n");
        run("expect scene == Title\n");
        const auto& opened = app_->engine().device().openedUrls();
        EXPECT_EQ(opened.empty() ? std::string() : opened.back(), c.urls);
        EXPECT_LE(opened.size(), 1u);
    }
}

TEST_F(GameRun, TheDeveloperLayoutComesOnlyWithTheOptionAndOnlyInTheMainScene) {
    open();
    run("scene Main\nframes 2\nexpect missing Developer\nexpect missing Developer/BtnClear\n");
    open(eng::PlatformKind::Other, {"--developer"});
    run("scene Title\nframes 1\nexpect missing Developer\nscene Main\nframes 2\n"
        "expect exists Developer/BtnClear\nexpect exists Developer/BtnExp\nexpect exists Developer/BtnMove\n"
        "expect exists Developer/BtnParam\nexpect exists Developer/BtnParam2\n");
}

// Return attacks (a block, which is tapped rather than held) and RightShift pays every enemy's
// rewards each frame, only for the makers.
TEST_F(GameRun, TheDeveloperKeysActOnlyWithTheOption) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        open(eng::PlatformKind::Other,
             developer ? std::vector<std::string>{"--developer"} : std::vector<std::string>{});
        run("set store:stage_code Tower/Tower03\nset store:stage_id 3\nscene Main\nframes 2\n"
            "set Stage/StageA/EnemyBlock001:Enemy.hp 1000000\nset Stage/StageA/EnemyBlock001:Enemy.hp_max 1000000\n"
            "key Return down\nkey RightShift down\nframes 60\nkey Return up\nkey RightShift up\n");
        const std::string op = developer ? " > " : " == ";
        run("expect Player.level" + op + "1\nexpect Stage/StageA/EnemyBlock001:Enemy.hp" +
            (developer ? " < " : " == ") + "1000000\n");
    }
}

TEST_F(GameRun, TheDeveloperOptionNeedsALayoutFromTheGame) {
    eng::AppOptions o;
    const char* argv[] = {"taptower", "--developer"};
    int code = -1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(eng::parseOptions(2, const_cast<char**>(argv), o, code));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(eng::usage("taptower").find("--developer"), std::string::npos);
}

TEST_F(GameRun, CaptionsShowTheDisplayLanguageFromTheSameObjects) {
    struct Case {
        eng::Language language;
        const char* title;
        const char* first;
        const char* last;
    };
    const Case cases[] = {{eng::Language::English, "TAP TO START", "The hero fell from the sky and woke up at home.",
                           "BAD END\\nClimb again from your last save."},
                          {eng::Language::Japanese, "タップしてスタート", "勇者は空から落ち、気がつくと家にいた。",
                           "BAD END\\n最後のセーブから、もう一度登ろう。"}};
    for (const Case& c : cases) {
        language_ = c.language;
        open();
        run(std::string("scene Title\nexpect label:Canvas/Panel/CPTitle/Caption == \"") + c.title + "\"\n" +
            "scene Endingbad\nexpect label:Canvas/Text001 == \"" + c.first + "\"\n" +
            "expect label:Canvas/Text009 == \"" + c.last + "\"\n");
    }
}

TEST_F(GameRun, DeveloperShortcutsActWithoutAsking) {
    open(eng::PlatformKind::Other, {"--developer"});
    // Starting statistics back, gold and growth kept, through the next save.
    run("scene Main\nframes 2\nset Player.level 40\nset Player.str 900\nset Player.str_price 5000\n"
        "set Player.gold 777\nset Player.str_up 9\ntap Developer/BtnParam2\n"
        "expect Player.level == 1\nexpect Player.str == 5\nexpect Player.str_price == 100\n"
        "set MainMgr.isMoveFade 0\ntap MenuBar/MenuBtnRefresh\n"
        "expect store:player_level == 1\nexpect store:player_gold == 777\nexpect store:player_str_up == 9\n");
    // The fixed text handed to the import.
    run("tap Developer/BtnParam\nexpect Player.params_import == "
        "2324182852:433000037202564399:23153217132:487694153455047595:123075799735458971:96260170201148777:"
        "91222900720938509:129327297489991259:487694153455047595:44167596400:49613667000:43877139400:"
        "42713674300:50858095800\n"
        "ticks 60\nexpect Player.params_import == \"\"\nexpect Player.level == 2324182852\n"
        "expect Player.luck_price == 50858095800\nexpect Player.hp == 123075799735458971\n");
    // Every enemy's reward paid, the enemies left standing.
    run("set Player.exp 100000\ntap Developer/BtnExp\nexpect Player.exp < 100000\n"
        "expect exists Stage/StageA/Enemy001\n");
    // The wipe loses the clear reward and the volume too (back to the default).
    run("set MainMgr.flag[52] 1\nset store:settingSound 3\nset store:flag_52 1\ntap Developer/BtnClear\n"
        "expect MainMgr.flag[52] == 0\nexpect store:flag_52 == 0\nexpect store:settingSound == 10\n"
        "expect Player.gold == 0\n");
    run("sounds clear\ntap Developer/BtnMove\nexpect sound se_stair 11\n");
}

}  // namespace
