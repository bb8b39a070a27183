// The scene layer: lookups, removal, the order of steps, templates and their failures.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/Engine.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> g_log;

class Probe : public eng::Behaviour {
public:
    int hp = 10;
    int64_t gold = 0;
    std::string label = "none";
    std::vector<int> marks;
    eng::ObjRef other;
    bool removeSelfOnUpdate = false;
    static void describe(eng::Describe<Probe>& d) {
        d.field("hp", &Probe::hp)
            .field("gold", &Probe::gold)
            .field("label", &Probe::label)
            .field("marks", &Probe::marks)
            .field("other", &Probe::other)
            .field("removeSelfOnUpdate", &Probe::removeSelfOnUpdate);
    }
    std::string me() const { return gameObject()->name(); }
    void awake() override { g_log.push_back("awake " + me()); }
    void start() override { g_log.push_back("start " + me()); }
    void update() override {
        g_log.push_back("update " + me());
        if (removeSelfOnUpdate) eng::engine().world().destroy(gameObject());
    }
    void fixedUpdate() override { g_log.push_back("fixed " + me()); }
    void onTap() override { g_log.push_back("tap " + me()); }
};
TT_BEHAVIOUR(Probe);

// A second behaviour that counts on the one above existing already at its own creation.
class Spawner : public eng::Behaviour {
public:
    void update() override {
        if (done) return;
        done = true;
        eng::engine().templates().instantiate("Prefabs/Pair");
        g_log.push_back("spawned");
    }
    bool done = false;
};
TT_BEHAVIOUR(Spawner);

struct SceneTest : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    std::ostringstream errors;
    std::streambuf* oldErr = nullptr;

    void SetUp() override {
        g_log.clear();
        dir.write("content/Prefabs/Pair.json", R"({
          "name": "Root", "behaviours": [{"class": "Probe", "hp": 3, "other": "Kid/Grandkid"}],
          "children": [
            {"name": "Kid", "behaviours": [{"class": "Probe"}],
             "children": [{"name": "Grandkid", "behaviours": [{"class": "Probe"}]}]},
            {"name": "Sleeper", "active": false, "behaviours": [{"class": "Probe"}]}
          ]})");
        dir.write("content/Prefabs/Wrapped.json", R"({
          "template": "Prefabs/Pair", "name": "Wrapped", "pos": [1, 2, 3],
          "set": {"Probe": {"hp": 99, "label": "over", "marks": [1, 2, 3]}},
          "children": [{"name": "Extra", "tag": "Loot"}]})");
        dir.write("content/Prefabs/BadJson.json", "{\n  \"name\": \"x\",\n  oops\n}");
        dir.write("content/Prefabs/BadClass.json", "{\n\"behaviours\": [\n {\"class\": \"Nobody\"}\n]}");
        dir.write("content/Prefabs/BadField.json", "{\n\"behaviours\": [\n {\"class\": \"Probe\",\n  \"hpp\": 1}\n]}");
        dir.write("content/Prefabs/BadType.json", "{\"behaviours\": [{\"class\": \"Probe\", \"hp\": \"many\"}]}");
        // The first "hp" on line 2 is fine; the one that does not fit stands on line 4.
        dir.write("content/Prefabs/BadRange.json",
                  "{\"children\": [\n {\"behaviours\": [{\"class\": \"Probe\", \"hp\": 1}]},\n"
                  " {\"behaviours\": [{\"class\": \"Probe\",\n   \"hp\": 4294967297}]}]}");
        dir.write("content/Prefabs/BadMarks.json",
                  "{\"behaviours\": [{\"class\": \"Probe\", \"marks\": [\n 1,\n 2.5]}]}");
        dir.write("content/Prefabs/BadNumber.json", "{\n\"rot\":\n  1e400}");
        dir.write("content/Prefabs/Deep.json", "{\n\"children\": " + std::string(40000, '[') + "\n");
        dir.write("content/Prefabs/Twice.json", "{\"name\": \"a\",\n\n \"name\": \"b\"}");
        dir.write("content/Prefabs/BadPart.json", "{\"sprite\": {\"image\": \"Sprites/X\",\n  \"order\": \"high\"}}");
        dir.write("content/Prefabs/BadAlign.json", "{\"label\": {\n \"align\": \"middle\"}}");
        dir.write("content/Prefabs/BadPartKey.json", "{\"hit\": {\"w\": 1,\n \"depth\": 2}}");
        dir.write("secret.json", R"({"name": "Secret"})");
        dir.write("content/Scenes/S.json", R"({"objects": [
          {"name": "A", "tag": "Loot", "children": [{"name": "B", "tag": "Loot"}]},
          {"name": "Hidden", "active": false, "tag": "Loot", "children": [{"name": "B"}]},
          {"name": "C", "tag": "Loot"}]})");
        // secret.json sits beside content/, where "../secret" would reach it.
        engine = std::make_unique<eng::Engine>(dir.engineOptions());
        oldErr = std::cerr.rdbuf(errors.rdbuf());
    }
    void TearDown() override {
        std::cerr.rdbuf(oldErr);
        engine.reset();
    }
    eng::World& world() { return engine->world(); }
};

