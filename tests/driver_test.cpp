/*
 * Checks the script driver from its word splitter and value comparison up to the finished program.
 * Most tests write a small scene to a scratch folder, start a headless App on it and pass script
 * text to run(), which returns the exit code, the counters and the captured output. The behaviours
 * defined here are what the scripts act on: they keep readable fields and record taps, dialogs,
 * links and ad events. Each run() makes a new Driver on the same App, so the world, store and
 * clock carry over between runs of one test. The last tests start the game's executable as a child
 * process.
 */
#include "platform/app/Driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/app/ScriptText.h"
#include "platform/content/Registry.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct DrvRec {
    int hp = 3;
    std::string tag = "a";
    static void describe(eng::Describe<DrvRec>& d) { d.field("hp", &DrvRec::hp).field("tag", &DrvRec::tag); }
};

// Carries one field of each kind that a script can read or set (numbers, flag, text, list, record,
// array of records, object reference), together with counters and snapshots that show what a frame
// did.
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
    // The scene fills this with a path, and a script reads it back as one. In label:DrvProbe.text
    // the reference is followed, giving the label of the object it points to.
    eng::ObjRef text;
    int updates = 0;
    int fixed = 0;
    // The wall clock as seen from inside update(). Scripts compare this and not the clock itself,
    // because the clock has moved on by the time a frame is over.
    int64_t wallSeen = 0;
    bool space = false;
    bool held = false;

    // The names given here are the ones scripts, scenes and dumps use. A member left out could not
    // be reached: asking for DrvProbe.nofield is an error in the tests below.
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
    // Counts fixed ticks apart from frames, since one frame can run several ticks or none.
    void fixedUpdate() override { ++fixed; }
};
TT_BEHAVIOUR(DrvProbe);

class DrvButton : public eng::Behaviour {
public:
    int taps = 0;
    static void describe(eng::Describe<DrvButton>& d) { d.field("taps", &DrvButton::taps); }
    // Writes to the play log directly, with no clip, so `expect sound se_tap` has something to
    // find although the scratch content holds no sound files.
    void onTap() override {
        ++taps;
        eng::engine().audio().logPlay("se_tap", 11);
    }
};
TT_BEHAVIOUR(DrvButton);

// Opens a dialog when tapped and keeps the reply as a number: 0 for none yet, 1 for yes, 2 for no,
// 3 once the one-button form is closed.
class DrvAsk : public eng::Behaviour {
public:
    int answer = 0;
    bool one = false;    // a one-button dialog
    int backFrames = 0;  // frames the back key was seen held
    static void describe(eng::Describe<DrvAsk>& d) {
        d.field("answer", &DrvAsk::answer).field("one", &DrvAsk::one).field("backFrames", &DrvAsk::backFrames);
    }
    // The reply comes later through a callback, so the scripts run a frame between answering a
    // dialog and reading `answer`.
    void onTap() override {
        if (one)
            eng::engine().dialogs().showOneButton(this, "Note", "The tower waits.", [this] { answer = 3; });
        else
            eng::engine().dialogs().showTwoButton(this, "Leave", "Leave the tower?",
                                                  [this](bool yes) { answer = yes ? 1 : 2; });
    }
    // Counts frames and not presses: a key held for two frames adds 2. A press that was used up by
    // a dialog must add nothing.
    void update() override {
        if (eng::engine().input().keyHeld(eng::Key::Escape)) ++backFrames;
    }
};
TT_BEHAVIOUR(DrvAsk);

class DrvLink : public eng::Behaviour {
public:
    // A described field, so a script can point the same object at another address between two
    // taps.
    std::string url;
    static void describe(eng::Describe<DrvLink>& d) { d.field("url", &DrvLink::url); }
    void onTap() override { eng::engine().device().openUrl(url); }
};
TT_BEHAVIOUR(DrvLink);

// Uses the rewarded video the way the game does: a new handle after every close.
class DrvAdUser : public eng::Behaviour {
public:
    // The ad events in the order they arrived, each followed by a comma. One comparison then
    // checks both which events came and their order.
    std::string events;
    // A request from the script for one showing. The next update() clears it before acting, so
    // setting it once leads to one attempt only.
    bool want = false;
    int handle = 0;
    static void describe(eng::Describe<DrvAdUser>& d) {
        d.field("events", &DrvAdUser::events).field("want", &DrvAdUser::want);
    }
    void start() override { request(); }
    void update() override {
        if (!want) return;
        want = false;
        auto& ads = eng::engine().ads();
        // Asks before showing, and records "notloaded," if no video is ready, so a script can tell
        // a refused attempt from one that was not made.
        if (ads.isRewardedLoaded(handle))
            ads.showRewarded(handle);
        else
            events += "notloaded,";
    }
    // Builds the handlers, takes a new handle and starts loading it. Closing a video comes back
    // here, which is why "closed," is followed by another "loaded," in the expected texts. A
    // failed showing only adds its word and requests nothing.
    void request() {
        eng::RewardedEvents ev;
        ev.loaded = [this] { events += "loaded,"; };
        ev.opening = [this] { events += "opening,"; };
        ev.failedToShow = [this] { events += "failed,"; };
        ev.earned = [this] { events += "earned,"; };
        // The word is added before the new request, so a load that completes at once is still
        // recorded after "closed,".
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

// The values are picked to catch mistakes. "big" is 2^53 + 1, which a double cannot hold, and
// "Sub.Dot" has a dot in its name, which must not be taken for a field separator. Root/Hidden is
// inactive and carries a second DrvProbe. Front reaches from x = -30 to 70 and so covers Back's
// centre at 0, with the higher sprite order.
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
        { "name": "Off", "active": false, "pos": [0, -200, 0], "hit": { "w": 60, "h": 40 } },
        { "name": "Link", "pos": [0, -100, 0], "hit": { "w": 60, "h": 40 }, "label": { "text": "Visit" },
          "behaviours": [ { "class": "DrvLink", "url": "https://example.com/a" } ] }
    ] }
  ]
})";

