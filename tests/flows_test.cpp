// The continue and the settings through the game's own content where a script cannot reach:
// the Japanese texts and pictures, the phones' reset question, the window's house and "none"
// advertising services, the hidden button's hundred taps and what the outside links open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Game.h"
#include "game/combat/Player.h"
#include "game/data/Tool.h"
#include "game/hub/MainMgr.h"
#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "platform/input/Input.h"
#include "support/RunScript.h"
#include "support/TempDir.h"

namespace {

// A player who dies at home: slow and frail against a slime that always strikes first.
const char* const kDie =
    "set Player.hp 1\nset Player.def 0\nset Player.speed 0\n"
    "set Stage/StageA/Enemy001:Enemy.speed 100000\nhold Stage/StageA/Enemy001\nframes 1\nrelease\n";

// Runs the whole game without a window on its real content, with a store in a temporary directory.
// A test calls open first, then drives the game by script lines and reads the results through the
// helpers below.
class FlowsTest : public ::testing::Test {
protected:
    // May be called repeatedly in one test. The store file stays the same, so a later game starts
    // on what an earlier one saved; the fixed seed keeps the runs repeatable.
    void open(eng::Language lang = eng::Language::English, eng::PlatformKind platform = eng::PlatformKind::Other,
              const std::string& ads = "scripted") {
        eng::AppOptions o;
        o.engine.game = game::info();
        o.engine.contentDir = TT_CONTENT_DIR;
        o.engine.storePath = (dir_.path() / "store.db").string();
        o.engine.headless = true;
        o.engine.language = lang;
        o.engine.platform = platform;
        o.engine.seed = 1;
        o.engine.ads = ads;
        // The old app has to go before the new one is built, since both use the same store file.
        // Assigning alone would build the second while the first still lives.
        app_.reset();
        app_ = std::make_unique<eng::App>(o);
        run("scene Main\nframes 2\n");
    }
    void run(const std::string& script) { testing_support::runScript(*app_, script); }
    eng::Engine& engine() { return app_->engine(); }
    // Looked up on each call and not kept, because open replaces the whole world. The result is
    // dereferenced unchecked, so the main scene must be loaded.
    game::MainMgr& hub() { return *engine().world().findOfType<game::MainMgr>(); }
    game::Player& player() { return *engine().world().findOfType<game::Player>(); }
    std::string image(const std::string& path) {
        eng::Object* o = engine().world().findPath(path, true);
        // A missing object or sprite gives a text that matches no picture, so the comparison fails
        // with a readable message and does not crash.
        return o && o->sprite ? o->sprite->image : "(none)";
    }
    // Tells a closed dialog apart from one with an empty message.
    std::string dialogText() { return engine().dialogs().isOpen() ? engine().dialogs().message() : "(none)"; }