TEST_F(SceneTest, LookupsSeeActiveObjectsByNamePathAndTag) {
    ASSERT_TRUE(engine->loadSceneNow("S"));
    auto& w = world();
    EXPECT_EQ(w.find("B"), w.findPath("A/B"));   // scene order, active only
    EXPECT_EQ(w.findPath("Hidden/B"), nullptr);  // under an inactive root
    EXPECT_NE(w.findPath("Hidden/B", true), nullptr);
    std::vector<std::string> tagged;
    for (auto* o : w.findAllWithTag("Loot")) tagged.push_back(o->name());
    EXPECT_EQ(tagged, (std::vector<std::string>{"A", "B", "C"}));

    eng::Object* a = w.find("A");
    eng::ObjRef ref(a);
    w.destroy(a);
    // Gone from every lookup at once, though memory lives until the end of the frame.
    EXPECT_EQ(w.find("A"), nullptr);
    EXPECT_EQ(w.find("B"), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.findAllWithTag("Loot").size(), 1u);
    engine->frame(1.0 / 60);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, StepsRunInTheirOrder) {
    engine->frame(1.0 / 60);  // a frame before anything exists
    eng::Object* root = engine->templates().instantiate("Prefabs/Pair");
    ASSERT_NE(root, nullptr);
    // Creation steps ran during the copy, root first, parents before children; the inactive
    // child is made too but takes no frame steps.
    EXPECT_EQ(g_log, (std::vector<std::string>{"awake Root", "awake Kid", "awake Grandkid", "awake Sleeper"}));
    // The reference inside the copy points at the copy's own grandchild.
    EXPECT_EQ(root->get<Probe>()->other.get(), root->child("Kid")->child("Grandkid"));
    EXPECT_EQ(root->get<Probe>()->hp, 3);

    g_log.clear();
    engine->frame(0.021);  // one fixed tick is due: the new objects start first and take it
    EXPECT_EQ(g_log, (std::vector<std::string>{"start Root", "start Kid", "start Grandkid", "fixed Root", "fixed Kid",
                                               "fixed Grandkid", "update Root", "update Kid", "update Grandkid"}));
    g_log.clear();
    engine->frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"fixed Root", "fixed Kid", "fixed Grandkid", "update Root", "update Kid",
                                               "update Grandkid"}));

    // A removed object takes no further step, not even later in the same frame.
    g_log.clear();
    root->child("Kid")->get<Probe>()->removeSelfOnUpdate = true;
    engine->frame(0.0);
    engine->frame(0.0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"update Root", "update Kid", "update Root"}));
}

