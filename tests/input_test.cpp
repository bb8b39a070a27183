// Pressing: which object a finger reaches, what the screen's edge hides, the hit shared by a
// frame's askers, and taps that arrive before a behaviour's first frame.
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> g_steps;

class Tapped : public eng::Behaviour {
public:
    void start() override { g_steps.push_back("start " + gameObject()->name()); }
    void onTap() override { g_steps.push_back("tap " + gameObject()->name()); }
};

struct InputTest : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    void SetUp() override {
        g_steps.clear();
        engine = std::make_unique<eng::Engine>(dir.engineOptions());
    }
    eng::World& world() { return engine->world(); }
    eng::View& view() { return engine->view(); }
    // A 2 x 2 hit area at (x, y) in the world, or on the canvas when given one.
    eng::Object* make(const std::string& name, float x, float y, int order = 0, float z = 0,
                      eng::Object* parent = nullptr) {
        eng::Object* o = world().create(name, parent);
        o->position = {x, y, z};
        o->hit = std::make_unique<eng::HitArea>();
        o->hit->w = o->hit->h = 2;
        o->sprite = std::make_unique<eng::Sprite>();
        o->sprite->order = order;
        o->addBehaviour(std::make_unique<Tapped>());
        return o;
    }
    std::string hitName(eng::Vec2 at) {
        eng::Object* o = eng::hitAt(world(), view(), at);
        return o ? o->name() : "nothing";
    }
};

TEST_F(InputTest, TopmostHitAreaWinsAndFullTiesGoToTheLaterObject) {
    struct Case {
        const char* what;
        int orderA;
        float zA;
        bool canvasA;
        int orderB;
        float zB;
        bool canvasB;
        const char* want;
    };
    const Case cases[] = {
        {"equal in everything: later in scene order", 0, 0, false, 0, 0, false, "B"},
        {"higher draw order", 3, 0, false, 0, 0, false, "A"},
        {"higher draw order, later", 0, 0, false, 3, 0, false, "B"},
        {"nearer at equal order", 0, -1, false, 0, 0, false, "A"},
        {"order before depth", 1, 5, false, 0, -5, false, "A"},
        {"the canvas is above the world", 0, 0, true, 9, -9, false, "A"},
        {"both on the canvas, equal: later", 0, 0, true, 0, 0, true, "B"},
    };
    eng::Object* canvas = world().create("Canvas");
    canvas->setCanvasRoot(true);
    const float ppu = view().pixelsPerUnit() / view().canvasScale();  // canvas units per world unit
    for (const Case& c : cases) {
        // A canvas object as large on screen as a world one, over the same centre.
        eng::Object* a = make("A", 0, 0, c.orderA, c.zA, c.canvasA ? canvas : nullptr);
        eng::Object* b = make("B", 0, 0, c.orderB, c.zB, c.canvasB ? canvas : nullptr);
        for (eng::Object* o : {a, b})
            if (o->onCanvas()) o->hit->w = o->hit->h = 2 * ppu;
        EXPECT_EQ(hitName(view().worldToScreen({0, 0, 0})), c.want) << c.what;
        world().destroy(a);
        world().destroy(b);
        world().collect();
    }
}

