#include "platform/app/Driver.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/App.h"
#include "platform/app/ScriptText.h"
#include "platform/content/Registry.h"

namespace fs = std::filesystem;

namespace {

struct DrvRec {
    int hp = 3;
    std::string tag = "a";
    static void describe(eng::Describe<DrvRec>& d) { d.field("hp", &DrvRec::hp).field("tag", &DrvRec::tag); }
};

class DrvProbe : public eng::Behaviour {
public:
    int count = 0;
    int64_t big = 0;
    float speed = 0;
    bool flag = false;
    std::string name;
    std::vector<int> list;
    DrvRec rec;
    std::array<DrvRec, 2> recs;
    eng::ObjRef text;
    int updates = 0;
    int fixed = 0;
    int64_t wallSeen = 0;
    bool space = false;
    bool held = false;

    static void describe(eng::Describe<DrvProbe>& d) {
        d.field("count", &DrvProbe::count).field("big", &DrvProbe::big).field("speed", &DrvProbe::speed);
        d.field("flag", &DrvProbe::flag).field("name", &DrvProbe::name).field("list", &DrvProbe::list);
        d.field("rec", &DrvProbe::rec).field("recs", &DrvProbe::recs).field("text", &DrvProbe::text);
        d.field("updates", &DrvProbe::updates).field("fixed", &DrvProbe::fixed);
        d.field("wallSeen", &DrvProbe::wallSeen).field("space", &DrvProbe::space).field("held", &DrvProbe::held);
    }
    void update() override {
        ++updates;
        wallSeen = eng::engine().clock().wallTicks();
        space = eng::engine().input().keyHeld(eng::Key::Space);
        held = eng::engine().input().pointerHeld();
    }
    void fixedUpdate() override { ++fixed; }
};
TT_BEHAVIOUR(DrvProbe);

class DrvButton : public eng::Behaviour {
public:
    int taps = 0;
    static void describe(eng::Describe<DrvButton>& d) { d.field("taps", &DrvButton::taps); }
    void onTap() override {
        ++taps;
        eng::engine().audio().logPlay("se_tap", 11);
    }
};
TT_BEHAVIOUR(DrvButton);

class DrvAsk : public eng::Behaviour {
public:
    int answer = 0;
    static void describe(eng::Describe<DrvAsk>& d) { d.field("answer", &DrvAsk::answer); }
    void onTap() override {
        eng::engine().dialogs().showTwoButton(this, "Leave", "Leave the tower?", [this](bool yes) { answer = yes ? 1 : 2; });
    }
};
TT_BEHAVIOUR(DrvAsk);

// Uses the rewarded video the way the game does: a new handle after every close.
class DrvAdUser : public eng::Behaviour {
public:
    std::string events;
    bool want = false;
    int handle = 0;
    static void describe(eng::Describe<DrvAdUser>& d) { d.field("events", &DrvAdUser::events).field("want", &DrvAdUser::want); }
    void start() override { request(); }
    void update() override {
        if (!want) return;
        want = false;
        auto& ads = eng::engine().ads();
        if (ads.isRewardedLoaded(handle))
            ads.showRewarded(handle);
        else
            events += "notloaded,";
    }
    void request() {
        eng::RewardedEvents ev;
        ev.loaded = [this] { events += "loaded,"; };
        ev.opening = [this] { events += "opening,"; };
        ev.failedToShow = [this] { events += "failed,"; };
        ev.earned = [this] { events += "earned,"; };
        ev.closed = [this] {
            events += "closed,";
            request();
        };
        auto& ads = eng::engine().ads();
        handle = ads.createRewarded(this, "unit", ev);
        ads.loadRewarded(handle);
    }
};
TT_BEHAVIOUR(DrvAdUser);

const char* kScene = R"({
  "canvas": { "width": 360, "height": 640 },
  "objects": [
    { "name": "Root", "pos": [10, 0, 0],
      "behaviours": [ { "class": "DrvProbe", "count": 4, "big": 9007199254740993, "speed": 0.1, "flag": true,
                        "name": "probe", "list": [1, 2, 3], "text": "Canvas/Title",
                        "recs": [ { "hp": 1, "tag": "x" }, { "hp": 2, "tag": "b" } ] } ],
      "children": [
        { "name": "Sub.Dot", "pos": [1, 2, 3], "scale": [2, 3], "sprite": { "image": "Sprites/Dot", "color": [1, 1, 1, 0.5] } },
        { "name": "Hidden", "active": false, "sprite": { "image": "" },
          "behaviours": [ { "class": "DrvProbe", "count": 9 } ] }
      ] },
    { "name": "Ads", "behaviours": [ { "class": "DrvAdUser" } ] },
    { "name": "Canvas", "canvas": true, "children": [
        { "name": "Title", "pos": [0, 280, 0], "label": { "text": "Hello" } },
        { "name": "Back", "hit": { "w": 100, "h": 100 }, "sprite": { "image": "", "order": 0 },
          "behaviours": [ { "class": "DrvButton" } ] },
        { "name": "Front", "pos": [20, 0, 0], "hit": { "w": 100, "h": 100 }, "sprite": { "image": "", "order": 5 },
          "behaviours": [ { "class": "DrvButton" } ] },
        { "name": "Ask", "pos": [0, 200, 0], "hit": { "w": 60, "h": 40 }, "behaviours": [ { "class": "DrvAsk" } ] },
        { "name": "Off", "active": false, "pos": [0, -200, 0], "hit": { "w": 60, "h": 40 } }
    ] }
  ]
})";