TEST_F(SceneTest, ObjectsMadeDuringAFrameStartOnTheNext) {
    eng::Object* s = world().create("Spawner");
    s->addBehaviour(std::make_unique<Spawner>());
    engine->frame(0.0);  // Spawner starts; its update copies Pair
    ASSERT_NE(world().find("Root"), nullptr);
    auto starts = std::count(g_log.begin(), g_log.end(), "start Root");
    EXPECT_EQ(starts, 0);
    engine->frame(0.0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "start Root"), 1);
}

TEST_F(SceneTest, FixedTicksCatchUpBoundedAfterAStall) {
    eng::Object* root = engine->templates().instantiate("Prefabs/Pair");
    engine->frame(0.0);
    g_log.clear();
    uint64_t before = engine->clock().fixedTicks();
    engine->frame(5.0);  // a five-second stall
    EXPECT_EQ(engine->clock().fixedTicks() - before, uint64_t(eng::Clock::kMaxFixedPerFrame));
    before = engine->clock().fixedTicks();
    engine->frame(0.02);
    EXPECT_EQ(engine->clock().fixedTicks() - before, 1u);  // the stall was not carried over
    (void)root;
}

// The frame shown after dt seconds, at any rate a template may give, even one far past what a
// frame counter holds.
TEST_F(SceneTest, AnimationsShowTheirFrameAtAnyRate) {
    struct Case {
        float fps;
        bool loop;
        double dt;
        const char* image;  // null: any of the frames
        bool finished;
    };
    const Case cases[] = {
        {8, true, 0.1, "A", false},              // 0.8 frames in: still the first
        {8, true, 0.3, "C", false},              // 2.4: the third
        {8, true, 0.5, "B", false},              // 4: round again, on the second
        {8, false, 0.5, "C", true},              // past the end: the last, and over
        {1e38f, false, 0.1, "C", true},          // a rate too large to count frames in
        {1e38f, true, 0.1, nullptr, false},      // round and round
        {3.4e38f, true, 1e300, nullptr, false},  // frames since the start overflow to infinity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + (c.loop ? " loop " : " once ") + std::to_string(c.dt));
        eng::Object* o = world().create("Anim");
        o->sprite = std::make_unique<eng::Sprite>();
        o->anim = std::make_unique<eng::Animation>();
        o->anim->frames = {"A", "B", "C"};
        o->anim->fps = c.fps;
        o->anim->loop = c.loop;
        world().runAnimations(c.dt);
        if (c.image)
            EXPECT_EQ(o->sprite->image, c.image);
        else
            EXPECT_TRUE(o->sprite->image == "A" || o->sprite->image == "B" || o->sprite->image == "C")
                << o->sprite->image;
        EXPECT_EQ(o->anim->finished, c.finished);
        world().destroy(o);
        world().collect();
    }
}

TEST_F(SceneTest, TemplateInstancesTakeOverrides) {
    eng::Object* w = engine->templates().instantiate("Prefabs/Wrapped");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->name(), "Wrapped");
    EXPECT_FLOAT_EQ(w->position.y, 2);
    auto* p = w->get<Probe>();
    EXPECT_EQ(p->hp, 99);
    EXPECT_EQ(p->label, "over");
    EXPECT_EQ(p->marks, (std::vector<int>{1, 2, 3}));
    ASSERT_NE(w->child("Extra"), nullptr);
    EXPECT_EQ(w->child("Extra")->tag(), "Loot");
    ASSERT_NE(w->child("Kid"), nullptr);
    // The cache gives the same structure again without reparsing.
    auto a = engine->templates().load("Prefabs/Wrapped");
    EXPECT_EQ(a, engine->templates().load("Prefabs/Wrapped"));
    EXPECT_EQ(a->count(), 5u);  // Wrapped, Kid, Grandkid, Sleeper, Extra
}