    // Declared before app_ so that it is destroyed after it: the app must have closed its store
    // before the directory is removed.
    testing_support::TempDir dir_;
    std::unique_ptr<eng::App> app_;
};

TEST_F(FlowsTest, JapaneseContinueShowsItsPicturesAndTexts) {
    open(eng::Language::Japanese);
    // After the death it takes 117 ticks until the offer to continue can be read and tapped.
    run(std::string(kDie) + "ticks 117\n");
    EXPECT_EQ(image("Continue/BtnYes"), "Sprites/ContinueYesJ");
    EXPECT_EQ(image("Continue/BtnNo"), "Sprites/ContinueNoJ");
    // No ad has been loaded yet, so after the 42 ticks that follow the tap the failure dialog
    // appears. Its text is Japanese, but its button keeps the English label.
    run("tap Continue/BtnYes\nticks 42\n");
    EXPECT_EQ(dialogText(), "動画広告の読み込みに失敗しました。");
    EXPECT_EQ(engine().dialogs().closeLabel(), "Close");
    // The offer outlives the failure: with an ad loaded the same button works, and the player is
    // revived in the frame after the reward. The heading and its message stay English in Japanese
    // too.
    run("dialog close\nframes 1\nad loaded on\ntap Continue/BtnYes\nticks 42\nad reward\nframes 1\n");
    EXPECT_FALSE(player().isDead);
    EXPECT_EQ(dialogText(), "コンティニュー完了！");
    run("expect label:MainMgr.HeadRightBaseTitle == CONTINUE!\n"
        "expect label:MainMgr.HeadRightBaseMessage == \"CONTINUE COMPLETION!\"\n");
}

TEST_F(FlowsTest, AContinueAfterADestroyAllBuildsTheStageAgain) {
    for (bool bomberAll : {false, true}) {
        SCOPED_TRACE(bomberAll);
        open();
        // Stops right after the reward, before any frame has run. The game takes the reward up in
        // its next frame, so the flag set below is in place by then.
        run(std::string(kDie) + "ticks 117\nad loaded on\ntap Continue/BtnYes\nticks 42\nad reward\nsounds clear\n");
        hub().isBomberAll = bomberAll;
        // Kept only to compare addresses; if the stage is built again, the object behind it is
        // gone.
        eng::Object* before = engine().world().findPath("Stage/StageA");
        run("frames 2\n");
        EXPECT_FALSE(player().isDead);
        EXPECT_EQ(dialogText(), "Continue completion!");
        // The stage is replaced only when the flag was set. The refresh sound goes with it, so the
        // log stays empty in the other case, and the flag is used up in both.
        EXPECT_EQ(engine().world().findPath("Stage/StageA") != before, bomberAll);
        EXPECT_EQ(engine().audio().playLog().empty(), !bomberAll);
        EXPECT_FALSE(hub().isBomberAll);
        run("expect label:MainMgr.HeadRightBaseTitle != CONTINUE!\n");
        if (bomberAll) run("expect sound se_refresh 14\n");
    }
}

TEST_F(FlowsTest, HouseCardPaysTheContinueOffline) {
    open(eng::Language::English, eng::PlatformKind::Other, "house");
    run(std::string(kDie) + "ticks 117\nexpect ads:banner == 1\ntap Continue/BtnYes\nticks 42\n");
    eng::AdService& ads = engine().ads();
    // The house service has its own card in place of an outside ad. It promises the reward from
    // the start but cannot be closed until its countdown is over.
    ASSERT_TRUE(ads.card().visible);
    EXPECT_TRUE(ads.card().rewarded);
    EXPECT_FALSE(ads.card().closable);
    // The place of the close button follows from the canvas size, so the test taps where the
    // button is drawn and needs no fixed numbers.
    const eng::AdCloseBox box = eng::adCloseBox(engine().view().canvasW, engine().view().canvasH);
    // Before the countdown ends the close button does not work and the game stays dead.
    ads.tapCard(box.x, box.y);
    run("frames 2\n");
    EXPECT_TRUE(ads.card().visible);
    EXPECT_TRUE(player().isDead);
    // Six seconds are enough for the countdown to end.
    run("seconds 6\n");
    ASSERT_TRUE(ads.card().closable);
    ads.tapCard(box.x, box.y);
    EXPECT_TRUE(player().isDead);  // the reward reaches the game on its next frame
    run("frames 1\n");
    EXPECT_FALSE(player().isDead);
    // A continue gives back full health, not the 1 the player had before the fatal blow.
    EXPECT_EQ(player().hp, player().hp_max);
    EXPECT_EQ(dialogText(), "Continue completion!");
}

TEST_F(FlowsTest, NoAdvertisingServiceGivesTheFailureDialogEveryTime) {
    open(eng::Language::English, eng::PlatformKind::Other, "none");
    run(std::string(kDie) + "ticks 117\nexpect ads:banner == 0\n");
    // Tried twice because the failure must leave the offer open: once the dialog is closed, the
    // button has to answer again in the same way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        run("tap Continue/BtnYes\nticks 42\n");
        EXPECT_EQ(dialogText(), "It could not be started.");
        run("dialog close\nframes 1\n");
        EXPECT_TRUE(hub().isContinue);
    }
    // Declining still works after the failures, and it brings the player back to life at the house
    // without any ad.
    run("tap Continue/BtnNo\nticks 42\nexpect MainMgr.stage_code == House/House01\nexpect Player.isDead == 0\n");
}

