// The slow fades before the endings, through the hub: 125 fixed ticks of single-precision
// steps from the start to the ending scene, and a second start beginning them again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/HubWorld.h"

namespace {

using testing_support::HubWorld;

TEST(SlowFades, ReachTheEndingOnThe125thTickAndRestartOnASecondStart) {
    struct Case {
        const char* cls;
        void (game::MainMgr::*start)();
        const char* ending;
    };
    const Case cases[] = {{"AllBlack", &game::MainMgr::StartAllBlackFadeIn, "Endingbad"},
                          {"AllWhite", &game::MainMgr::StartAllWhiteFadeIn, "Endingtrue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HubWorld w;
        nlohmann::json scene = nlohmann::json::parse(testing_support::kHubScene);
        scene["objects"].push_back({{"name", c.cls},
                                    {"pos", {0, 200}},
                                    {"sprite", {{"image", ""}, {"color", {1, 1, 1, 1}}}},
                                    {"behaviours", {{{"class", c.cls}}}}});
        w.write("Scenes/Main.json", scene.dump());
        w.write(std::string("Scenes/") + c.ending + ".json", R"({"objects": []})");
        w.enterMain();
        eng::Object* fade = w.at(c.cls);
        ASSERT_NE(fade, nullptr);
        // Transparent from its first frame, whatever the scene said.
        EXPECT_EQ(fade->sprite->color.a, 0.0f);
        (w.hub().*c.start)();
        EXPECT_FALSE(w.hub().isActive);
        EXPECT_EQ(fade->position.y, 0.0f);
        w.ticks(60);
        // A second start begins the 125 ticks again.
        (w.hub().*c.start)();
        EXPECT_EQ(fade->sprite->color.a, 0.0f);
        w.ticks(124);
        EXPECT_EQ(w.engine->sceneName(), "Main");
        EXPECT_LT(fade->sprite->color.a, 1.0f);
        w.ticks(1);
        EXPECT_EQ(w.engine->sceneName(), c.ending);
    }
}

}  // namespace