// A class-wide table: one instance, no object carries it.
class DrvTable {
public:
    std::array<std::string, 3> names{"a", "b", "c"};
    int64_t total = 0;
    static DrvTable* instance() {
        static DrvTable t;
        return &t;
    }
    static void describe(eng::Describe<DrvTable>& d) {
        d.field("names", &DrvTable::names).field("total", &DrvTable::total).constant("limit", int64_t{99});
    }
};
TT_TABLE(DrvTable);

struct Result {
    int code = -1;
    int passed = 0, failed = 0, errors = 0;
    std::string out, err;
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tt-driver-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "content" / "Scenes");
        std::ofstream(dir_ / "content" / "Scenes" / "T.json") << kScene;
        eng::AppOptions o;
        o.engine.contentDir = (dir_ / "content").string();
        o.engine.storePath = (dir_ / "store.db").string();
        o.engine.cacheDir = (dir_ / "cache").string();
        o.engine.headless = true;
        o.engine.language = eng::Language::English;
        o.engine.seed = 1;
        o.engine.ads = "scripted";
        app_ = std::make_unique<eng::App>(o);
    }
    void TearDown() override {
        app_.reset();
        fs::remove_all(dir_);
    }

    Result run(const std::string& script, const std::string& screenshot = "") {
        eng::Driver d(*app_);
        Result r;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        r.code = d.runText(script, "t.tt", screenshot);
        r.err = testing::internal::GetCapturedStderr();
        r.out = testing::internal::GetCapturedStdout();
        r.passed = d.passed();
        r.failed = d.failed();
        r.errors = d.lineErrors();
        return r;
    }

    template <class T>
    T* at(const std::string& path) {
        eng::Object* o = app_->engine().world().findPath(path, true);
        return o ? o->get<T>() : nullptr;
    }

    fs::path dir_;
    std::unique_ptr<eng::App> app_;
};

TEST(ScriptWords, QuotesEscapesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"  frames   3  ", {"frames", "3"}},
        {"# a comment", {}},
        {"frames 1 # why", {"frames", "1"}},
        {"set A.b \"I am Mimi.\"", {"set", "A.b", "I am Mimi."}},
        {R"(set A.b "say \"hi\" \\ ok")", {"set", "A.b", R"(say "hi" \ ok)"}},
        {R"(expect label:X == "two\nlines")", {"expect", "label:X", "==", "two\nlines"}},
        {"set A.b \"\"", {"set", "A.b", ""}},
        {"set label:\"Canvas/My Box\" \"#1\"", {"set", "label:Canvas/My Box", "#1"}},
        {"print a#b", {"print", "a#b"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> w;
        std::string err;
        EXPECT_TRUE(eng::splitScriptWords(c.line, w, err)) << c.line;
        EXPECT_EQ(w, c.words) << c.line;
    }
    std::vector<std::string> w;
    std::string err;
    EXPECT_FALSE(eng::splitScriptWords("set A.b \"open", w, err));
    EXPECT_NE(err.find("column 9"), std::string::npos) << err;
}