TEST_F(FlowsTest, EveryPlatformAsksBeforeTheResetAndSaysItIsDone) {
    struct Case {
        eng::Language lang;
        eng::PlatformKind platform;
        const char* question;
        const char* done;
    } cases[] = {
        {eng::Language::English, eng::PlatformKind::Android,
         "Would you like to reset the game data and start over? (Benefits after all clear will remain)", "I reset it."},
        {eng::Language::Japanese, eng::PlatformKind::IOS,
         "ゲームデータをリセットして、最初からやり直しますか？（オールクリア後の特典は残ります）",
         "リセットしました。"},
        // A desktop has dialogs too: one stray click must not wipe the save.
        {eng::Language::Japanese, eng::PlatformKind::Other,
         "ゲームデータをリセットして、最初からやり直しますか？（オールクリア後の特典は残ります）",
         "リセットしました。"},
        {eng::Language::English, eng::PlatformKind::Other,
         "Would you like to reset the game data and start over? (Benefits after all clear will remain)", "I reset it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        open(c.lang, c.platform);
        // Gold stands for what a reset wipes, flag 52 for what it keeps. Both are set again in
        // each round because the rounds share one store.
        run("set Player.gold 500\nset MainMgr.flag[52] 1\ntap MenuBar/MenuBtnSetting\ntap MSetting/Reset\n");
        EXPECT_EQ(dialogText(), c.question);
        EXPECT_TRUE(engine().dialogs().twoButtons());
        // No must change nothing: the gold is still there and the settings stay open, so the
        // question can be asked again straight away.
        run("dialog no\nframes 1\nexpect Player.gold == 500\nexpect exists MSetting\nexpect nodialog\n");
        run("tap MSetting/Reset\ndialog yes\nframes 1\n");
        EXPECT_EQ(player().gold, 0);
        // This is the benefit the question promises to leave: the gold is back to 0, yet the flag
        // stays set.
        EXPECT_EQ(hub().flag[52], 1);
        EXPECT_EQ(hub().selectedMenuNow(), "main");
        EXPECT_EQ(dialogText(), c.done);
        run("dialog close\nframes 1\nexpect nodialog\n");
    }
}

TEST_F(FlowsTest, AResetQuestionGoesWithTheMenuThatAskedIt) {
    open(eng::Language::English, eng::PlatformKind::Android);
    run("set Player.gold 500\ntap MenuBar/MenuBtnSetting\ntap MSetting/Reset\n");
    ASSERT_TRUE(engine().dialogs().isOpen());
    hub().ShowMMain();  // the back key, under the question
    // The question is withdrawn together with its menu and counts as unanswered. The further
    // frames would show a reset that came late.
    run("frames 1\nexpect missing MSetting\nexpect nodialog\nframes 2\nexpect Player.gold == 500\n");
}

// Escape on the question answers No, and only that: the settings stay, and the back key
// leaves them only when pressed again.
TEST_F(FlowsTest, EscapeOnTheResetQuestionAnswersNoAndStaysInTheSettings) {
    open(eng::Language::English, eng::PlatformKind::Android);
    // The key is held for three frames on purpose: if the press that closes the dialog also
    // reached the menu below, the settings would be gone by the end of them.
    run("set Player.gold 500\ntap MenuBar/MenuBtnSetting\ntap MSetting/Reset\n"
        "key Escape down\nframes 3\nkey Escape up\nframes 2\n"
        "expect nodialog\nexpect exists MSetting\nexpect MainMgr.selectedMenu == setting\nexpect Player.gold == 500\n"
        "key Escape down\nframes 1\nkey Escape up\nframes 1\nexpect missing MSetting\n");
}

TEST_F(FlowsTest, AResetDuringTheOfferStartsTheNewGameAlive) {
    open();
    // The reset comes while the player lies dead and the offer is open, so everything about the
    // death must go with it: the offer, its flag, the hidden player and the halted play. The
    // stored death mark is checked as well, since it would outlast the running game.
    run(std::string(kDie) +
        "ticks 117\nexpect exists Continue\ntap MenuBar/MenuBtnSetting\ntap MSetting/Reset\n"
        "dialog yes\nframes 2\nexpect missing Continue\nexpect MainMgr.isContinue == 0\n"
        "expect MainMgr.selectedMenu == main\nexpect missing MSetting\nexpect Player.isDead == 0\n"
        "expect Player.hp == 10\nexpect visible:Player == 1\nexpect store:is_deadProcess == 0\n"
        "expect MainMgr.isActive == 1\n");
}

TEST_F(FlowsTest, HiddenButtonWantsAHundredTapsInOneOpening) {
    open();
    // One tap short of the goal. The string is used in two openings of the settings, so 198 taps
    // pass without effect, which shows that the count starts again each time.
    std::string taps99;
    for (int i = 0; i < 99; ++i) taps99 += "tap MSetting/Ura\n";
    run("tap MenuBar/MenuBtnSetting\nsounds clear\n" + taps99);
    EXPECT_EQ(hub().flag[52], 0);
    // Leaving with Escape and coming back sets the count to 0. Only the hundredth tap of the
    // second opening sets the flag, and one more tap plays the sound again. The flag reaches the
    // store later, with a save and not with the tap itself.
    run("expect nosound se_refresh\nkey Escape down\nframes 1\nkey Escape up\ntap MenuBar/MenuBtnSetting\n"
        "expect MSetting/Ura:btnMSettingUra.click_cnt == 0\n" +
        taps99 +
        "expect MainMgr.flag[52] == 0\n"
        "tap MSetting/Ura\nexpect MainMgr.flag[52] == 1\nexpect sound se_refresh 14\n"
        // Kept with the next save of the game data.
        "expect store:flag_52 != 1\nsounds clear\ntap MSetting/Ura\nexpect sound se_refresh 14\n"
        "tap MenuBar/MenuBtnMain\nkey Space down\nframes 1\nkey Space up\nframes 2\nexpect store:flag_52 == 1\n");
}

TEST_F(FlowsTest, OutsideLinksOpenOnlyWebPagesAndSayWhenTheyCannot) {
    // The address is a static that outlives the app and is shared by the tests; another one
    // expects it to be empty, so the old value is put back at the end.
    const std::string keep = game::Tool::policy_url;
    const std::string cannot = "The page could not be opened:\n";
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://taptower.example.org/privacy", true},
        {"http://taptower.example.org/p", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://taptower.example.org/p", false},
        {" https://taptower.example.org/p", false},
        {"httpsx://taptower.example.org", false},
    };
    open();
    run("tap MenuBar/MenuBtnSetting\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        game::Tool::policy_url = c.url;
        // The log of opened addresses grows over the rounds, so each round compares its length
        // with the one before its tap.
        const size_t before = engine().device().openedUrls().size();
        run("tap MSetting/Website\n");
        const auto& opened = engine().device().openedUrls();
        // Must stop the test when it fails: on an empty log the call to back() below would be
        // undefined.
        ASSERT_EQ(opened.size(), before + (c.opened ? 1 : 0));
        if (c.opened) {
            EXPECT_EQ(opened.back(), c.url);
            EXPECT_FALSE(engine().dialogs().isOpen());
        } else {
            // The dialog names the refused address in full, and has to be closed before the next
            // round can tap the link again.
            EXPECT_EQ(dialogText(), cannot + c.url);
            run("dialog close\nframes 1\n");
        }
    }
    game::Tool::policy_url = keep;
}

TEST_F(FlowsTest, WithoutPagesTheLinksSayWhatThereIs) {
    struct Case {
        eng::Language lang;
        const char* privacy;
        const char* games;
    } cases[] = {
        {eng::Language::English,
         "Privacy: this game collects nothing. There is no account and no tracking, and nothing is sent anywhere. "
         "Your progress is saved only on this device.",
         "There is no page of other games yet."},
        {eng::Language::Japanese,
         "プライバシー：このゲームは何も集めません。アカウントも追跡もなく、どこにも何も送りません。"
         "進行データはこの端末の中だけに保存されます。",
         "ほかのゲームのページはまだありません。"},
    };
    // The texts below appear only when no address is set, so the test first makes sure that is the
    // case.
    ASSERT_EQ(game::Tool::policy_url, "");
    ASSERT_EQ(game::Tool::author_url_android, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        open(c.lang);
        run("tap MenuBar/MenuBtnSetting\ntap MSetting/Website\n");
        EXPECT_EQ(dialogText(), c.privacy);
        run("dialog close\nframes 1\ntap MSetting/Othergame\n");
        EXPECT_EQ(dialogText(), c.games);
        // A link without an address must not hand the device an empty one to open.
        EXPECT_TRUE(engine().device().openedUrls().empty());
    }
}

TEST_F(FlowsTest, OtherGamesOpensThePlatformsStore) {
    // Both statics are kept and put back at the end, as tests that run later read them.
    const std::string keepAndroid = game::Tool::author_url_android, keepIos = game::Tool::author_url_ios;
    game::Tool::author_url_android = "https://games.example.org/android";
    game::Tool::author_url_ios = "https://games.example.org/ios";
    // Each case takes its address from the static just set. A platform that is neither Android nor
    // IOS uses the Android page.
    const std::pair<eng::PlatformKind, std::string> cases[] = {
        {eng::PlatformKind::Android, game::Tool::author_url_android},
        {eng::PlatformKind::IOS, game::Tool::author_url_ios},
        {eng::PlatformKind::Other, game::Tool::author_url_android},
    };
    for (const auto& [platform, url] : cases) {
        SCOPED_TRACE(url);
        open(eng::Language::English, platform);
        run("tap MenuBar/MenuBtnSetting\ntap MSetting/Othergame\n");
        // Each round has a new app and so an empty log; one entry means that the tap opened the
        // page once.
        ASSERT_EQ(engine().device().openedUrls().size(), 1u);
        EXPECT_EQ(engine().device().openedUrls()[0], url);
    }
    game::Tool::author_url_android = keepAndroid;
    game::Tool::author_url_ios = keepIos;
}

TEST_F(FlowsTest, OptionButtonsShowWhichValueIsSet) {
    open();
    run("tap MenuBar/MenuBtnSetting\nframes 1\n");
    // The two buttons mirror each other: the one whose value is set is lit, the other dim. Fading
    // is off here, so Off is lit.
    EXPECT_EQ(image("MSetting/FadeOn"), "Sprites/SettingOnDim");
    EXPECT_EQ(image("MSetting/FadeOff"), "Sprites/SettingOffLit");
    hub().isMoveFade = true;  // changed from elsewhere: both follow within a frame
    run("frames 1\n");
    EXPECT_EQ(image("MSetting/FadeOn"), "Sprites/SettingOnLit");
    EXPECT_EQ(image("MSetting/FadeOff"), "Sprites/SettingOffDim");
    // Here the change comes from a tap on the button itself, and the pair must follow in the same
    // way.
    run("tap MSetting/FlashOn\nframes 1\n");
    EXPECT_EQ(image("MSetting/FlashOn"), "Sprites/SettingOnLit");
    EXPECT_EQ(image("MSetting/FlashOff"), "Sprites/SettingOffDim");
}

TEST_F(FlowsTest, SettingsAndTheOfferAreWordedInTheDisplayLanguage) {
    // In Japanese several rows share one picture, for example SettingCapJ for three captions, and
    // the label drawn on it tells them apart. The English pictures contain their words, so there
    // the label exists but is empty.
    struct Case {
        const char* path;
        const char* english;  // picture
        const char* japanese;
        const char* caption;  // drawn on the Japanese picture
    } cases[] = {
        {"MSetting/CapSound", "Sprites/SettingCapSound", "Sprites/SettingCapJ", "音量"},
        {"MSetting/CapFade", "Sprites/SettingCapFade", "Sprites/SettingCapJ", "フェード"},
        {"MSetting/CapFlash", "Sprites/SettingCapFlash", "Sprites/SettingCapJ", "フラッシュ"},
        {"MSetting/FadeOn", "Sprites/SettingOnDim", "Sprites/SettingOptionDimJ", "オン"},
        {"MSetting/FadeOff", "Sprites/SettingOffLit", "Sprites/SettingOptionLitJ", "オフ"},
        {"MSetting/FlashOn", "Sprites/SettingOnDim", "Sprites/SettingOptionDimJ", "オン"},
        {"MSetting/FlashOff", "Sprites/SettingOffLit", "Sprites/SettingOptionLitJ", "オフ"},
        {"MSetting/Reset", "Sprites/SettingReset", "Sprites/SettingResetJ", "データリセット"},
        {"MSetting/Website", "Sprites/SettingPolicy", "Sprites/SettingLinkJ", "プライバシー"},
        {"MSetting/Othergame", "Sprites/SettingOtherGames", "Sprites/SettingLinkJ", "ほかのゲーム"},
        {"Continue/Ask", "Sprites/ContinueAsk", "Sprites/ContinueAskJ", "コンティニュー？"},
    };
    for (bool ja : {false, true}) {
        SCOPED_TRACE(ja ? "ja" : "en");
        open(ja ? eng::Language::Japanese : eng::Language::English);
        run("tap MenuBar/MenuBtnSetting\nframes 1\n");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            // The offer needs a dead player and the main menu, which closes the settings. Its row
            // therefore stands last in the table, after the rows that read the settings.
            if (std::string(c.path).rfind("Continue/", 0) == 0)
                run("tap MenuBar/MenuBtnMain\n" + std::string(kDie) + "ticks 117\n");
            EXPECT_EQ(image(c.path), ja ? c.japanese : c.english);
            eng::Object* caption = engine().world().findPath(std::string(c.path) + "/Caption");
            ASSERT_TRUE(caption && caption->label);
            EXPECT_EQ(caption->label->text, ja ? c.caption : "");
        }
        // The Japanese option buttons follow the value as the English ones do.
        if (ja) {
            // The last row left the settings, so they are opened again to see the changed value.
            hub().isMoveFade = true;
            run("tap MenuBar/MenuBtnSetting\nframes 1\n");
            EXPECT_EQ(image("MSetting/FadeOn"), "Sprites/SettingOptionLitJ");
            EXPECT_EQ(image("MSetting/FadeOff"), "Sprites/SettingOptionDimJ");
        }
    }
}

