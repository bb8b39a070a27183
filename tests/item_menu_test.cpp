// The item menu of the game's own content with every item held: each cell in a place of its own
// inside the menu's frame, and the count of a stack at the cell's corner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ui/MItemItem.h"
#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "platform/render/Picture.h"
#include "support/RunScript.h"
#include "support/TempDir.h"

namespace {

struct Rect {
    float x0, y0, x1, y1;
    bool inside(const Rect& o) const {
        constexpr float e = 1e-4f;
        return x0 >= o.x0 - e && x1 <= o.x1 + e && y0 >= o.y0 - e && y1 <= o.y1 + e;
    }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Where an object's picture is drawn in the world, `inset` of its pixels in from each edge.
Rect drawn(eng::Resources& res, const eng::Object& o, float inset = 0) {
    std::string why;
    auto text = res.loadText(o.sprite->image);
    EXPECT_TRUE(text) << o.sprite->image;
    auto pic = text ? eng::parsePicture(*text, &why) : std::nullopt;
    EXPECT_TRUE(pic) << o.sprite->image << ": " << why;
    if (!pic) return {};
    const eng::Vec3 at = o.worldPosition();
    const eng::Vec2 s = o.worldScale();
    const float kx = std::fabs(s.x) / pic->ppu, ky = std::fabs(s.y) / pic->ppu;
    const float left = at.x - pic->w * pic->pivotX * kx, bottom = at.y - pic->h * pic->pivotY * ky;
    return {left + inset * kx, bottom + inset * ky, left + (pic->w - inset) * kx, bottom + (pic->h - inset) * ky};
}

Rect hitArea(const eng::Object& o) {
    const eng::Vec3 at = o.worldPosition();
    const eng::Vec2 s = o.worldScale();
    const eng::HitArea& h = *o.hit;
    const float cx = at.x + h.x * s.x, cy = at.y + h.y * s.y;
    const float hw = h.w * std::fabs(s.x) / 2, hh = h.h * std::fabs(s.y) / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

TEST(ItemMenu, EveryCellKeepsItsPlaceWithEveryItemHeldAndStacksShowTheirCount) {
    testing_support::TempDir dir;
    eng::AppOptions o = testing_support::scriptedGame((dir.path() / "s.db").string(), "none");
    eng::App app(o);
    eng::Driver driver(app);

    // Eight of every item but three: one held (no count), none (an empty cell), and a stack
    // too large for the corner.
    std::string script = "scene Main\nframes 2\n";
    for (int i = 0; i < 81; ++i) {
        const int n = i == 1 ? 1 : i == 2 ? 0 : i == 3 ? 12345 : 8;
        script += "set MainMgr.num_item[" + std::to_string(i) + "] " + std::to_string(n) + "\n";
    }
    script += R"tt(tap MenuBar/MenuBtnItem
frames 2
expect label:MItem/Item000/Count == 8
expect visible:MItem/Item000/Count == 1
expect visible:MItem/Item001 == 1
expect missing MItem/Item001/Count
expect visible:MItem/Item002 == 0
expect missing MItem/Item002/Count
expect label:MItem/Item003/Count == 999+
expect label:MItem/Item080/Count == 8
tap MItem/Item080
expect pos:MItem/MItemSelector.x == 3.8
expect label:MainMgr.HeadRightItemName == "CAT AMULET MIRACLE(8)"
)tt";
    testing::internal::CaptureStdout();
    const int code = driver.runText(script, "item menu");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;

    eng::Engine& engine = app.engine();
    eng::Object* menu = engine.world().findPath("MItem");
    ASSERT_NE(menu, nullptr);
    eng::Object* back = menu->child("Back");
    ASSERT_TRUE(back && back->sprite);
    // Inside the frame's outline, two of its pixels wide.
    const Rect frame = drawn(engine.resources(), *back, 2);
    struct Cell {
        std::string name;
        Rect hit, icon;
    };
    std::vector<Cell> cells;
    for (const auto& child : menu->children()) {
        if (!child->get<game::MItemItem>()) continue;
        ASSERT_TRUE(child->hit && child->sprite) << child->name();
        cells.push_back({child->name(), hitArea(*child), drawn(engine.resources(), *child)});
    }
    ASSERT_EQ(cells.size(), 81u);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& a = cells[i];
        EXPECT_TRUE(a.hit.inside(frame)) << a.name << " is tapped outside the frame";
        EXPECT_TRUE(a.icon.inside(frame)) << a.name << " is drawn across the frame";
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const Cell& b = cells[j];
            EXPECT_FALSE(a.hit.overlaps(b.hit)) << a.name << " and " << b.name << " share taps";
            EXPECT_FALSE(a.icon.overlaps(b.icon)) << a.name << " and " << b.name << " are drawn over each other";
        }
    }
}

}  // namespace