TEST(ScriptCompare, NumbersAsNumbersElseText) {
    struct Case {
        const char *lhs, *op, *rhs;
        bool want;
    } cases[] = {
        {"4", "<", "10", true},  // as text "4" > "10"
        {"9007199254740993", "!=", "9007199254740992", true},  // equal as doubles
        {"9223372036854775807", "==", "9223372036854775807", true},
        {"-9223372036854775808", "<", "9223372036854775807", true},
        {"1.0", "==", "1", true},
        {"1e3", "==", "1000", true},
        {"0.1", ">=", "0.1", true},
        {"2.5", ">", "2.49", true},
        {"abc", "<", "abd", true},
        {"10", "==", "1e1x", false},  // not a number: text
        {"inf", "==", "inf", true},   // text, not numbers
        {"", "==", "", true},
        {"5", "!=", "5", false},
        {"5", "<=", "4", false},
    };
    for (auto& c : cases) {
        bool got = !c.want;
        ASSERT_TRUE(eng::compareScriptValues(c.lhs, c.op, c.rhs, got)) << c.lhs << c.op << c.rhs;
        EXPECT_EQ(got, c.want) << c.lhs << " " << c.op << " " << c.rhs;
    }
    bool got;
    EXPECT_FALSE(eng::compareScriptValues("1", "=", "1", got));
}

