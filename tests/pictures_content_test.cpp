// The game's own pictures against its world: every stage's background fills the playfield
// between the head panels and the menu bar's plate and no more, the stages do not share a
// handful of backgrounds, and no enemy kind is another kind's drawing in other colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/content/Templates.h"
#include "platform/render/Picture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Rect {
    float x0, y0, x1, y1;
};

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "x " << r.x0 << " to " << r.x1 << ", y " << r.y0 << " to " << r.y1;
    return s.str();
}

// A picture's pixels with each colour replaced by the order it is first met in: two
// drawings that differ only in their palette come out the same.
std::vector<uint32_t> shapeOf(const eng::Picture& p) {
    std::map<uint32_t, uint32_t> order;
    std::vector<uint32_t> out{uint32_t(p.w), uint32_t(p.h)};
    for (uint32_t px : p.pixels) {
        if ((px >> 24) == 0) px = 0;  // every fully transparent pixel is the same nothing
        out.push_back(order.emplace(px, uint32_t(order.size())).first->second);
    }
    return out;
}

class PicturesContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions o;
        o.contentDir = TT_CONTENT_DIR;
        o.storePath = (dir_.path() / "store.db").string();
        o.headless = true;
        o.ads = "none";
        engine_ = std::make_unique<eng::Engine>(o);
    }

    const eng::Picture& picture(const std::string& image) {
        auto it = pictures_.find(image);
        if (it != pictures_.end()) return it->second;
        std::ifstream in(fs::path(TT_CONTENT_DIR) / (image + ".json"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        auto p = eng::parsePicture(text.str(), &why);
        EXPECT_TRUE(p.has_value()) << image << ": " << why;
        return pictures_[image] = p.value_or(eng::Picture{});
    }

    // Where a node's sprite lies in the world, its parent standing at (px, py).
    Rect extent(const eng::NodeSpec& n, float px, float py) {
        const eng::Picture& p = picture(n.sprite->image);
        const float w = p.w / p.ppu * n.scale.x, h = p.h / p.ppu * n.scale.y;
        const float x = px + n.pos.x, y = py + n.pos.y;
        return {x - w * p.pivotX, y - h * p.pivotY, x + w * (1 - p.pivotX), y + h * (1 - p.pivotY)};
    }

    static const eng::NodeSpec* child(const eng::NodeSpec& n, const std::string& name) {
        for (auto& c : n.children)
            if (c.name == name) return &c;
        return nullptr;
    }

    // The part of the view a stage plays in: the view's full 9:16 width, from the top edge
    // of the menu bar's plate up to the lowest edge of the head panels.
    Rect playfield() {
        auto scene = engine_->templates().loadScene("Main");
        EXPECT_TRUE(scene && scene->halfSize);
        if (!scene || !scene->halfSize) return {};
        const float halfWidth = *scene->halfSize * 9.0f / 16.0f;
        Rect r{-halfWidth, -1e9f, halfWidth, 1e9f};
        for (auto& o : scene->objects) {
            if (o.name.rfind("Head", 0) == 0)
                if (const eng::NodeSpec* frame = child(o, "Frame"); frame && frame->sprite)
                    r.y1 = std::min(r.y1, extent(*frame, o.pos.x, o.pos.y).y0);
            if (o.name == "MenuBar")
                if (const eng::NodeSpec* plate = child(o, "Plate"); plate && plate->sprite)
                    r.y0 = extent(*plate, o.pos.x, o.pos.y).y1;
        }
        EXPECT_LT(r.y1, 1e9f) << "the main scene has no head panel frames";
        EXPECT_GT(r.y0, -1e9f) << "the menu bar has no plate";
        return r;
    }

    // Every stage code with its background child (null when it has none).
    std::map<std::string, const eng::NodeSpec*> stageBacks() {
        std::map<std::string, const eng::NodeSpec*> out;
        const fs::path root = fs::path(TT_CONTENT_DIR) / "Prefabs/Stage";
        for (auto& f : fs::recursive_directory_iterator(root)) {
            if (f.path().extension() != ".json") continue;
            std::string code = f.path().lexically_relative(root).replace_extension().generic_string();
            auto stage = engine_->templates().load("Prefabs/Stage/" + code);
            EXPECT_TRUE(stage) << code;
            if (!stage) continue;
            stages_.push_back(stage);
            const eng::NodeSpec* back = child(*stage, "Back");
            out[code] = back && back->sprite && !back->sprite->image.empty() ? back : nullptr;
        }
        return out;
    }

    testing_support::TempDir dir_;
    std::unique_ptr<eng::Engine> engine_;
    std::map<std::string, eng::Picture> pictures_;
    std::vector<std::shared_ptr<const eng::NodeSpec>> stages_;  // keeps the backs alive
};

TEST_F(PicturesContentTest, EveryStageBackgroundFillsThePlayfieldExactly) {
    const Rect field = playfield();
    EXPECT_NEAR(field.y1 - field.y0, 10.0f, 2.0f) << "the playfield is " << describe(field);
    auto backs = stageBacks();
    EXPECT_GT(backs.size(), 100u);
    for (auto& [code, back] : backs) {
        if (!back) {
            ADD_FAILURE() << code << " has no background";
            continue;
        }
        const Rect r = extent(*back, 0, 0);
        const float e = 1e-3f;
        EXPECT_TRUE(std::abs(r.x0 - field.x0) < e && std::abs(r.x1 - field.x1) < e && std::abs(r.y0 - field.y0) < e &&
                    std::abs(r.y1 - field.y1) < e)
            << code << ": " << back->sprite->image << " covers " << describe(r) << ", the playfield is "
            << describe(field);
    }
}

TEST_F(PicturesContentTest, StagesUseManyDifferentBackgrounds) {
    std::map<std::vector<uint32_t>, std::set<std::string>> drawings;
    for (auto& [code, back] : stageBacks())
        if (back) drawings[shapeOf(picture(back->sprite->image))].insert(back->sprite->image);
    std::string shared;
    for (auto& [shape, images] : drawings)
        if (images.size() > 1)
            for (auto& i : images) shared += " " + i;
    EXPECT_GE(drawings.size(), 35u) << "pictures that are one drawing under other names:" << shared;
}

TEST_F(PicturesContentTest, NoEnemyKindIsAnotherRecoloured) {
    std::vector<std::string> kinds;
    for (auto& f : fs::directory_iterator(fs::path(TT_CONTENT_DIR) / "Prefabs/Area"))
        for (int rank = 1; rank <= 4; ++rank) kinds.push_back(f.path().stem().string() + std::to_string(rank));
    for (int i = 1; i <= 16; ++i) kinds.push_back((i < 10 ? "Rare0" : "Rare") + std::to_string(i));
    std::map<std::vector<uint32_t>, std::string> seen;
    for (auto& kind : kinds) {
        auto enemy = engine_->templates().load("Prefabs/Enemy/" + kind);
        ASSERT_TRUE(enemy && enemy->sprite) << kind << " has no enemy template with a picture";
        auto [at, fresh] = seen.emplace(shapeOf(picture(enemy->sprite->image)), kind);
        EXPECT_TRUE(fresh) << kind << " is " << at->second << "'s drawing in other colours";
    }
    EXPECT_GE(seen.size(), 40u);
}

}  // namespace