TEST_F(SceneTest, AChildNamedLikeAnInheritedOneRefinesItInPlace) {
    dir.write("content/Prefabs/AreaBase.json", R"({"name": "Base", "children": [
        {"name": "Back", "pos": [0, 1], "behaviours": [{"class": "Probe", "hp": 3, "label": "wall"}]},
        {"name": "Stair", "pos": [3, 3], "behaviours": [{"class": "Probe", "hp": 4}],
         "children": [{"name": "Glow"}]}]})");
    dir.write("content/Prefabs/AreaRoom.json", R"({"template": "Prefabs/AreaBase", "name": "Room", "children": [
        {"name": "Stair", "pos": [-3, 3], "set": {"Probe": {"label": "down"}}},
        {"name": "Enemy001"},
        {"name": "Back", "template": "Prefabs/Pair"}]})");
    eng::Object* room = engine->templates().instantiate("Prefabs/AreaRoom");
    ASSERT_NE(room, nullptr);
    auto kids = room->children();
    ASSERT_EQ(kids.size(), 3u);
    // The overridden child keeps its place, its other values and its own children.
    // A child that names a template is replaced whole.
    EXPECT_EQ(kids[0]->name(), "Back");
    EXPECT_NE(kids[0]->child("Kid"), nullptr);
    EXPECT_NE(kids[0]->get<Probe>()->label, "wall");
    EXPECT_EQ(kids[1]->name(), "Stair");
    EXPECT_FLOAT_EQ(kids[1]->position.x, -3);
    EXPECT_FLOAT_EQ(kids[1]->position.y, 3);
    EXPECT_EQ(kids[1]->get<Probe>()->hp, 4);
    EXPECT_EQ(kids[1]->get<Probe>()->label, "down");
    EXPECT_NE(kids[1]->child("Glow"), nullptr);
    EXPECT_EQ(kids[2]->name(), "Enemy001");
    // The base itself is untouched by what its instance changed.
    eng::Object* base = engine->templates().instantiate("Prefabs/AreaBase");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->child("Stair")->get<Probe>()->label, Probe().label);
}

TEST_F(SceneTest, BrokenTemplatesAreAbsentAndReportedOnceWithTheLine) {
    struct Case {
        const char* path;
        const char* message;
        const char* line;
    } cases[] = {
        {"Prefabs/BadJson", "not valid JSON", "BadJson.json:3"},
        {"Prefabs/BadClass", "unknown behaviour \"Nobody\"", "BadClass.json:3"},
        {"Prefabs/BadField", "no field \"hpp\"", "BadField.json:4"},
        {"Prefabs/BadType", "expected an integer", "BadType.json:1"},
        {"Prefabs/BadRange", "Probe.hp: 4294967297 is outside -2147483648 to 2147483647", "BadRange.json:4"},
        {"Prefabs/BadMarks", "Probe.marks: [1] expected an integer, got 2.5", "BadMarks.json:3"},
        {"Prefabs/BadNumber", "the number 1e400 is too large to read", "BadNumber.json:3"},
        {"Prefabs/Deep", "nests deeper than 256 levels", "Deep.json:2"},
        {"Prefabs/Twice", "\"name\" appears twice in one object", "Twice.json:3"},
        {"Prefabs/BadPart", "sprite.order: expected an integer", "BadPart.json:2"},
        {"Prefabs/BadAlign", "label.align: expected \"left\", \"center\" or \"right\"", "BadAlign.json:2"},
        {"Prefabs/BadPartKey", "unknown key \"depth\" in \"hit\"", "BadPartKey.json:2"},
    };
    for (auto& c : cases) {
        errors.str("");
        EXPECT_EQ(engine->templates().instantiate(c.path), nullptr) << c.path;
        EXPECT_EQ(engine->templates().instantiate(c.path), nullptr) << c.path;
        std::string out = errors.str();
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "reported once: " << out;
    }
}