// A class-wide table: one instance, no object carries it.
class DrvTable {
public:
    std::array<std::string, 3> names{"a", "b", "c"};
    int64_t total = 0;
    // One object for the whole process. Unlike the scene it is not rebuilt, so values a script
    // sets here stay for every later run and test.
    static DrvTable* instance() {
        static DrvTable t;
        return &t;
    }
    static void describe(eng::Describe<DrvTable>& d) {
        // "limit" has no member behind it; it is a fixed value that can be read and dumped but not
        // set.
        d.field("names", &DrvTable::names).field("total", &DrvTable::total).constant("limit", int64_t{99});
    }
};
TT_TABLE(DrvTable);

// What one script run left behind. The code starts at -1, which none of the expected exit codes
// use.
struct Result {
    int code = -1;
    int passed = 0, failed = 0, errors = 0;
    std::string out, err;
};

// Gives each test its own folder, store and App, so nothing written by one test is found by the
// next.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a string it may write to;
        // dir_ is taken from it afterwards.
        std::string tmpl = (fs::temp_directory_path() / "tt-driver-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "content" / "Scenes");
        // The temporary stream is closed at the end of this statement, so the scene is completely
        // on disk before any script loads it.
        std::ofstream(dir_ / "content" / "Scenes" / "T.json") << kScene;
        eng::AppOptions o;
        o.engine.contentDir = (dir_ / "content").string();
        o.engine.storePath = (dir_ / "store.db").string();
        o.engine.cacheDir = (dir_ / "cache").string();
        o.engine.headless = true;
        o.engine.language = eng::Language::English;
        o.engine.seed = 1;
        // With this service nothing happens to an ad until the script says so through its `ad`
        // lines.
        o.engine.ads = "scripted";
        app_ = std::make_unique<eng::App>(o);
    }
    void TearDown() override {
        // The App goes before its folder, since its store and cache live in there.
        app_.reset();
        fs::remove_all(dir_);
    }

    // A new Driver for every call means counters start at zero and a `frametime` set earlier is
    // forgotten, while the world keeps its state. Both streams are captured, so a test can tell
    // results on stdout from line errors on stderr.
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
        // Gives null both when there is no object at the path and when it lacks a T. The pointer
        // belongs to the loaded scene, so look it up again after a script that loads or restarts
        // one.
        eng::Object* o = app_->engine().world().findPath(path, true);
        return o ? o->get<T>() : nullptr;
    }

    fs::path dir_;
    std::unique_ptr<eng::App> app_;
};

// A # starts a comment only at the beginning of a word, so a#b stays whole. Quotes may open in the
// middle of a word and join what they hold to it, and an empty pair of quotes still makes a word,
// which is how a script writes an empty value.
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
    // Columns count from 1, and the error points at the opening quote: `set A.b ` fills columns 1
    // to 8.
    EXPECT_NE(err.find("column 9"), std::string::npos) << err;
}

// Two values are compared as numbers only if both are numbers; otherwise they are compared as
// text. Large integers must not pass through a double, where 9007199254740993 and its lower
// neighbour would become equal.
TEST(ScriptCompare, NumbersAsNumbersElseText) {
    struct Case {
        const char *lhs, *op, *rhs;
        bool want;
    } cases[] = {
        {"4", "<", "10", true},                                // as text "4" > "10"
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
        // Starts as the wrong answer, so a call that reports success without writing a result is
        // caught.
        bool got = !c.want;
        ASSERT_TRUE(eng::compareScriptValues(c.lhs, c.op, c.rhs, got)) << c.lhs << c.op << c.rhs;
        EXPECT_EQ(got, c.want) << c.lhs << " " << c.op << " " << c.rhs;
    }
    bool got;
    // A single = is not an operator, so the call must refuse it and not treat it as ==.
    EXPECT_FALSE(eng::compareScriptValues("1", "=", "1", got));
}