TEST_F(DriverTest, EveryRefFormReads) {
    struct Case {
        const char* ref;
        const char* text;
    } cases[] = {
        {"DrvProbe.count", "4"},
        {"DrvProbe.big", "9007199254740993"},
        {"DrvProbe.speed", "0.1"},
        {"DrvProbe.flag", "1"},
        {"DrvProbe.name", "probe"},
        {"DrvProbe.list", "[1,2,3]"},
        {"DrvProbe.list[2]", "3"},
        {"DrvProbe.rec.hp", "3"},
        {"DrvProbe.recs[1].tag", "b"},
        {"DrvProbe.text", "Canvas/Title"},
        {"Root/Hidden:DrvProbe.count", "9"},
        {"Canvas/Front:DrvButton.taps", "0"},
        {"store:absent", ""},
        {"label:Canvas/Title", "Hello"},
        {"label:DrvProbe.text", "Hello"},
        {"visible:Root/Sub.Dot", "1"},
        {"visible:Root/Hidden", "0"},
        {"visible:Canvas/Title", "0"},
        {"visible:Nowhere", "0"},
        {"pos:Root/Sub.Dot.x", "11"},
        {"pos:Root/Sub.Dot.y", "2"},
        {"pos:Root/Sub.Dot.z", "3"},
        {"scale:Root/Sub.Dot.x", "2"},
        {"scale:Root/Sub.Dot.y", "3"},
        {"alpha:Root/Sub.Dot", "0.5"},
        {"image:Root/Sub.Dot", "Sprites/Dot"},
        {"image:Root/Hidden", ""},
        {"image:Canvas/Title", ""},  // no sprite at all
        {"Root/Sub.Dot:sprite.color[3]", "0.5"},
        {"Canvas/Title:label.align", "left"},
        {"scene", "T"},
        {"volume", "1"},
    };
    std::string script = "scene T\n";
    std::string want;
    for (auto& c : cases) {
        script += std::string("print ") + c.ref + "\n";
        want += std::string(c.ref) + " = " + c.text + "\n";
    }
    Result r = run(script);
    EXPECT_EQ(r.out, want + "0 passed, 0 failed\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);

    // Refs that name nothing are line errors for print and failures for expect.
    r = run("print Nope.x\nprint DrvProbe.nofield\nprint DrvProbe.list[3]\nprint Root/Nope:DrvProbe.count\n"
            "print label:Nowhere\nprint label:Root\nprint pos:Root/Sub.Dot.w\nexpect DrvButton.taps == 0\n");
    EXPECT_EQ(r.errors, 7) << r.err;
    EXPECT_NE(r.err.find("t.tt:1: print Nope.x: no behaviour class Nope"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:3: print DrvProbe.list[3]: DrvProbe.list has 3 entries, no [3]"), std::string::npos) << r.err;
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.code, 1);
}

TEST_F(DriverTest, SetWritesAndExpectCompares) {
    Result r = run(R"(scene T
set DrvProbe.count 7
set DrvProbe.flag false
set DrvProbe.big 9223372036854775807
set DrvProbe.list[0] 5
set DrvProbe.rec.hp 8
set DrvProbe.recs[0].tag "new tag"
set DrvProbe.name "say \"hi\""
set Root/Hidden:DrvProbe.count 1
set store:k 42
set store:t "some text"
set label:Canvas/Title Bye
set visible:Root/Sub.Dot 0
set pos:Root/Sub.Dot.x 0
set scale:Root/Sub.Dot.y 0.25
set alpha:Root/Sub.Dot 1
set image:Root/Hidden Sprites/Other
set Canvas/Title:label.size 20
set volume 0.25
set DrvProbe.list "[9, 8]"
expect DrvProbe.count == 7
expect DrvProbe.flag == 0
expect DrvProbe.flag == false
expect DrvProbe.big == 9223372036854775807
expect DrvProbe.rec.hp > 7
expect DrvProbe.recs[0].tag == "new tag"
expect DrvProbe.name == "say \"hi\""
expect Root/Hidden:DrvProbe.count == 1
expect store:k == 42
expect store:t == "some text"
expect label:Canvas/Title == Bye
expect visible:Root/Sub.Dot == 0
expect pos:Root/Sub.Dot.x == 0
expect scale:Root/Sub.Dot.y == 0.25
expect alpha:Root/Sub.Dot == 1
expect image:Root/Hidden == Sprites/Other
expect Canvas/Title:label.size == 20
expect volume == 0.25
expect DrvProbe.list == [9,8]
expect DrvProbe.speed == 0.1
expect DrvProbe.count < 10
expect DrvProbe.name != probe
expect store:absent == ""
)");
    EXPECT_EQ(r.failed, 0) << r.out;
    EXPECT_EQ(r.passed, 23) << r.out;
    EXPECT_EQ(r.errors, 0) << r.err;
    EXPECT_EQ(r.code, 0);
    auto* probe = at<DrvProbe>("Root");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->list, (std::vector<int>{9, 8}));
    EXPECT_EQ(probe->big, INT64_MAX);
    EXPECT_FLOAT_EQ(app_->engine().world().findPath("Root/Sub.Dot")->position.x, -10);
    EXPECT_EQ(app_->engine().store().getInt("k", 0), 42);

    // Values that do not fit, and forms that cannot be written.
    r = run("scene T\nset DrvProbe.count many\nset DrvProbe.flag 2\nset scene T\nset DrvProbe.list[5] 1\nset DrvProbe.count\n"
            "set DrvProbe.count 99999999999\nset DrvProbe.list[0] 2147483648\nset DrvProbe.speed 1e39\n"
            "set DrvProbe.list \"[[[[1]]]]\"\nset DrvProbe.list \"[1e400]\"\nset alpha:Root/Sub.Dot 1e39\n"
            "set visible:Canvas/Title 1\nset Root:sprite.image x\nset DrvProbe.count \" 5\"\n"
            "expect DrvProbe.count == 4\nexpect DrvProbe.list == [1,2,3]\nexpect DrvProbe.speed == 0.1\n");
    EXPECT_EQ(r.errors, 14) << r.err;
    EXPECT_EQ(r.passed, 3) << r.out;  // nothing was written, wrapped or rounded
    EXPECT_NE(r.err.find("t.tt:2: set DrvProbe.count:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:6: usage: set REF VALUE"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:7: set DrvProbe.count: 99999999999 is outside -2147483648 to 2147483647"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("t.tt:11: set DrvProbe.list: the value is not JSON (the number 1e400 is too large"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("t.tt:13: set visible:Canvas/Title: Canvas/Title has no sprite"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:14: set Root:sprite.image: Root has no sprite"), std::string::npos) << r.err;
}

TEST_F(DriverTest, FailedExpectMessageAndExitCodes) {
    Result r = run("scene T\n# comment\nexpect DrvProbe.count == 5\nexpect label:Canvas/Title != Hello\n"
                   "expect DrvProbe.name == \"\"\nexpect Nope.x == 1\nexpect DrvProbe.count == 4\n");
    EXPECT_EQ(r.out,
              "FAIL line 3: DrvProbe.count is 4, expected == 5\n"
              "FAIL line 4: label:Canvas/Title is Hello, expected != Hello\n"
              "FAIL line 5: DrvProbe.name is probe, expected == \"\"\n"
              "FAIL line 6: Nope.x is unreadable (no behaviour class Nope), expected == 1\n"
              "1 passed, 4 failed\n");
    EXPECT_EQ(r.code, 1);

    // A line that cannot run fails the run but the script goes on.
    r = run("scene T\nfly away\nexpect DrvProbe.count == 4\nframes x\nscene Nowhere\n");
    EXPECT_EQ(r.out, "1 passed, 0 failed\n");
    EXPECT_EQ(r.errors, 3);
    EXPECT_NE(r.err.find("t.tt:2: unknown command fly"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:5: there is no scene Nowhere"), std::string::npos) << r.err;
    EXPECT_EQ(r.code, 1);

    r = run("scene T\nexpect DrvProbe.count == 4\n");
    EXPECT_EQ(r.code, 0);

    eng::Driver d(*app_);
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.runFile((dir_ / "missing.tt").string()), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
}

TEST_F(DriverTest, FramesTicksSecondsAndClock) {
    Result r = run("scene T\nframes 3\n");
    auto* probe = at<DrvProbe>("Root");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->updates, 3);
    int fixed = probe->fixed;
    uint64_t ticks = app_->engine().clock().fixedTicks();
    run("ticks 7\n");
    EXPECT_EQ(app_->engine().clock().fixedTicks(), ticks + 7);
    EXPECT_EQ(probe->fixed, fixed + 7);
    int updates = probe->updates;
    run("frametime 0.1\nseconds 1\n");
    EXPECT_EQ(probe->updates, updates + 10);
    EXPECT_EQ(probe->fixed, fixed + 7 + 50);
    updates = probe->updates;
    run("seconds 0.5\n");  // back to 1/60 a frame in a new run
    EXPECT_EQ(probe->updates, updates + 30);

    // The frame right after `clock =T` reads T; +S is exact in ticks, however large.
    r = run("clock =6000000000000000001\nframes 1\nexpect DrvProbe.wallSeen == 6000000000000000001\n"
            "clock =1000\nclock +2.5\nframes 1\nexpect DrvProbe.wallSeen == 25001000\n"
            "clock =0\nclock +31536000000\nframes 1\nexpect DrvProbe.wallSeen == 315360000000000000\n"
            "clock 5\nframetime 0\n");
    EXPECT_EQ(r.passed, 3) << r.out;
    EXPECT_EQ(r.failed, 0) << r.out;
    EXPECT_EQ(r.errors, 2) << r.err;
}

TEST_F(DriverTest, TapReachesTopmostHitArea) {
    // Back's centre lies under Front, which is drawn above it: a finger there taps Front.
    Result r = run("scene T\nframes 1\ntap Canvas/Back\nexpect Canvas/Front:DrvButton.taps == 1\n"
                   "expect Canvas/Back:DrvButton.taps == 0\nexpect sound se_tap\nexpect sound se_tap 11\n"
                   "expect sound se_tap 3\nexpect nosound se_other\nexpect nosound se_tap\n"
                   "sounds clear\nexpect nosound se_tap\n"
                   "tap Canvas/Off\ntap Canvas/Title\ntap Canvas/Nothing\n");
    EXPECT_EQ(r.passed, 6) << r.out;
    EXPECT_EQ(r.failed, 2) << r.out;
    EXPECT_NE(r.out.find("FAIL line 8: sound se_tap on channel 3 was not played (played: se_tap/11), expected sound"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("FAIL line 10: sound se_tap was played, expected nosound"), std::string::npos) << r.out;
    EXPECT_EQ(r.errors, 3) << r.err;
    EXPECT_NE(r.err.find("t.tt:13: tap: no active object with a hit area at Canvas/Off"), std::string::npos) << r.err;

    // hold presses (a tap) and keeps the pointer down until release.
    r = run("hold Canvas/Front\nframes 2\nexpect DrvProbe.held == 1\nexpect Canvas/Front:DrvButton.taps == 2\n"
            "release\nframes 1\nexpect DrvProbe.held == 0\n"
            "key Space down\nframes 1\nexpect DrvProbe.space == 1\nkey Space up\nframes 1\nexpect DrvProbe.space == 0\n"
            "key Escape down\nkey Return up\nkey RightShift down\nkey Shift down\nkey Space sideways\n");
    EXPECT_EQ(r.failed, 0) << r.out;
    EXPECT_EQ(r.passed, 5) << r.out;
    EXPECT_EQ(r.errors, 2) << r.err;
}

TEST_F(DriverTest, DialogsExistsAndDump) {
    Result r = run(R"(scene T
frames 1
expect nodialog
tap Canvas/Ask
expect dialog "the tower"
expect dialog "Leave"
expect dialog "stay"
expect nodialog
dialog yes
frames 1
expect DrvAsk.answer == 1
expect nodialog
tap Canvas/Ask
dialog no
frames 1
expect DrvAsk.answer == 2
dialog close
expect exists Canvas/Title
expect missing Canvas/Off
expect missing Root/Hidden
expect exists Root/Hidden
)");
    EXPECT_EQ(r.passed, 9) << r.out;
    EXPECT_EQ(r.failed, 3) << r.out;
    EXPECT_NE(r.out.find("FAIL line 7: dialog is \"Leave\\nLeave the tower?\", expected dialog \"stay\""), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("FAIL line 21: Root/Hidden is missing, expected exists"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("t.tt:17: dialog close: no dialog is open"), std::string::npos) << r.err;

    r = run("dump\n");
    std::string json = r.out.substr(0, r.out.rfind("0 passed"));
    auto j = eng::Json::parse(json);
    EXPECT_EQ(j["Root"]["DrvProbe"]["count"], 4);
    EXPECT_EQ(j["Root"]["DrvProbe"]["recs"][1]["tag"], "b");
    EXPECT_EQ(j["Root/Hidden"]["DrvProbe"]["count"], 9);
    EXPECT_EQ(j["Canvas/Ask"]["DrvAsk"]["answer"], 2);
    // Parts are dumped with the same fields templates and REFs use, behaviours or not.
    EXPECT_EQ(j["Canvas/Title"]["label"]["text"], "Hello");
    EXPECT_FALSE(j["Canvas/Title"].contains("sprite"));
    EXPECT_EQ(j["Root/Sub.Dot"]["sprite"]["color"][3], 0.5);
}

TEST_F(DriverTest, ClassWideTablesAreReachedLikeFields) {
    Result r = run(R"(scene T
frames 1
expect DrvTable.names[1] == b
set DrvTable.names[2] "z z"
expect DrvTable.names[2] == "z z"
set DrvTable.total 12
expect DrvTable.total == 12
expect DrvTable.limit == 99
set DrvTable.limit 5
set Root:DrvTable.total 1
print DrvTable.nothing
)");
    EXPECT_EQ(r.passed, 4) << r.out;
    EXPECT_EQ(r.errors, 3) << r.err;
    EXPECT_NE(r.err.find("DrvTable.limit: limit is a constant"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("DrvTable is a class-wide table, not on an object"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("DrvTable has no field nothing"), std::string::npos) << r.err;
    EXPECT_EQ(DrvTable::instance()->names[2], "z z");

    r = run("dump\n");
    auto j = eng::Json::parse(r.out.substr(0, r.out.rfind("0 passed")));
    EXPECT_EQ(j["class-wide:"]["DrvTable"]["names"][2], "z z");
    EXPECT_EQ(j["class-wide:"]["DrvTable"]["total"], 12);
    EXPECT_EQ(j["class-wide:"]["DrvTable"]["limit"], 99);
    EXPECT_EQ(j["Root"]["DrvProbe"]["count"], 4);  // objects as before
}

TEST_F(DriverTest, AdLinesRestartAndScreenshot) {
    Result r = run(R"(ad reward
ad loaded on
scene T
frames 1
expect DrvAdUser.events == "loaded,"
set DrvAdUser.want 1
frames 1
ad reward
ad reward
ad close
ad close
expect DrvAdUser.events == "loaded,opening,earned,closed,loaded,"
set DrvAdUser.want 1
frames 1
ad fail
expect DrvAdUser.events == "loaded,opening,earned,closed,loaded,opening,failed,"
ad loaded off
set DrvAdUser.want 1
frames 1
expect DrvAdUser.events == "loaded,opening,earned,closed,loaded,opening,failed,notloaded,"
ad loaded on
expect DrvAdUser.events == "loaded,opening,earned,closed,loaded,opening,failed,notloaded,loaded,"
)");
    EXPECT_EQ(r.failed, 0) << r.out;
    EXPECT_EQ(r.passed, 5);
    EXPECT_EQ(r.errors, 3) << r.err;  // reward before anything shows, a second reward, a second close
    EXPECT_NE(r.err.find("t.tt:1: ad reward: nothing is being shown"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:9: ad reward"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:11: ad close"), std::string::npos) << r.err;

    // A restart forgets every scene but not the wall clock, the sounds heard or the ad network.
    std::string shot = (dir_ / "last.png").string();
    r = run(R"(scene T
ad loaded on
frames 1
tap Canvas/Front
set DrvProbe.count 99
clock =5000
restart
expect scene == ""
expect missing Root
print DrvProbe.count
expect sound se_tap
scene T
frames 1
expect DrvProbe.count == 4
expect DrvProbe.wallSeen == 5000
expect DrvAdUser.events == "loaded,"
)",
            shot);
    EXPECT_EQ(r.failed, 0) << r.out;
    EXPECT_EQ(r.passed, 6) << r.out;
    EXPECT_EQ(r.errors, 1) << r.err;  // nothing to print between restart and scene
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 0u);
}

TEST(DriverCli, ExitCodesOfTheProgram) {
    std::string dir = (fs::temp_directory_path() / "tt-driver-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    auto runScript = [&](const std::string& text, std::string* out) {
        std::string script = dir + "/s.tt";
        std::ofstream(script) << text;
        std::string cmd = std::string(TT_TAPTOWER_EXE) + " --script " + (text.empty() ? dir + "/none.tt" : script) +
                          " --store " + dir + "/store.db --seed 1 --lang en > " + dir + "/out.txt 2>/dev/null";
        int status = std::system(cmd.c_str());
        std::ifstream in(dir + "/out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        *out = ss.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(runScript("expect scene == \"\"\n", &out), 0);
    EXPECT_EQ(out, "1 passed, 0 failed\n");
    EXPECT_EQ(runScript("expect scene == Main\n", &out), 1);
    EXPECT_EQ(out, "FAIL line 1: scene is \"\", expected == Main\n0 passed, 1 failed\n");
    EXPECT_EQ(runScript("", &out), 2);
    fs::remove_all(dir);
}

}  // namespace