TEST_F(InputTest, WhatLiesOffTheScreenTakesNoPress) {
    make("Hidden", 0, 999);
    // Straddles the right edge: its visible half can be pressed, the other half cannot.
    const float edgeX = view().screenToWorld({float(view().screenW), 0}).x;
    make("Edge", edgeX, 0);
    const eng::Vec2 hidden = view().worldToScreen({0, 999, 0});
    EXPECT_EQ(hitName(hidden), "nothing");
    EXPECT_EQ(hitName(view().worldToScreen({edgeX - 0.5f, 0, 0})), "Edge");
    EXPECT_EQ(hitName(view().worldToScreen({edgeX + 0.5f, 0, 0})), "nothing");
    float r[4];
    EXPECT_FALSE(eng::pressableRect(*world().find("Hidden"), view(), r));
    ASSERT_TRUE(eng::pressableRect(*world().find("Edge"), view(), r));
    EXPECT_FLOAT_EQ(r[0] + r[2], float(view().screenW));
    EXPECT_FLOAT_EQ(r[2], view().pixelsPerUnit());  // half of two units

    // A finger on the hidden stair's spot reaches nobody.
    engine->frame(0);
    g_steps.clear();
    engine->input().press(hidden);
    engine->frame(0);
    EXPECT_TRUE(g_steps.empty());

    // A wide screen letterboxes the canvas: the bars beside it belong to the world only.
    view().screenW = 720;
    eng::Object* canvas = world().create("Canvas");
    canvas->setCanvasRoot(true);
    make("Wide", 0, 0, 0, 0, canvas)->hit->w = 400;                      // wider than the 360-unit canvas
    const float barX = 720 * 0.5f - 360 * view().canvasScale() / 2 - 5;  // just left of the canvas
    const float canvasLeft = 720 * 0.5f - 360 * view().canvasScale() / 2;
    EXPECT_EQ(hitName({barX, 320}), "nothing");
    EXPECT_EQ(hitName({canvasLeft + 5, 320}), "Wide");
}

TEST_F(InputTest, HeldTargetIsTheTopmostUnderTheFingerAndFollowsIt) {
    make("Left", -2, 0);
    make("Right", 2, 0);
    make("RightTop", 2, 0, 1);
    eng::Input& in = engine->input();
    engine->frame(0);
    EXPECT_EQ(in.heldTarget(world(), view()), nullptr);  // nothing held
    in.press(view().worldToScreen({-2, 0, 0}));
    EXPECT_EQ(in.heldTarget(world(), view()), world().find("Left"));
    in.move(view().worldToScreen({2, 0, 0}));
    EXPECT_EQ(in.heldTarget(world(), view()), world().find("RightTop"));
    // Every asker of the frame gets that answer; a removed object is nobody's.
    world().destroy(world().find("RightTop"));
    EXPECT_EQ(in.heldTarget(world(), view()), nullptr);
    engine->frame(0);
    EXPECT_EQ(in.heldTarget(world(), view()), world().find("Right"));
    in.move(view().worldToScreen({0, 0, 0}));
    EXPECT_EQ(in.heldTarget(world(), view()), nullptr);
    in.move(view().worldToScreen({-2, 0, 0}));
    in.release();
    EXPECT_EQ(in.heldTarget(world(), view()), nullptr);
}

TEST_F(InputTest, ATapBeforeTheFirstFrameStepStartsTheBehaviourThenReachesIt) {
    engine->frame(0);
    make("New", 0, 0);
    // The tap comes in the object's first frame, ahead of that frame's start steps.
    engine->input().press(view().worldToScreen({0, 0, 0}));
    engine->input().release();
    engine->frame(0);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"start New", "tap New"}));
}

// The home stage on the real content: its stair stays put away (y 999) until the dummy falls.
TEST(InputScript, TheHiddenHomeStairCannotBeTapped) {
    testing_support::TempDir dir;
    eng::AppOptions o;
    o.engine = dir.engineOptions();
    o.engine.contentDir = TT_CONTENT_DIR;
    o.engine.ads = "scripted";
    eng::App app(o);
    eng::Driver d(app);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = d.runText(
        "scene Main\nframes 2\nexpect pos:Stage/StageA/StairUp.y == 999\n"
        "tap Stage/StageA/StairUp\nframes 2\nexpect MainMgr.stage_code == House/House01\n"
        "expect nosound se_stair\nhold Stage/StageA/StairUp\n",
        "stair.tt");
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(d.failed(), 0) << out;
    EXPECT_EQ(d.passed(), 3) << out;
    EXPECT_EQ(d.lineErrors(), 2);
    EXPECT_NE(err.find("stair.tt:4: tap Stage/StageA/StairUp: nothing to tap there"), std::string::npos) << err;
    EXPECT_NE(err.find("stair.tt:8: hold Stage/StageA/StairUp: nothing to tap there"), std::string::npos) << err;
    EXPECT_FALSE(app.engine().input().pointerHeld());
}

}  // namespace