// Some of these need the scene in mind. Positions are in world space, so Sub.Dot's x is Root's 10
// plus its own 1. An unqualified DrvProbe means the active one on Root with count 4, not Hidden's
// 9. An object with no sprite, or no object at all, counts as not visible.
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
    // The script and its expected output are built from the same table, one print line and one
    // "REF = text" line per case, so adding a row is enough to cover another form.
    std::string script = "scene T\n";
    std::string want;
    for (auto& c : cases) {
        script += std::string("print ") + c.ref + "\n";
        want += std::string(c.ref) + " = " + c.text + "\n";
    }
    Result r = run(script);
    // Comparing the whole output also catches stray lines. A print is no expectation, so both
    // counts stay at zero.
    EXPECT_EQ(r.out, want + "0 passed, 0 failed\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);

    // Refs that name nothing are line errors for print and failures for expect.
    r =
        run("print Nope.x\nprint DrvProbe.nofield\nprint DrvProbe.list[3]\nprint Root/Nope:DrvProbe.count\n"
            "print label:Nowhere\nprint label:Root\nprint pos:Root/Sub.Dot.w\nexpect DrvButton.taps == 0\n");
    // The seven prints fail and the expect on the last line still runs and passes, so an error
    // does not stop the script. The exit code below is 1 all the same: line errors alone are
    // enough for that.
    EXPECT_EQ(r.errors, 7) << r.err;
    EXPECT_NE(r.err.find("t.tt:1: print Nope.x: no behaviour class Nope"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:3: print DrvProbe.list[3]: DrvProbe.list has 3 entries, no [3]"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.code, 1);
}

// First every kind of value is set and read back in the same script, then the objects themselves
// are checked from C++, so a mistake made the same way in writing and reading would still show.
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
    // Setting the whole list replaced it: the three entries from the scene are gone, not just the
    // first two overwritten.
    EXPECT_EQ(probe->list, (std::vector<int>{9, 8}));
    EXPECT_EQ(probe->big, INT64_MAX);
    // The script set the world x to 0. Root stands at 10, so the local position that leads there
    // is -10.
    EXPECT_FLOAT_EQ(app_->engine().world().findPath("Root/Sub.Dot")->position.x, -10);
    EXPECT_EQ(app_->engine().store().getInt("k", 0), 42);

    // Values that do not fit, and forms that cannot be written.
    r =
        run("scene T\nset DrvProbe.count many\nset DrvProbe.flag 2\nset scene T\nset DrvProbe.list[5] 1\nset "
            "DrvProbe.count\n"
            "set DrvProbe.count 99999999999\nset DrvProbe.list[0] 2147483648\nset DrvProbe.speed 1e39\n"
            "set DrvProbe.list \"[[[[1]]]]\"\nset DrvProbe.list \"[1e400]\"\nset alpha:Root/Sub.Dot 1e39\n"
            "set visible:Canvas/Title 1\nset Root:sprite.image x\nset DrvProbe.count \" 5\"\n"
            "expect DrvProbe.count == 4\nexpect DrvProbe.list == [1,2,3]\nexpect DrvProbe.speed == 0.1\n");
    // Every `set` in this script must fail, and each for its own reason. 2147483648 is one more
    // than an int holds, 1e39 is beyond a float, and " 5" has a leading space. The line with no
    // value at all is a usage error.
    EXPECT_EQ(r.errors, 14) << r.err;
    // The scene was loaded afresh, so these three compare with its own values: a failed set may
    // not leave a partly changed list or a cut-off number.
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
    Result r =
        run("scene T\n# comment\nexpect DrvProbe.count == 5\nexpect label:Canvas/Title != Hello\n"
            "expect DrvProbe.name == \"\"\nexpect Nope.x == 1\nexpect DrvProbe.count == 4\n");
    // The exact text is part of the contract: line numbers count comment lines too, an empty value
    // is shown as a pair of quotes, and an expect whose value cannot be read is a failure that
    // names the reason, not a line error.
    EXPECT_EQ(r.out,
              "FAIL line 3: DrvProbe.count is 4, expected == 5\n"
              "FAIL line 4: label:Canvas/Title is Hello, expected != Hello\n"
              "FAIL line 5: DrvProbe.name is probe, expected == \"\"\n"
              "FAIL line 6: Nope.x is unreadable (no behaviour class Nope), expected == 1\n"
              "1 passed, 4 failed\n");
    EXPECT_EQ(r.code, 1);

    // A line that cannot run fails the run but the script goes on.
    r = run("scene T\nfly away\nexpect DrvProbe.count == 4\nframes x\nscene Nowhere\n");
    // No expectation failed here, yet the run must end with 1 because three lines could not be
    // run. A caller that looks only at the counts would miss that.
    EXPECT_EQ(r.out, "1 passed, 0 failed\n");
    EXPECT_EQ(r.errors, 3);
    EXPECT_NE(r.err.find("t.tt:2: unknown command fly"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:5: there is no scene Nowhere"), std::string::npos) << r.err;
    EXPECT_EQ(r.code, 1);

    r = run("scene T\nexpect DrvProbe.count == 4\n");
    EXPECT_EQ(r.code, 0);

    eng::Driver d(*app_);
    testing::internal::CaptureStderr();
    // A script that cannot be read gives 2, which keeps "nothing was run" apart from the 1 of a
    // run that went wrong.
    EXPECT_EQ(d.runFile((dir_ / "missing.tt").string()), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
}

TEST_F(DriverTest, FramesTicksSecondsAndClock) {
    Result r = run("scene T\nframes 3\n");
    auto* probe = at<DrvProbe>("Root");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->updates, 3);
    // Frames run fixed ticks as well, so from here on both counters are compared with saved values
    // and not with totals.
    int fixed = probe->fixed;
    uint64_t ticks = app_->engine().clock().fixedTicks();
    run("ticks 7\n");
    EXPECT_EQ(app_->engine().clock().fixedTicks(), ticks + 7);
    EXPECT_EQ(probe->fixed, fixed + 7);
    int updates = probe->updates;
    run("frametime 0.1\nseconds 1\n");
    // One second at 0.1 s a frame is 10 frames.
    EXPECT_EQ(probe->updates, updates + 10);
    // The 7 come from the `ticks` line above, and the 50 show that a second of game time holds
    // fifty ticks of 0.02 s.
    EXPECT_EQ(probe->fixed, fixed + 7 + 50);
    updates = probe->updates;
    run("seconds 0.5\n");  // back to 1/60 a frame in a new run
    EXPECT_EQ(probe->updates, updates + 30);

    // The frame right after `clock =T` reads T; +S is exact in ticks, however large.
    r =
        run("clock =6000000000000000001\nframes 1\nexpect DrvProbe.wallSeen == 6000000000000000001\n"
            "clock =1000\nclock +2.5\nframes 1\nexpect DrvProbe.wallSeen == 25001000\n"
            "clock =0\nclock +31536000000\nframes 1\nexpect DrvProbe.wallSeen == 315360000000000000\n"
            "clock 5\nframetime 0\n");
    // The clock counts 10 million ticks a second: 1000 plus 2.5 s gives 25001000. The first value,
    // 6000000000000000001, has no exact double, so it would not survive a detour through floating
    // point.
    EXPECT_EQ(r.passed, 3) << r.out;
    EXPECT_EQ(r.failed, 0) << r.out;
    // The last two lines are the errors: `clock` needs = or + before its number, and a frame time
    // of 0 would let no time pass.
    EXPECT_EQ(r.errors, 2) << r.err;
}

// seconds S runs the fewest whole frames whose game time reaches S.
TEST_F(DriverTest, SecondsRunEnoughFramesToCoverTheirTime) {
    // Loads the scene once; the cases below then measure differences from wherever the previous
    // case stopped.
    run("scene T\n");
    struct Case {
        const char* frameTime;  // empty: the default 1/60
        const char* seconds;
        int frames;
    } cases[] = {
        {"", "0.5", 30},      {"", "0.05", 3},       {"", "0.051", 4},  {"", "0.001", 1},
        {"0.1", "0.25", 3},   {"0.1", "0.3", 3},     {"0.1", "1", 10},  {"0.1", "0", 0},
        {"0.02", "0.001", 1}, {"3600", "7200.5", 3}, {"0.3", "0.9", 3},
    };
    for (auto& c : cases) {
        auto* probe = at<DrvProbe>("Root");
        ASSERT_NE(probe, nullptr);
        const int updates = probe->updates;
        const double time = app_->engine().clock().time();
        std::string script = std::string(*c.frameTime ? "frametime " + std::string(c.frameTime) + "\n" : "") +
                             "seconds " + c.seconds + "\n";
        Result r = run(script);
        EXPECT_EQ(r.errors, 0) << r.err;
        EXPECT_EQ(probe->updates - updates, c.frames) << c.frameTime << " " << c.seconds;
        // The small allowance is for rounding: three steps of 0.3 add up to slightly less than
        // 0.9.
        EXPECT_GE(app_->engine().clock().time() - time, std::strtod(c.seconds, nullptr) - 1e-9) << c.seconds;
    }
}

// A line that would run for ever (or wrap a clock) fails with a message and runs nothing.
TEST_F(DriverTest, LinesThatWouldNotEndAreRefused) {
    // The scene and one frame come first, so there is a probe whose update counter would show any
    // frame that a refused line ran.
    run("scene T\nframes 1\n");
    struct Case {
        const char* script;
        const char* message;
        std::optional<int64_t> wall;  // the wall clock after the script; none: as before it
    } cases[] = {
        {"frames 1000001\n", "t.tt:1: frames 1000001: a line runs at most 1000000 frames", {}},
        {"seconds 1e300\n", "t.tt:1: seconds 1e300: at this frame time that is more than 1000000 frames", {}},
        {"seconds 16667\n", "t.tt:1: seconds 16667: at this frame time", {}},
        {"ticks 100000000\n", "t.tt:1: ticks 100000000: at this frame time that is more than 1000000 frames", {}},
        {"frametime 0.0001\nticks 5000001\n", "t.tt:2: ticks 5000001", {}},
        {"frametime 0.0001\nseconds 101\n", "t.tt:2: seconds 101", {}},
        {"frametime 1e300\n", "t.tt:1: usage: frametime S (seconds, from 0.000001 to 3600)", {}},
        {"frametime 0.0000001\n", "t.tt:1: usage: frametime S", {}},
        {"frametime 3600.5\n", "t.tt:1: usage: frametime S", {}},
        {"clock =9223372036854775000\nclock +0.0001\n", "t.tt:2: clock +0.0001: the wall clock would leave its range",
         9223372036854775000LL},
        {"clock =-9223372036854775000\nclock +-0.0001\n", "t.tt:2: clock +-0.0001: the wall clock would leave",
         -9223372036854775000LL},
        {"clock =0\nclock +1e5000\n", "t.tt:2: clock +1e5000: the wall clock would leave", 0},
    };
    auto* probe = at<DrvProbe>("Root");
    ASSERT_NE(probe, nullptr);
    for (auto& c : cases) {
        const int updates = probe->updates;
        const int64_t wall = app_->engine().clock().wallTicks();
        Result r = run(c.script);
        EXPECT_EQ(r.errors, 1) << c.script << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.code, 1);
        // Refusal has to come before the first frame, not after the limit has been used up.
        EXPECT_EQ(probe->updates, updates) << c.script;
        // Cases that set the clock first name the value it must keep; in the others it must still
        // be what it was before the script.
        EXPECT_EQ(app_->engine().clock().wallTicks(), c.wall.value_or(wall)) << c.script;
    }

    // The largest accepted values run, and a frame of an hour still runs at most ten ticks
    // (ticks 25 takes three frames of them).
    const uint64_t ticks = app_->engine().clock().fixedTicks();
    Result r = run("frametime 3600\nticks 25\nframes 1000000\n");
    EXPECT_EQ(r.errors, 0) << r.err;
    // Three frames of ten ticks cover the 25 asked for and make 30, and the million frames add ten
    // million more.
    EXPECT_EQ(app_->engine().clock().fixedTicks(), ticks + 30 + 10000000);

    // At the end of its range the wall clock stands still instead of wrapping to year 1.
    r = run("clock =9223372036854775800\nframes 3\nexpect DrvProbe.wallSeen == 9223372036854775807\n");
    EXPECT_EQ(r.passed, 1) << r.out;
    // The start lies 7 ticks from the end and one frame is worth about 166667, so the first frame
    // already reaches it and the others change nothing.
    EXPECT_EQ(app_->engine().clock().wallTicks(), INT64_MAX);
}

TEST_F(DriverTest, TapReachesTopmostHitArea) {
    // Back's centre lies under Front, which is drawn above it: a finger there taps Front.
    Result r =
        run("scene T\nframes 1\ntap Canvas/Back\nexpect Canvas/Front:DrvButton.taps == 1\n"
            "expect Canvas/Back:DrvButton.taps == 0\nexpect sound se_tap\nexpect sound se_tap 11\n"
            "expect sound se_tap 3\nexpect nosound se_other\nexpect nosound se_tap\n"
            "sounds clear\nexpect nosound se_tap\n"
            "tap Canvas/Off\ntap Canvas/Title\ntap Canvas/Nothing\n");
    // The six that hold are the two tap counts, the sound with and without its channel, the sound
    // that was not played, and the last `nosound`, which only holds because `sounds clear` emptied
    // the log.
    EXPECT_EQ(r.passed, 6) << r.out;
    EXPECT_EQ(r.failed, 2) << r.out;
    EXPECT_NE(r.out.find("FAIL line 8: sound se_tap on channel 3 was not played (played: se_tap/11), expected sound"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("FAIL line 10: sound se_tap was played, expected nosound"), std::string::npos) << r.out;
    // The three taps at the end fail for different reasons: Off is inactive, Title has no hit area
    // and Nothing does not exist. A script must not be able to tap something a player could not.
    EXPECT_EQ(r.errors, 3) << r.err;
    EXPECT_NE(r.err.find("t.tt:13: tap: no active object with a hit area at Canvas/Off"), std::string::npos) << r.err;

    // hold presses (a tap) and keeps the pointer down until release.
    r =
        run("hold Canvas/Front\nframes 2\nexpect DrvProbe.held == 1\nexpect Canvas/Front:DrvButton.taps == 2\n"
            "release\nframes 1\nexpect DrvProbe.held == 0\n"
            "key Space down\nframes 1\nexpect DrvProbe.space == 1\nkey Space up\nframes 1\nexpect DrvProbe.space == 0\n"
            "key Escape down\nkey Return up\nkey RightShift down\nkey Shift down\nkey Space sideways\n");
    EXPECT_EQ(r.failed, 0) << r.out;
    // Front stands at 2 taps because this run goes on in the world of the first one, where the tap
    // meant for Back had already landed on it.
    EXPECT_EQ(r.passed, 5) << r.out;
    // Only `key Shift` and `sideways` are wrong. The right shift key has to be named in full, and
    // letting go of a key that was not pressed is allowed.
    EXPECT_EQ(r.errors, 2) << r.err;
}

// print stats counts what a player spends: every frame's time, and the presses that reached
// something (a tap or a hold each); a tap on nothing costs no press. Active time leaves out the
// frames in which the finger is held on nothing, as when a held foe has fallen.
TEST_F(DriverTest, PrintStatsTellsGameTimeActiveTimeAndPresses) {
    // Three presses count in all: the tap on Back, whose place Front covers, and the two holds on
    // Front. In the last part both buttons are moved away under the held finger, so the next four
    // frames of 0.5 s add 2 s to the game time but not to the active time.
    Result r =
        run("scene T\nframes 1\nprint stats\nframetime 0.5\nframes 3\ntap Canvas/Back\nhold Canvas/Front\n"
            "release\ntap Canvas/Off\nprint stats\n"
            "hold Canvas/Front\nframes 2\nset pos:Canvas/Front.y 900\nset pos:Canvas/Back.y 900\nframes 4\n"
            "release\nframes 1\nprint stats\n");
    // One frame of 1/60 s is printed with one decimal, so it still shows as 0.0.
    EXPECT_NE(r.out.find("game time 0.0 s, active 0.0 s, 0 taps\n"), std::string::npos) << r.out;
    // 1/60 + 3 * 0.5 + the tap's two frames of 0.5.
    EXPECT_NE(r.out.find("game time 2.5 s, active 2.5 s, 2 taps\n"), std::string::npos) << r.out;
    // Two held frames on Front count, the four held on the empty place do not, the released one does.
    EXPECT_EQ(r.out.substr(r.out.rfind("game time")), "game time 6.0 s, active 4.0 s, 3 taps\n0 passed, 0 failed\n")
        << r.out;
}

// @Class finds the first active object in scene order carrying the class; [field=value]
// narrows it as expect == compares; /child goes on from it. Every PATH takes them.
TEST_F(DriverTest, ClassPathsFindObjectsByTheirBehaviour) {
    // A path is looked up anew on each line, so the same words can mean another object later.
    // Plain @DrvButton is Back, first in the scene, while [taps=1] picks Front after its first tap
    // and finds nothing after its second, hence the later [taps=2]. Hidden is `missing` because it
    // is inactive, but its fields can still be read through the path.
    Result r = run(R"(scene T
frames 1
expect exists @DrvProbe
expect exists @DrvProbe[count=4,flag=true,name=probe]
expect exists @DrvProbe[count=4.0,speed=0.1,flag=1]
expect exists @DrvProbe[rec.hp=3,name=probe]
expect missing @DrvProbe[count=9]
expect missing @DrvProbe[count=4,flag=false]
expect exists @DrvProbe/Sub.Dot
expect missing @DrvProbe/Hidden
expect @DrvProbe/Hidden:DrvProbe.count == 9
expect pos:@DrvButton.x == 0
tap Canvas/Front
expect pos:@DrvButton[taps=1].x == 20
tap @DrvButton[taps=1]
expect Canvas/Front:DrvButton.taps == 2
expect @DrvButton:DrvButton.taps == 0
tap @DrvAsk
expect dialog "the tower"
dialog yes
frames 1
expect @DrvAsk[answer=1]:DrvAsk.answer == 1
set @DrvProbe:DrvProbe.count 6
expect DrvProbe.count == 6
expect label:@DrvLink == Visit
expect @DrvLink:label.text == Visit
expect image:@DrvProbe/Sub.Dot == Sprites/Dot
set DrvProbe.text @DrvLink
expect DrvProbe.text == Canvas/Link
set label:@DrvLink Gone
expect label:Canvas/Link == Gone
expect visible:@DrvProbe/Sub.Dot == 1
expect visible:@DrvProbe[count=7]/Sub.Dot == 0
expect alpha:@DrvProbe/Sub.Dot == 0.5
expect scale:@DrvProbe/Sub.Dot.y == 3
hold @DrvButton[taps=2]
frames 1
release
expect Canvas/Front:DrvButton.taps == 3
)");
    EXPECT_EQ(r.failed, 0) << r.out;
    EXPECT_EQ(r.passed, 26) << r.out;
    EXPECT_EQ(r.errors, 0) << r.err;

    // A malformed form or an unknown class or field is a line that cannot run, not a miss.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"tap @Nope", "tap @Nope: no behaviour class Nope"},
        {"expect exists @DrvProbe[nofield=1]", "expect exists @DrvProbe[nofield=1]: DrvProbe has no field nofield"},
        {"print @DrvProbe[count=4:DrvProbe.count", "'[' without ']' in @DrvProbe[count=4"},
        {"expect missing @", "expected a class name after '@'"},
        {"expect exists @DrvProbe[count]", "expected field=value in @DrvProbe[count]"},
        {"expect exists @DrvProbe[count=4]x", "expected '/' after ']'"},
        {"expect exists @DrvProbe/", "expected a child name after '/'"},
        {"tap @DrvProbe[count=5]", "tap: no active object with a hit area at @DrvProbe[count=5]"},
        {"print pos:@DrvProbe[count=5].x", "no object at @DrvProbe[count=5]"},
    };
    for (auto& c : cases) {
        r = run(std::string(c.line) + "\n");
        EXPECT_EQ(r.errors, 1) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The line must count neither as passed nor as failed. Otherwise `expect missing` with a
        // misspelt class would pass, as nothing is found under that name.
        EXPECT_EQ(r.passed + r.failed, 0) << c.line;
    }
}

TEST_F(DriverTest, CountAndUrlsRead) {
    // Only active objects are counted, so the probe on Root/Hidden is left out and the result is
    // 1. Of the three links tapped, the two web addresses are listed in order and the mailto one
    // is not. The list is still there after `restart`.
    Result r = run(R"(scene T
frames 1
expect count:DrvProbe == 1
expect count:DrvButton == 2
expect count:DrvAsk == 1
expect urls == ""
expect music == ""
tap Canvas/Link
set DrvLink.url http://example.com/b
tap @DrvLink
set DrvLink.url mailto:someone
tap @DrvLink
expect urls == "https://example.com/a http://example.com/b"
restart
expect urls == "https://example.com/a http://example.com/b"
print count:Nope
set urls x
set count:DrvProbe 2
)");
    EXPECT_EQ(r.failed, 0) << r.out;
    EXPECT_EQ(r.passed, 7) << r.out;
    // Besides the unknown class, both `set` lines must fail: the address list and the object
    // counts are results of the run and can only be read.
    EXPECT_EQ(r.errors, 3) << r.err;
    EXPECT_NE(r.err.find("t.tt:16: print count:Nope: no behaviour class Nope"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.tt:17: set urls: urls can be read, not set"), std::string::npos) << r.err;
}

TEST_F(DriverTest, DialogsExistsAndDump) {
    // The text after `expect dialog` may be any part of the title or message. The lines for
    // "stay", for `nodialog` while a dialog is open and for the inactive Root/Hidden are meant to
    // fail, which makes the three failures counted below.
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
    EXPECT_NE(r.out.find("FAIL line 7: dialog is \"Leave\\nLeave the tower?\", expected dialog \"stay\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("FAIL line 21: Root/Hidden is missing, expected exists"), std::string::npos) << r.out;
    // The second dialog was already answered with no, so there is nothing left to close and the
    // line is an error.
    EXPECT_NE(r.err.find("t.tt:17: dialog close: no dialog is open"), std::string::npos) << r.err;

    r = run("dump\n");
    // A dump is followed by the closing line with the counts, which is not JSON, so the text is
    // cut there before parsing.
    std::string json = r.out.substr(0, r.out.rfind("0 passed"));
    auto j = eng::Json::parse(json);
    EXPECT_EQ(j["Root"]["DrvProbe"]["count"], 4);
    EXPECT_EQ(j["Root"]["DrvProbe"]["recs"][1]["tag"], "b");
    // Inactive objects are in the dump too, although `exists` reports them as missing.
    EXPECT_EQ(j["Root/Hidden"]["DrvProbe"]["count"], 9);
    EXPECT_EQ(j["Canvas/Ask"]["DrvAsk"]["answer"], 2);
    // Parts are dumped with the same fields templates and REFs use, behaviours or not.
    EXPECT_EQ(j["Canvas/Title"]["label"]["text"], "Hello");
    EXPECT_FALSE(j["Canvas/Title"].contains("sprite"));
    EXPECT_EQ(j["Root/Sub.Dot"]["sprite"]["color"][3], 0.5);
}

// Escape answers a dialog as its last button (No, or Close), and that press is spent: nothing
// else sees the key until it is released.
TEST_F(DriverTest, EscapeAnswersADialogAsItsLastButton) {
    // The first press answers the dialog and stays held for three frames, and backFrames must
    // remain 0 throughout. Only after a release does the next press reach the behaviour, for two
    // frames. The second half repeats this with one button, where the count must stay at 2.
    Result r = run(R"(scene T
frames 1
tap Canvas/Ask
key Escape down
frames 3
expect nodialog
expect DrvAsk.answer == 2
expect DrvAsk.backFrames == 0
key Escape up
frames 1
key Escape down
frames 2
key Escape up
expect DrvAsk.backFrames == 2
set DrvAsk.one 1
tap Canvas/Ask
expect dialog "The tower waits."
key Escape down
frames 2
key Escape up
frames 1
expect nodialog
expect DrvAsk.answer == 3
expect DrvAsk.backFrames == 2
)");
    EXPECT_EQ(r.failed, 0) << r.out;
    EXPECT_EQ(r.errors, 0) << r.err;
}

TEST_F(DriverTest, ClassWideTablesAreReachedLikeFields) {
    // A table is named by its class alone, since there is no object to find it on; putting a path
    // such as Root: before it is an error. That line, the attempt to set the constant and the
    // unknown field are the three errors counted below.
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
    // Reads the C++ object directly, to show that the script changed the one shared instance and
    // not a copy.
    EXPECT_EQ(DrvTable::instance()->names[2], "z z");

    r = run("dump\n");
    auto j = eng::Json::parse(r.out.substr(0, r.out.rfind("0 passed")));
    // Tables have no object path, so the dump puts them under a key of their own beside the
    // objects.
    EXPECT_EQ(j["class-wide:"]["DrvTable"]["names"][2], "z z");
    EXPECT_EQ(j["class-wide:"]["DrvTable"]["total"], 12);
    EXPECT_EQ(j["class-wide:"]["DrvTable"]["limit"], 99);
    EXPECT_EQ(j["Root"]["DrvProbe"]["count"], 4);  // objects as before
}

TEST_F(DriverTest, AdLinesRestartAndScreenshot) {
    // Walks the ad user through a showing that is rewarded and closed, one that fails, and an
    // attempt with nothing loaded. `ad loaded on` is given before the scene, so the first request,
    // made in start(), finds a video. The expected text grows from check to check because the
    // behaviour only ever appends.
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
    // After the restart the scene has to be loaded again. Count 4 and the single "loaded," then
    // show new objects, while 5000 in wallSeen and the sound that was found show what was kept.
    EXPECT_EQ(r.passed, 6) << r.out;
    EXPECT_EQ(r.errors, 1) << r.err;  // nothing to print between restart and scene
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 0u);
}

// Scripts and the window name keys by these names: each key has its own, and it reads back.
TEST(Keys, EveryKeyHasItsOwnName) {
    // Walks the whole enum up to Count, so a key added without a name, or with one already in use,
    // fails here with no change to the test.
    std::set<std::string> names;
    for (int i = 0; i < static_cast<int>(eng::Key::Count); ++i) {
        const auto k = static_cast<eng::Key>(i);
        const std::string name = eng::keyName(k);
        // Count is not a key the loop visits, so a lookup that claims success without writing its
        // result is noticed.
        eng::Key back = eng::Key::Count;
        EXPECT_TRUE(eng::keyFromName(name, back)) << i << " " << name;
        EXPECT_EQ(back, k) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
    EXPECT_EQ(eng::keyName(eng::Key::RightShift), "RightShift");
    EXPECT_EQ(eng::keyName(eng::Key::Z), "Z");
    EXPECT_EQ(eng::keyName(eng::Key::Num0), "0");
    EXPECT_EQ(eng::keyName(eng::Key::F12), "F12");
    eng::Key k;
    // Names must match in upper and lower case, and an empty name is no key.
    EXPECT_FALSE(eng::keyFromName("space", k));
    EXPECT_FALSE(eng::keyFromName("", k));
    // An empty list stands for every key; a list with entries holds just those.
    EXPECT_TRUE(eng::keyListed({}, eng::Key::A));
    EXPECT_FALSE(eng::keyListed({eng::Key::Space}, eng::Key::A));
}

// The engine's house card carries the words the game gave it, in the player's language.
TEST(GameInfo, HouseCardSpeaksTheGamesWordsInThePlayersLanguage) {
    const eng::GameInfo game = game::info();
    struct Case {
        eng::Language language;
        // References into `game`, which therefore has to be declared before the table and live as
        // long as it.
        const std::string& interstitial;
        const std::string& rewarded;
    } cases[] = {
        {eng::Language::English, game.houseInterstitialEnglish, game.houseRewardedEnglish},
        {eng::Language::Japanese, game.houseInterstitialJapanese, game.houseRewardedJapanese},
    };
    for (auto& c : cases) {
        // A new folder and engine for each language, because the language is given when the engine
        // is built.
        testing_support::TempDir dir;
        eng::EngineOptions o = dir.engineOptions(c.language);
        o.game = game;
        o.ads = "house";
        eng::Engine engine(o);
        eng::AdService& ads = engine.ads();
        int inter = ads.createInterstitial(eng::Owner::engine(), "unit", {});
        ads.loadInterstitial(inter, "", "");
        ads.showInterstitial(inter);
        EXPECT_EQ(ads.card().title, "Tap Tower");
        EXPECT_EQ(ads.card().text, c.interstitial);
        // The interstitial is not closed first, so the card's text must change as soon as the
        // rewarded ad is shown.
        int reward = ads.createRewarded(eng::Owner::engine(), "unit", {});
        ads.loadRewarded(reward);
        ads.showRewarded(reward);
        EXPECT_EQ(ads.card().text, c.rewarded);
        // Without this check, two empty texts would count as a match above.
        EXPECT_FALSE(c.rewarded.empty());
    }
    EXPECT_NE(game.houseRewardedEnglish, game.houseRewardedJapanese);
}

// Runs the game's executable on scripts in a scratch folder, under a time limit so that a line
// that never ends fails the test instead of hanging it.
class Cli {
public:
    Cli() {
        dir_ = (fs::temp_directory_path() / "tt-driver-cli-XXXXXX").string();
        // If no folder could be made, dir_ is left empty. Tests check that before anything else,
        // since the paths built from it would otherwise point at the root of the file system.
        if (!mkdtemp(dir_.data())) dir_.clear();
    }
    ~Cli() {
        // The form with an error code is used because a destructor should not throw when something
        // cannot be deleted.
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    // There is one script file for each Cli, and every call overwrites it. Only the text of the
    // last call is on disk when the program starts.
    std::string script(const std::string& text) const {
        std::ofstream(dir_ + "/s.tt") << text;
        return dir_ + "/s.tt";
    }
    // Exit code of `taptower ARGS` (124 when the time ran out); out and err are its output.
    int run(const std::string& args) {
        // The line goes through a shell, so arguments are written as shell text: a pair of quotes
        // in args reaches the program as an empty argument.
        std::string cmd = "timeout 120 " + std::string(TT_TAPTOWER_EXE) + " " + args + " > " + dir_ + "/out.txt 2> " +
                          dir_ + "/err.txt";
        int status = std::system(cmd.c_str());
        out = read(dir_ + "/out.txt");
        err = read(dir_ + "/err.txt");
        // system() returns a wait status and not the exit code itself. -1 stands for a command
        // that did not end by exiting.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // All scripts run through one Cli share the same store file, and the seed is fixed so that
    // runs can be repeated.
    int runScript(const std::string& text, const std::string& more = "--lang en") {
        return run("--script " + script(text) + " --store " + dir_ + "/store.db --seed 1 " + more);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string out, err;

private:
    std::string dir_;
};

TEST(DriverCli, ExitCodesOfTheProgram) {
    Cli cli;
    ASSERT_FALSE(cli.dir().empty());
    // No scene is loaded when a script begins, so its name is empty and this simplest script
    // passes with 0.
    EXPECT_EQ(cli.runScript("expect scene == \"\"\n"), 0);
    EXPECT_EQ(cli.out, "1 passed, 0 failed\n");
    EXPECT_EQ(cli.runScript("expect scene == Main\n"), 1);
    EXPECT_EQ(cli.out, "FAIL line 1: scene is \"\", expected == Main\n0 passed, 1 failed\n");

    // Bad usage runs nothing: a script that is missing or a folder, an empty store path (which
    // must not fall back to the player's own store), an empty script path.
    const std::string store = " --store " + cli.dir() + "/store.db";
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--script " + cli.dir() + "/none.tt" + store, "cannot be read"},
        {"--script " + cli.dir() + store, "is a folder, not a file"},
        {"--script " + cli.script("expect scene == \"\"\n") + " --store \"\"", "--store needs a path"},
        {"--script \"\"" + store, "--script needs a file"},
        {"--content \"\" --script " + cli.script("") + store, "--content needs a folder"},
    };
    for (auto& c : cases) {
        // Bad usage gives 2, like a script that cannot be read. The empty output shows that not
        // even the closing line with the counts was printed, so no script was started.
        EXPECT_EQ(cli.run(c.args), 2) << c.args;
        EXPECT_EQ(cli.out, "") << c.args;
        EXPECT_NE(cli.err.find(c.message), std::string::npos) << c.args << "\n" << cli.err;
    }
}

// The real game through the driver: its music, its classes, its keys, and a wall clock at
// the end of its range (the idle catch-up used to chase a target that wrapped, for ever).
TEST(DriverCli, TheGameThroughTheDriver) {
    Cli cli;
    ASSERT_FALSE(cli.dir().empty());
    // The clock is put on the last value it can hold before the frames in which the game catches
    // up. The last line is wrong on purpose: A is a key the engine knows, but scripts may press
    // only the four named in the usage text. It makes the expected exit code 1 although all six
    // expectations pass.
    EXPECT_EQ(cli.runScript(R"(expect music == ""
scene Main
frames 2
expect music == bgm_main
expect count:MainMgr == 1
expect exists @MainMgr
clock =9223372036854775807
frames 2
expect MainMgr.targetTicks == 9223372036854775807
key Space down
frames 1
key Space up
frames 2
expect MainMgr.isActive == 1
key A down
)"),
              1);
    EXPECT_EQ(cli.out, "6 passed, 0 failed\n");
    // A stage move says nothing on stderr: only the line that could not be run does.
    const std::string script = cli.dir() + "/s.tt";
    EXPECT_EQ(cli.err, script + ":15: usage: key Space|Escape|Return|RightShift down|up\n" + script +
                           ": 1 line could not be run\n");
}

// SIGTERM and SIGINT end a script run after the frame in progress: the closing line, a note
// of where it stopped, exit code 1, and nothing after that line is run.
TEST(DriverCli, SignalsEndAScriptRun) {
    // Starts the program with posix_spawn and not through Cli::run, because the test needs its
    // process id for the signal and has to read the output while it is still running.
    Cli cli;
    ASSERT_FALSE(cli.dir().empty());
    std::string text = "print scene\n";
    // Enough work that the script is still busy when the signal arrives. The expect added after it
    // would print a FAIL line if it were ever reached.
    for (int i = 0; i < 200; ++i) text += "frames 1000000\n";
    text += "expect scene == never\n";
    const std::string script = cli.script(text), errPath = cli.dir() + "/err.txt", store = cli.dir() + "/store.db";
    for (int sig : {SIGTERM, SIGINT}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child writes its stdout into the pipe and drops the reading end, which only the test
        // uses.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Errors go to a file, so there is just one pipe to read and the child cannot block on a
        // second one. O_TRUNC removes the text left by the previous signal.
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {TT_TAPTOWER_EXE, "--script", script, "--store", store, "--lang", "en"};
        std::vector<char*> argv;
        // argv holds pointers into the strings of args, so args must not change after this. The
        // list has to end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The test's own copy of the writing end must be closed, or read() would go on waiting for
        // data after the child has ended.
        close(fds[1]);
        // Once the first line has printed, the script is running.
        std::string out;
        char buf[256];
        ssize_t n;
        // Stops at the expected line, or when the child closes its output early, in which case the
        // checks below fail instead of the loop running on.
        while (out.find("scene = \n") == std::string::npos && (n = read(fds[0], buf, sizeof buf)) > 0)
            out.append(buf, n);
        kill(pid, sig);
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, n);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A process killed by the signal's default action would not count as exited, so this tells
        // an orderly end from an abrupt one.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        // Both counts at zero show that the last expect was not run, and the closing line was
        // still printed.
        EXPECT_EQ(out, "scene = \n0 passed, 0 failed\n");
        const std::string err = Cli::read(errPath);
        EXPECT_NE(err.find(std::string("stopped by ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT") +
                           "; the rest of the script was not run"),
                  std::string::npos)
            << err;
    }
}

}  // namespace