TEST_F(SceneTest, ACopyThatWouldMakeTooManyObjectsIsRefused) {
    // Each level instances the next twice: 2^15 objects at the top.
    for (int level = 0; level < 15; ++level)
        dir.write("content/Prefabs/Grow" + std::to_string(level) + ".json",
                  "{\"children\": [{\"template\": \"Prefabs/Grow" + std::to_string(level + 1) +
                      "\"}, {\"template\": \"Prefabs/Grow" + std::to_string(level + 1) + "\"}]}");
    dir.write("content/Prefabs/Grow15.json", "{}");
    auto objects = [&] {
        size_t n = 0;
        world().forEach([&](eng::Object&) { ++n; }, true);
        return n;
    };
    EXPECT_EQ(engine->templates().instantiate("Prefabs/Grow0"), nullptr);
    EXPECT_EQ(objects(), 0u);
    EXPECT_NE(errors.str().find("one copy would make more than 10000 objects"), std::string::npos) << errors.str();
    // One level below the cap still copies whole.
    eng::Object* ok = engine->templates().instantiate("Prefabs/Grow3");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(engine->templates().load("Prefabs/Grow3")->count(), 8191u);
}

TEST_F(SceneTest, ResourcePathsStayInsideContent) {
    for (const char* bad : {"../secret", "/etc/passwd", "Prefabs/../../secret", "Prefabs\\Pair", "Prefabs//Pair",
                            "./Prefabs/Pair", "C:/x", ""}) {
        EXPECT_FALSE(eng::Resources::isSafePath(bad)) << bad;
        EXPECT_EQ(engine->templates().instantiate(bad), nullptr) << bad;
    }
    EXPECT_FALSE(eng::Resources::isSafePath(std::string("Prefabs/Pair\0x", 14)));
    EXPECT_TRUE(eng::Resources::isSafePath("Prefabs/Pair"));
    EXPECT_NE(engine->templates().instantiate("Prefabs/Pair"), nullptr);
}

TEST_F(SceneTest, TapsReachTheTopmostHitArea) {
    auto& w = world();
    auto make = [&](const char* name, int order, float z) {
        eng::Object* o = w.create(name);
        o->hit = std::make_unique<eng::HitArea>();
        o->sprite = std::make_unique<eng::Sprite>();
        o->sprite->order = order;
        o->position.z = z;
        o->addBehaviour(std::make_unique<Probe>());
        return o;
    };
    make("Back", 0, 0);
    make("Front", 5, 0);
    make("Near", 0, -1);
    engine->frame(0.0);
    g_log.clear();
    auto centre = engine->view().worldToScreen({0, 0, 0});
    EXPECT_EQ(eng::hitAt(w, engine->view(), centre)->name(), "Front");
    engine->input().press(centre);
    engine->input().release();
    engine->frame(0.0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "tap Front"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "tap Back"), 0);
    w.find("Front")->setActive(false);
    EXPECT_EQ(eng::hitAt(w, engine->view(), centre)->name(), "Near");  // nearer wins at equal order
    EXPECT_EQ(eng::hitAt(w, engine->view(), {0, 0}), nullptr);
}

TEST_F(SceneTest, PersistentObjectsSurviveSceneChanges) {
    eng::Object* keep = world().create("Sound");
    keep->setPersistent(true);
    eng::ObjRef ref(keep);
    ASSERT_TRUE(engine->loadSceneNow("S"));
    ASSERT_TRUE(engine->loadSceneNow("S"));
    EXPECT_TRUE(ref);
    EXPECT_EQ(world().findAllWithTag("Loot").size(), 3u);
    EXPECT_FALSE(engine->loadSceneNow("Missing"));
}

}  // namespace