// Run with and without a banner: the strip at the bottom must be reserved when there is one, and
// the view must use the full height when there is none.
TEST_F(FlowsTest, TheBannerKeepsClearOfTheMenuBarAndTheStage) {
    for (const char* ads : {"scripted", "none"}) {
        SCOPED_TRACE(ads);
        const bool banner = std::string(ads) == "scripted";
        open(eng::Language::English, eng::PlatformKind::Other, ads);
        const eng::View& view = engine().view();
        EXPECT_EQ(view.reserveBottom, banner ? eng::kBannerHeight : 0.0f);
        const float stripTop = view.areaH();
        // The banner height is in canvas units and the strip in screen pixels, hence the scale.
        EXPECT_NEAR(stripTop, banner ? view.screenH - eng::kBannerHeight * view.canvasScale() : view.screenH, 0.01);
        // The bottom of the view, where the stage ends, and every menu button sit above it.
        EXPECT_NEAR(view.worldToScreen({0, view.center.y - view.halfSize, 0}).y, stripTop, 0.01);
        for (const char* b : {"MenuBtnMain", "MenuBtnItem", "MenuBtnShop", "MenuBtnSetting", "MenuBtnRefresh"}) {
            eng::Object* o = engine().world().findPath(std::string("MenuBar/") + b);
            ASSERT_NE(o, nullptr);
            // Screen y grows downwards, so the lower edge is the centre plus half the hit area's
            // height, turned from world units into pixels. It must be smaller than the top of the
            // strip.
            const float bottom = view.worldToScreen(o->worldPosition()).y + o->hit->h / 2 * view.pixelsPerUnit();
            EXPECT_LT(bottom, stripTop) << b;
        }
        run("tap MenuBar/MenuBtnShop\nexpect MainMgr.selectedMenu == shop\n");
        // Taps on the strip reach nothing of the game.
        EXPECT_EQ(eng::hitAt(engine().world(), view, {view.screenW * 0.5f, view.screenH - 2.0f}), nullptr);
        // Screen and world, screen and canvas still map back and forth.
        const eng::Vec3 w{1.5f, -6.75f, 0};
        // The reserved strip shifts the view, so both directions must take it into account. If
        // only one did, the point would come back moved and taps would miss what is drawn.
        const eng::Vec3 back = view.screenToWorld(view.worldToScreen(w));
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
        const eng::Vec2 c = view.screenToCanvas(view.canvasToScreen({-100, 250, 0}));
        EXPECT_NEAR(c.x, -100, 1e-3);
        EXPECT_NEAR(c.y, 250, 1e-3);
    }
}

}  // namespace

namespace {

TEST_F(FlowsTest, SettingsRemindOfTheKeysAndWhereTheSaveLivesInTheDisplayLanguage) {
    // Each language is paired with a piece of its help text, enough to show that the right wording
    // was chosen without fixing the whole text.
    for (auto [lang, words] : {std::pair{eng::Language::English, "reloads the current stage"},
                               std::pair{eng::Language::Japanese, "今のステージを読み込み直す"}}) {
        SCOPED_TRACE(words);
        open(lang);
        run("tap MenuBar/MenuBtnSetting\n");
        eng::Object* help = engine().world().findPath("MSetting/Help/HelpText", true);
        ASSERT_TRUE(help && help->label);
        const std::string& text = help->label->text;
        EXPECT_NE(text.find(words), std::string::npos) << text;
        EXPECT_NE(text.find("F11"), std::string::npos) << text;
        // The store lies in a temporary directory that no fixed text could name, so finding its
        // path here shows that the help is filled in while the game runs. The ending .bak1 means
        // that the first backup is named, not just the store itself.
        EXPECT_NE(text.find((dir_.path() / "store.db").string() + ".bak1"), std::string::npos) << text;
    }
}

}  // namespace