namespace {

TEST_F(SceneTest, SequencesWaitSecondsAndEndWithTheirOwner) {
    eng::Object* owner = world().create("Ending");
    std::vector<std::string> ran;
    engine->sequences().start(owner, {{1.0, [&] { ran.push_back("first"); }},
                                      {0.5, [&] { ran.push_back("second"); }},
                                      {2.0, [&] { ran.push_back("third"); }}});
    for (int i = 0; i < 59; ++i) engine->frame(1.0 / 60);
    EXPECT_TRUE(ran.empty());
    engine->frame(1.0 / 60);
    engine->frame(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    world().destroy(owner);  // the scene that played it is gone: the rest never runs
    engine->frame(5.0);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(engine->sequences().count(), 0u);
}

TEST_F(SceneTest, SequencesThatChooseTheirWaitsAsTheyGoKeepTimeAndEndWhenTheySay) {
    eng::Object* owner = world().create("Ending");
    std::vector<int> ranAt;  // frame numbers
    int frame = 0;
    // Waits of 1.0, then 0.3 each time after: over 100 frames of 0.05 s, leftovers must carry.
    engine->sequences().start(owner, 1.0, [&]() -> std::optional<double> {
        ranAt.push_back(frame);
        if (ranAt.size() == 10) return std::nullopt;
        return 0.3;
    });
    for (frame = 1; frame <= 100; ++frame) engine->frame(0.05);
    // 1.0 + 9 x 0.3 = 3.7 s: frame 74 at the latest, whatever rounding the frames bring.
    ASSERT_EQ(ranAt.size(), 10u);
    EXPECT_GE(ranAt.front(), 20);
    EXPECT_LE(ranAt.front(), 21);
    EXPECT_GE(ranAt.back(), 74);
    EXPECT_LE(ranAt.back(), 75);
    EXPECT_EQ(engine->sequences().count(), 0u);
}

TEST_F(SceneTest, DialogAnswersArriveOnALaterFrame) {
    int answered = 0;
    engine->dialogs().showTwoButton(eng::Owner::engine(), "", "Continue?", [&](bool yes) { answered = yes ? 1 : 2; });
    EXPECT_TRUE(engine->dialogs().isOpen());
    // A tap on the dialog's yes button closes it; the game hears of it in a frame step.
    auto l = engine->dialogs().layout(engine->view().canvasW, engine->view().canvasH);
    engine->input().press(engine->view().canvasToScreen({l.yes.x, l.yes.y, 0}));
    engine->input().release();
    eng::Object* behind = world().create("Behind");
    behind->hit = std::make_unique<eng::HitArea>();
    behind->hit->w = behind->hit->h = 100;  // covers the whole screen under the dialog
    behind->addBehaviour(std::make_unique<Probe>());
    engine->frame(0.0);
    EXPECT_FALSE(engine->dialogs().isOpen());
    EXPECT_EQ(answered, 0);                                              // not in the frame of the tap
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "tap Behind"), 0);  // the dialog was modal
    engine->frame(0.0);
    EXPECT_EQ(answered, 1);

    engine->dialogs().showOneButton(eng::Owner::engine(), "", "Saved.", [&] { answered = 3; });
    engine->dialogs().answer(eng::Dialogs::Answer::Close);
    EXPECT_EQ(answered, 1);  // not inside the answer itself
    engine->frame(0.0);
    EXPECT_EQ(answered, 3);
}

}  // namespace

namespace {

// Makes a Probe object "Made" at (2, 0) when its trigger comes: a fixed tick, a tap on it, or
// the answer of a dialog it opened. All three come before the start steps of their frame.
class Maker : public eng::Behaviour {
public:
    std::string when;
    bool armed = false;
    void fixedUpdate() override {
        if (when == "fixed" && armed) make();
    }
    void onTap() override {
        if (when == "tap") make();
    }
    void ask() {
        eng::engine().dialogs().showOneButton(this, "", "Make one?", [this] { make(); });
    }
    void make() {
        armed = false;
        eng::Object* o = eng::engine().world().create("Made");
        o->position = {2, 0, 0};
        o->hit = std::make_unique<eng::HitArea>();
        o->addBehaviour(std::make_unique<Probe>());
    }
};
TT_BEHAVIOUR(Maker);

TEST_F(SceneTest, ABehaviourStartsOnlyInAFrameAfterTheOneThatMadeIt) {
    eng::View& v = engine->view();
    for (const char* when : {"fixed", "tap", "answer"}) {
        SCOPED_TRACE(when);
        eng::Object* m = world().create("Maker");
        m->position = {-2, 0, 0};
        m->hit = std::make_unique<eng::HitArea>();
        auto* maker = static_cast<Maker*>(m->addBehaviour(std::make_unique<Maker>()));
        maker->when = when;
        engine->frame(0.0);  // the maker starts
        g_log.clear();

        // The frame in which Made is created: it takes no step of its own, not even a tap on
        // it in that frame (after a fixed tick has made it).
        if (maker->when == "fixed") {
            maker->armed = true;
            engine->input().press(v.worldToScreen({2, 0, 0}));
        } else if (maker->when == "tap") {
            engine->input().press(v.worldToScreen({-2, 0, 0}));
        } else {
            maker->ask();
            ASSERT_TRUE(engine->dialogs().answer(eng::Dialogs::Answer::Close));
        }
        engine->input().release();
        engine->frame(0.02);
        ASSERT_NE(world().find("Made"), nullptr);
        EXPECT_EQ(g_log, std::vector<std::string>{});

        // The next frame starts it; a tap in that frame reaches it, started.
        engine->input().press(v.worldToScreen({2, 0, 0}));
        engine->input().release();
        engine->frame(0.0);
        EXPECT_EQ(g_log, (std::vector<std::string>{"start Made", "tap Made", "update Made"}));

        world().destroy(world().find("Made"));
        world().destroy(m);
        engine->frame(0.0);
    }
}

// Leaves a dialog, a rewarded-video request and a waiting sequence with the services, each of
// which writes into this behaviour when it is answered.
class Asker : public eng::Behaviour {
public:
    std::vector<std::string> heard;
    void start() override {
        auto& e = eng::engine();
        e.dialogs().showTwoButton(this, "", "Leave?", [this](bool yes) { note(yes ? "yes" : "no"); });
        eng::RewardedEvents ev;
        ev.loaded = [this] { note("loaded"); };
        e.ads().loadRewarded(e.ads().createRewarded(this, "unit", ev));
        e.sequences().start(gameObject(), {{0.5, [this] { note("waited"); }}});
    }
    void note(const char* what) {
        heard.push_back(what);
        g_log.push_back(what);
    }
};
TT_BEHAVIOUR(Asker);

TEST_F(SceneTest, CallbacksWhoseOwnerIsGoneAreDropped) {
    struct Case {
        const char* how;
        bool persistent, changeScene, answerFirst, survives;
    };
    const Case cases[] = {
        {"destroyed, then answered", false, false, false, false},
        {"answered, then destroyed", false, false, true, false},
        {"scene left, then answered", false, true, false, false},
        {"answered, then scene left", false, true, true, false},
        {"persistent, scene left", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine.reset();
        eng::EngineOptions options = dir.engineOptions();
        options.ads = "scripted";  // the video loads when the test says so
        engine = std::make_unique<eng::Engine>(options);
        g_log.clear();
        eng::Object* o = world().create("Asker");
        o->setPersistent(c.persistent);
        auto* asker = static_cast<Asker*>(o->addBehaviour(std::make_unique<Asker>()));
        engine->frame(0.0);
        ASSERT_TRUE(engine->dialogs().isOpen());

        if (c.answerFirst) {
            ASSERT_TRUE(engine->dialogs().answer(eng::Dialogs::Answer::Yes));
        }
        if (c.changeScene) {
            ASSERT_TRUE(engine->loadSceneNow("S"));
        } else {
            world().destroy(o);
            world().collect();  // the behaviour's memory is freed now
        }
        EXPECT_EQ(engine->dialogs().isOpen(), c.survives && !c.answerFirst);
        if (!c.answerFirst) {
            EXPECT_EQ(engine->dialogs().answer(eng::Dialogs::Answer::Yes), c.survives);
        }
        ASSERT_TRUE(engine->ads().script("loaded on"));
        for (int i = 0; i < 40; ++i) engine->frame(1.0 / 60);

        std::vector<std::string> want;
        if (c.survives) want = {"loaded", "yes", "waited"};
        EXPECT_EQ(g_log, want);
        if (c.survives) {
            EXPECT_EQ(asker->heard, want);
        }
        EXPECT_EQ(engine->sequences().count(), 0u);
    }
}

}  // namespace
