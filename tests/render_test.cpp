// Drawing through SDL's software renderer into a surface, checked pixel by pixel; the picture
// text format; the label font.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/ads/Ads.h"
#include "platform/content/Resources.h"
#include "platform/device/Dialogs.h"
#include "platform/render/Fonts.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"
#include "platform/render/View.h"
#include "platform/scene/World.h"
#include "support/FakeAds.h"
#include "support/TempDir.h"

namespace {

using eng::Object;
using eng::Vec2;

using testing_support::FakeAds;

struct Rgb {
    int r, g, b;
};

// Must match view.background in SetUp, since inked() counts a pixel as drawn when it differs from
// this colour by as little as one step.
constexpr Rgb kBg{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 6) {
    // The tolerance holds for each channel on its own, bounds included: with tol 6, a red of 249
    // still passes for 255. It absorbs rounding in blending. EXPECT_FALSE(near(...)) needs just
    // one channel to be farther off than tol.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ")";
}

// A 100 x 160 screen, 16 pixels per world unit, canvas at one pixel per canvas unit, black
// background; pictures under a scratch content folder.
class RenderTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::unique_ptr<eng::Resources> res;
    // The surface is the memory that sdl draws into and at() reads from, so it has to outlive sdl.
    // TearDown releases both by hand because they are raw SDL handles.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::Renderer> renderer;
    eng::World world;
    eng::View view;
    eng::Dialogs dialogs;
    FakeAds ads;
    std::ostringstream errors;
    // The stream buffer std::cerr had before SetUp. It has to be put back before errors is
    // destroyed, because std::cerr outlives the fixture and would otherwise write into a dead
    // buffer.
    std::streambuf* oldErr = nullptr;

    void SetUp() override {
        // Set before SDL is used, so that its video side picks the driver without a window or
        // display. The final 1 overwrites a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // From here on, whatever is written to std::cerr collects in errors, where tests can
        // search for messages and count them.
        oldErr = std::cerr.rdbuf(errors.rdbuf());
        // At ppu 4, four pixels make exactly one world unit, which at 16 screen pixels per unit is
        // a 16 x 16 square. Drawn at the origin it covers x 42..57 and y 72..87, the numbers many
        // checks below rest on.
        picture("Red", R"({"ppu": 4, "palette": {"r": "#ff0000"}, "rows": ["rrrr", "rrrr", "rrrr", "rrrr"]})");
        picture("Blue", R"({"ppu": 4, "palette": {"b": "#0000ff"}, "rows": ["bbbb", "bbbb", "bbbb", "bbbb"]})");
        picture("White", R"({"ppu": 4, "palette": {"w": "#fff"}, "rows": ["wwww", "wwww", "wwww", "wwww"]})");
        // Left half red, right half blue; top half red, bottom half blue.
        picture("LeftRight", R"({"ppu": 2, "palette": {"r": "#ff0000", "b": "#0000ff"}, "rows": ["rb"]})");
        picture("TopBottom", R"({"ppu": 2, "palette": {"r": "#ff0000", "b": "#0000ff"}, "rows": ["r", "b"]})");
        // Anchored at its bottom-left corner, with a transparent middle column.
        picture("Corner", R"({"ppu": 1, "pivot": [0, 0], "palette": {"g": "#00ff00"}, "rows": ["g.g"]})");
        // The renderer below is built on *res, so this comes before it.
        res = std::make_unique<eng::Resources>(dir.path());
        surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 160, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        renderer = std::make_unique<eng::Renderer>(sdl, *res);
        view.screenW = 100;
        view.screenH = 160;
        // The half height of the view in world units: 160 px / (2 * 5) = 16 px per unit. The world
        // origin lands on the screen centre (50, 80), and world y grows upwards while screen y
        // grows downwards.
        view.halfSize = 5;  // 16 px per unit
        view.canvasW = 100;
        view.canvasH = 160;
        view.background = {0, 0, 0, 1};
    }
    void TearDown() override {
        // The order matters: the engine's renderer was built on sdl, so it goes while sdl is still
        // alive, and the surface that sdl draws into goes last. The null checks cover a SetUp that
        // stopped at one of its assertions, as TearDown still runs then.
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        std::cerr.rdbuf(oldErr);
    }

    // Writes a file that sprites name as "Sprites/" plus the name, without the ".json" ending. A
    // test that needs its own picture writes it before the first draw that uses it.
    void picture(const std::string& name, const std::string& text) { dir.write("Sprites/" + name + ".json", text); }

    // The object is named after its picture, so world.find("Red") finds it again. Two sprites of
    // one picture share a name, and tests that make such pairs keep the returned pointer or use it
    // at once.
    Object* sprite(const std::string& image, float x, float y, Object* parent = nullptr) {
        Object* o = world.create(image, parent);
        o->position = {x, y, 0};
        o->sprite = std::make_unique<eng::Sprite>();
        o->sprite->image = "Sprites/" + image;
        return o;
    }
    // Objects made with this as parent are placed in canvas units from the screen centre instead
    // of world units. With the view of SetUp, one canvas unit is one pixel.
    Object* canvasRoot() {
        Object* c = world.create("Canvas");
        c->setCanvasRoot(true);
        return c;
    }

    void draw() {
        renderer->draw(world, view, dialogs, ads);
        // SDL may queue drawing commands until it must run them. Without the flush, at() and
        // inked() could read the pixels of the previous frame.
        SDL_RenderFlush(sdl);
    }
    Rgb at(int x, int y) const {
        // The pitch is the length of a row in bytes, padding included, so dividing by 4 turns it
        // into 32-bit pixels. Nothing checks the bounds: x must be in 0..99 and y in 0..159.
        uint32_t p = static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
        // In ARGB8888 alpha sits in the top byte, then red, green and blue. 0xFFFF0000 gives (255,
        // 0, 0); alpha is dropped.
        return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    }
    // Columns and rows (inclusive bounds) that hold anything but the background.
    struct Box {
        // The low edges start above and the high edges below real coordinates, so the first inked
        // pixel sets all four through min and max. If none is found, x1 stays -1, which is what
        // empty() tests.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        bool empty() const { return x1 < 0; }
    };
    // Compares exactly, unlike near(), so even a faint antialiased edge widens the box. That is
    // what lets tests assert edges to the pixel.
    Box inked(Rgb bg = kBg) const {
        Box b;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                Rgb c = at(x, y);
                if (c.r == bg.r && c.g == bg.g && c.b == bg.b) continue;
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
        return b;
    }
};

TEST_F(RenderTest, SpriteCoversItsWorldRectAtTheCameraAndScale) {
    // 4 px at 4 ppu = 1 unit = 16 px, centred on (1, 1): x 58..73, y 56..71.
    sprite("Red", 1, 1);
    draw();
    EXPECT_TRUE(near(at(66, 64), kRed));
    Box b = inked();
    EXPECT_EQ(b.x0, 58);
    EXPECT_EQ(b.x1, 73);
    EXPECT_EQ(b.y0, 56);
    EXPECT_EQ(b.y1, 71);

    // The camera moves the world; scale 2 doubles the size about the pivot.
    view.center = {1, 1};
    // 4 px at 4 ppu doubled is 32 px. The camera now looks at the sprite's own position, so it is
    // centred on (50, 80) and covers x 34..65, y 64..95.
    world.find("Red")->scale = {2, 2, 1};
    draw();
    b = inked();
    EXPECT_EQ(b.x0, 34);
    EXPECT_EQ(b.x1, 65);
    EXPECT_EQ(b.y0, 64);
    EXPECT_EQ(b.y1, 95);
    EXPECT_EQ(renderer->lastFrame().scaledCopies, 0) << "a texture at the drawn size is made";

    // Pivot at the bottom-left corner and a transparent pixel: 1 ppu = 16 px a pixel.
    world.clearScene();
    // The three pixels run from the pivot at x 50 to 97: green 50..65, clear 66..81, green 82..97.
    // The pivot is the bottom edge, so the picture stands on y 79 and reaches up to 64.
    view.center = {0, 0};
    sprite("Corner", 0, 0);
    draw();
    EXPECT_TRUE(near(at(58, 72), kGreen));
    EXPECT_TRUE(near(at(66, 72), kBg)) << "'.' is transparent";
    EXPECT_TRUE(near(at(90, 72), kGreen));
    b = inked();
    EXPECT_EQ(b.x0, 50);
    EXPECT_EQ(b.y1, 79);
    EXPECT_EQ(b.y0, 64);
}

TEST_F(RenderTest, FlipsAndNegativeScaleMirror) {
    struct Case {
        const char* image;
        bool flipX, flipY;
        float sx, sy;
        Rgb first, second;  // left then right, or top then bottom
    };
    // A flip and a negative scale on the same axis cancel out, as the fourth case shows: flipX
    // with scale -1 puts red back on the left. The TopBottom rows check the same for the vertical
    // axis.
    const Case cases[] = {
        {"LeftRight", false, false, 1, 1, kRed, kBlue},  {"LeftRight", true, false, 1, 1, kBlue, kRed},
        {"LeftRight", false, false, -1, 1, kBlue, kRed}, {"LeftRight", true, false, -1, 1, kRed, kBlue},
        {"TopBottom", false, false, 1, 1, kRed, kBlue},  {"TopBottom", false, true, 1, 1, kBlue, kRed},
        {"TopBottom", false, false, 1, -1, kBlue, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " flip " + std::to_string(c.flipX) + std::to_string(c.flipY) + " scale " +
                     std::to_string(c.sx) + "," + std::to_string(c.sy));
        world.clearScene();
        Object* o = sprite(c.image, 0, 0);
        o->sprite->flipX = c.flipX;
        o->sprite->flipY = c.flipY;
        o->scale = {c.sx, c.sy, 1};
        draw();
        // Each picture pixel is 8 screen pixels, around the centre (50, 80).
        bool horizontal = std::string(c.image) == "LeftRight";
        // LeftRight covers x 42..49 and 50..57, so 46 and 54 lie in the middle of its halves, well
        // away from the edges. TopBottom does the same with y 76 and 84.
        Rgb a = horizontal ? at(46, 80) : at(50, 76);
        Rgb b = horizontal ? at(54, 80) : at(50, 84);
        EXPECT_TRUE(near(a, c.first));
        EXPECT_TRUE(near(b, c.second));
    }
}

TEST_F(RenderTest, RotationIsCounterClockwiseAboutThePivot) {
    Object* o = sprite("LeftRight", 0, 0);
    o->rotation = 90;  // the right (blue) half turns to the top
    draw();
    EXPECT_TRUE(near(at(50, 76), kBlue));
    EXPECT_TRUE(near(at(50, 84), kRed));
    // Unturned, the picture is 16 x 8 px and covers x 42..57. Turned by 90 degrees it is 8 px
    // wide, x 46..53, so a point at x 44 has to fall back to the background.
    EXPECT_TRUE(near(at(44, 80), kBg));
}

TEST_F(RenderTest, ColourAndAlphaModulate) {
    Object* o = sprite("White", 0, 0);
    o->sprite->color = {1, 0, 0, 1};
    draw();
    EXPECT_TRUE(near(at(50, 80), kRed));
    // White at half alpha over black gives 255 * 0.5, about 128, in each channel. The target is
    // cleared per frame, so the red drawn before leaves no trace.
    o->sprite->color = {1, 1, 1, 0.5f};
    draw();
    EXPECT_TRUE(near(at(50, 80), {128, 128, 128}));
    // Equal order and depth put the later object on top. Blue becomes 0.5 * 255 + 0.5 * 128 = 191,
    // while red and green fall to 64. Two blends round twice, hence the wider tolerance of 8.
    sprite("Blue", 0, 0)->sprite->color = {1, 1, 1, 0.5f};  // half blue over half white
    draw();
    EXPECT_TRUE(near(at(50, 80), {64, 64, 191}, 8));
}

// A picture with nothing to show through is copied plainly, with the pixels blending would
// give; whatever has a see-through pixel, a fade or a turn still blends.
TEST_F(RenderTest, OpaquePicturesAreCopiedWithoutBlendingToTheSamePixels) {
    // The eight-digit form puts alpha last: 0x80 is 128 of 255, slightly over half. Over blue that
    // leaves 255 - 128 = 127 of the blue, where a fade of 0.5 is expected to leave 128.
    picture("HalfRed", R"({"ppu": 4, "palette": {"h": "#ff000080"}, "rows": ["hhhh", "hhhh", "hhhh", "hhhh"]})");
    struct Case {
        const char* what;
        const char* top;
        float alpha;
        float turn;
        int opaqueCopies;  // the blue beneath is always one
        Rgb centre;
        // The centre of that pixel is 6.5 px left of and 6.5 px above the middle. A 16 px square
        // turned by 45 degrees reaches as far as |dx| + |dy| = 8 * 1.414, about 11.3, and 13 is
        // beyond that, so the blue beneath shows.
        Rgb corner;  // (43, 73): inside the square, outside a square turned by 45 degrees
    };
    const Case cases[] = {
        {"opaque over opaque", "Red", 1, 0, 2, kRed, kRed},
        {"faded", "Red", 0.5f, 0, 1, {128, 0, 128}, {128, 0, 128}},
        {"turned", "Red", 1, 45, 1, kRed, kBlue},
        {"see-through pixels", "HalfRed", 1, 0, 1, {128, 0, 127}, {128, 0, 127}},
    };
    for (const Case& c : cases) {
        sprite("Blue", 0, 0);
        Object* top = sprite(c.top, 0, 0);
        top->sprite->order = 1;
        top->sprite->color.a = c.alpha;
        top->rotation = c.turn;
        draw();
        // The count tells which path was taken and the colours tell that the path makes no visible
        // difference. Either check alone would miss half of the rule.
        EXPECT_EQ(renderer->lastFrame().opaqueCopies, c.opaqueCopies) << c.what;
        EXPECT_TRUE(near(at(50, 80), c.centre, 2)) << c.what;
        EXPECT_TRUE(near(at(43, 73), c.corner, 2)) << c.what;
        // The cases share one world, so this pair has to go before the next is made. Leftovers
        // would be drawn as well, change the copy count and make the lookup by name ambiguous.
        world.destroy(world.find(c.top));
        world.destroy(world.find("Blue"));
        world.collect();
    }
    // A transparent middle column lets the red beneath show; the opaque red is plain.
    sprite("Red", 0, 0);
    // The pivot lands at x 50 - 24 = 26, y 80 + 8 = 88, giving columns 26..41, 42..57 and 58..73.
    // The clear middle one lies exactly over the red square, so red must come through untouched,
    // with tolerance 0.
    sprite("Corner", -1.5f, -0.5f)->sprite->order = 1;
    draw();
    EXPECT_EQ(renderer->lastFrame().opaqueCopies, 1);
    EXPECT_TRUE(near(at(50, 80), kRed, 0));
    EXPECT_TRUE(near(at(30, 80), kGreen, 0));
}

TEST_F(RenderTest, OverlapOrderFollowsOrderThenDepthThenScene) {
    struct Case {
        const char* what;
        int redOrder, blueOrder;
        float redZ, blueZ;
        Rgb top;
    };
    // Red is always made first in the scene.
    const Case cases[] = {
        {"same order and z: later in the scene on top", 0, 0, 0, 0, kBlue},
        {"higher order on top even if earlier", 1, 0, 0, 0, kRed},
        {"larger z is farther", 0, 0, 0, 5, kRed},
        {"smaller z is nearer", 0, 0, -1, 0, kRed},
        {"order beats z", 0, 1, -5, 5, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clearScene();
        Object* red = sprite("Red", 0, 0);
        // A quarter unit is 4 px, so blue covers x 46..61 and red 42..57. The checked x 54 lies in
        // the overlap, where the colour shows which of the two was drawn last.
        Object* blue = sprite("Blue", 0.25f, 0);
        red->sprite->order = c.redOrder;
        blue->sprite->order = c.blueOrder;
        red->position.z = c.redZ;
        blue->position.z = c.blueZ;
        draw();
        EXPECT_TRUE(near(at(54, 80), c.top));
    }

    // The canvas is drawn over the world whatever the orders.
    world.clearScene();
    Object* worldRed = sprite("Red", 0, 0);
    worldRed->sprite->order = 100;
    Object* ui = sprite("Blue", 0, 0, canvasRoot());
    ui->sprite->order = -100;
    // One unit times 8 is 8 canvas units, here 8 px, so the blue covers the centre. Unscaled it
    // would be a single pixel wide.
    ui->scale = {8, 8, 1};
    draw();
    EXPECT_TRUE(near(at(50, 80), kBlue));
}

TEST_F(RenderTest, CanvasIgnoresTheCameraAndUsesTheCanvasScale) {
    Object* canvas = canvasRoot();
    Object* ui = sprite("Red", 20, 0, canvas);
    ui->scale = {8, 8, 1};  // 1 canvas unit a picture unit: 8 units wide, 8 px at canvas scale 1
    // Would shift a world sprite by 48 px on both axes; the canvas sprite has to stay at x 50 + 20
    // = 70.
    view.center = {3, 3};
    draw();
    Box b = inked();
    EXPECT_EQ(b.x0, 66);
    EXPECT_EQ(b.x1, 73);
    EXPECT_EQ(b.y0, 76);
    EXPECT_EQ(b.y1, 83);

    // A 200-unit-wide canvas on a 100 px screen: half scale, same place in canvas terms.
    view.canvasW = 200;
    view.canvasH = 320;
    draw();
    b = inked();
    EXPECT_EQ(b.x0, 58);
    EXPECT_EQ(b.x1, 61);
    EXPECT_EQ(renderer->lastFrame().scaledCopies, 0);
}

TEST_F(RenderTest, HiddenThingsDrawNothingAndABadPictureIsReportedOnce) {
    Object* off = world.create("Off");
    // The sprite made next is active itself; it has to stay hidden because its parent is not.
    off->setActive(false);
    sprite("Red", 0, 0, off);
    sprite("Red", 1, 1)->sprite->enabled = false;
    sprite("Red", -1, -1)->sprite->image = "";
    // Row 2 is shorter than row 1, which makes the picture malformed. Rows are counted from 1 in
    // the message.
    picture("Broken", R"({"palette": {"k": "#000"}, "rows": ["kk", "k"]})");
    sprite("Broken", 0, 2);
    sprite("Missing", 0, -2);
    draw();
    // The second frame meets the same bad pictures again. A report per frame would put the message
    // into errors twice.
    draw();
    EXPECT_TRUE(inked().empty());
    std::string err = errors.str();
    std::string broken = (dir.path() / "Sprites/Broken.json").string() + ": malformed picture: row 2 has 1 characters";
    EXPECT_NE(err.find(broken), std::string::npos) << err;
    // The first and the last match at the same position means there is exactly one.
    EXPECT_EQ(err.find(broken), err.rfind(broken)) << "reported once";
    EXPECT_NE(err.find("Sprites/Missing.json: no such picture"), std::string::npos) << err;
    EXPECT_EQ(renderer->picture("Sprites/Broken"), nullptr);
    // No object in this test uses this picture, so the lookup has to work without a draw having
    // asked for it first.
    const eng::PictureInfo* info = renderer->picture("Sprites/Corner");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->w, 3);
    EXPECT_EQ(info->h, 1);
    EXPECT_EQ(info->ppu, 1);
}

TEST_F(RenderTest, ASpriteTooLargeToDrawIsReportedOnceAndNotDrawn) {
    // One pixel at this ppu is 1e9 world units, or 1.6e10 screen pixels, more than a 32-bit int
    // can hold. The size therefore has to be judged before it becomes an integer or a texture is
    // made.
    picture("Vast", R"({"ppu": 1e-9, "palette": {"r": "#ff0000"}, "rows": ["r"]})");
    sprite("Vast", 0, 0);
    // Here the picture is ordinary and the scale makes it too large: 1 unit * 1e12 * 16 px. Only
    // the width is over the limit, which is enough to refuse the sprite.
    sprite("Red", 0, 0)->scale = {1e12f, 1, 1};
    draw();
    draw();
    EXPECT_TRUE(inked().empty());
    EXPECT_EQ(renderer->lastFrame().sprites, 0);
    EXPECT_EQ(renderer->lastFrame().texturesMade, 0);
    std::string err = errors.str();
    for (const char* what :
         {"sprite \"Vast\": picture \"Sprites/Vast\" would be drawn larger than 65536 pixels a side",
          "sprite \"Red\": picture \"Sprites/Red\" would be drawn larger than 65536 pixels a side"}) {
        EXPECT_NE(err.find(what), std::string::npos) << err;
        EXPECT_EQ(err.find(what), err.rfind(what)) << "reported once";
    }
}

TEST_F(RenderTest, SteadyFramesMakeNoTexturesAndUnusedOnesGo) {
    Object* canvas = canvasRoot();
    // Five sizes of one picture, 16 to 80 px, so that the steady frame below has to keep several
    // textures of the same picture at once.
    for (int i = 0; i < 5; ++i) sprite("Red", float(i) - 2, 0)->scale = {float(i + 1), float(i + 1), 1};
    Object* l = world.create("Label", canvas);
    l->label = std::make_unique<eng::Label>();
    l->label->text = "HP 10";
    draw();
    EXPECT_GT(renderer->lastFrame().texturesMade, 0);
    EXPECT_EQ(renderer->lastFrame().textsMade, 1);
    draw();
    EXPECT_EQ(renderer->lastFrame().texturesMade, 0);
    EXPECT_EQ(renderer->lastFrame().textsMade, 0);
    EXPECT_EQ(renderer->lastFrame().scaledCopies, 0);
    EXPECT_EQ(renderer->lastFrame().sprites, 5);
    EXPECT_EQ(renderer->lastFrame().labels, 1);
    // What a steady frame keeps, taken as the base for the bound after the loop. If no text were
    // dropped, the 400 texts would add about 400 textures, twice what the bound lets through.
    int held = renderer->lastFrame().cachedTextures;

    // A number that changes every frame must not pile up textures.
    for (int i = 0; i < 400; ++i) {
        l->label->text = "HP " + std::to_string(i);
        draw();
    }
    EXPECT_LT(renderer->lastFrame().cachedTextures, held + 200);
}

TEST_F(RenderTest, ASpriteGrowingEveryFrameStaysInPlace) {
    // Past a few sizes in a row the picture is stretched by SDL instead of resampled per
    // frame; it must land in the same place, mirrored the same way.
    Object* o = sprite("LeftRight", 0, 0);
    o->sprite->flipX = true;
    // Each step makes the sprite 2 px wider, so no size occurs twice and a texture kept from an
    // earlier frame cannot fit. That is what leads to the stretched copy.
    for (int i = 0; i <= 20; ++i) {
        float s = 1 + i * 0.125f;  // the last is 3.5: 56 x 28 px
        o->scale = {s, s, 1};
        draw();
    }
    ASSERT_EQ(renderer->lastFrame().scaledCopies, 1) << "the stretched copy is what this checks";
    Box b = inked();
    // 56 px centred on 50 gives x 22..77, and 28 px centred on 80 gives y 66..93. These are the
    // edges a texture made at that size would have too.
    EXPECT_EQ(b.x0, 22);
    EXPECT_EQ(b.x1, 77);
    EXPECT_EQ(b.y0, 66);
    EXPECT_EQ(b.y1, 93);
    EXPECT_TRUE(near(at(30, 80), kBlue));
    EXPECT_TRUE(near(at(70, 80), kRed));

    // Once it holds still, it gets its own texture again.
    for (int i = 0; i < 31; ++i) draw();
    EXPECT_EQ(renderer->lastFrame().scaledCopies, 0);
    // b was measured on the stretched copy, so this compares both ways of drawing: the switch back
    // must not make the sprite jump.
    EXPECT_EQ(b.x0, inked().x0);
}

TEST_F(RenderTest, LabelsAlignOnTheirAnchor) {
    if (!renderer->fonts().ok()) GTEST_SKIP() << "no font";
    Object* canvas = canvasRoot();
    Object* l = world.create("Label", canvas);
    l->label = std::make_unique<eng::Label>();
    l->label->text = "Tap";
    l->label->size = 20;
    struct Case {
        eng::Align align;
        const char* name;
    };
    for (Case c :
         {Case{eng::Align::Left, "left"}, Case{eng::Align::Center, "center"}, Case{eng::Align::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        l->label->align = c.align;
        draw();
        Box b = inked();
        ASSERT_FALSE(b.empty());
        // The line's middle is at the anchor's height (y 80).
        EXPECT_LT(b.y0, 80);
        EXPECT_GT(b.y1, 80);
        if (c.align == eng::Align::Left) {
            EXPECT_GE(b.x0, 50);
            // A glyph seldom starts right at its origin, so up to 3 px of gap after the anchor at
            // x 50 are allowed. The right-aligned case mirrors this, and the centred one allows 2
            // px either way.
            EXPECT_LT(b.x0, 54);
        } else if (c.align == eng::Align::Right) {
            EXPECT_LE(b.x1, 50);
            EXPECT_GT(b.x1, 46);
        } else {
            EXPECT_LT(std::abs((b.x0 + b.x1) / 2 - 50), 3);
        }
    }
}

TEST_F(RenderTest, JapaneseLabelWrapsInItsWidth) {
    if (!renderer->hasJapaneseFont()) GTEST_SKIP() << "no Japanese font here";
    Object* l = world.create("Label", canvasRoot());
    l->label = std::make_unique<eng::Label>();
    l->label->text = "勇者のレベルが上がった";
    l->label->size = 10;
    l->label->align = eng::Align::Center;
    draw();
    Box line = inked();
    ASSERT_FALSE(line.empty());
    // At size 10 a full-width character takes 10 units, so four fit on a line. Eleven characters
    // need 4 + 4 + 3, three lines. The first draw without a width serves as the measure of one
    // line.
    l->label->width = 40;
    draw();
    Box wrapped = inked();
    ASSERT_FALSE(wrapped.empty());
    EXPECT_LE(wrapped.x1 - wrapped.x0 + 1, 40);
    EXPECT_GE(wrapped.y1 - wrapped.y0, 2 * (line.y1 - line.y0)) << "three lines or more";
}

TEST_F(RenderTest, OverlaysDrawOverEverything) {
    Object* full = sprite("White", 0, 0);
    // One unit times 10 and 20 is 160 x 320 px, larger than the 100 x 160 screen. With white
    // everywhere beneath, a changed pixel can come from an overlay alone.
    full->scale = {10, 20, 1};  // covers the screen
    draw();
    EXPECT_TRUE(near(at(50, 155), {255, 255, 255}));

    ads.banner = true;
    draw();
    EXPECT_FALSE(near(at(50, 155), {255, 255, 255}, 40)) << "banner strip at the bottom";
    EXPECT_TRUE(near(at(50, 60), {255, 255, 255})) << "only a strip";

    ads.shown = {true, "House", "Play more", 3, false, false};
    draw();
    EXPECT_FALSE(near(at(2, 80), {255, 255, 255}, 40)) << "the card fills the screen";
    // The close button appears where taps close the card, once the countdown is over.
    eng::AdCloseBox close = eng::adCloseBox(view.canvasW, view.canvasH);
    // A point 4 units inside the top-left corner of the box. Canvas y grows upwards, so the top is
    // close.y + close.h / 2, and canvasToScreen turns it into a screen position. Near a corner, a
    // button smaller than or beside its tap box would be noticed.
    Vec2 corner = view.canvasToScreen({close.x - close.w / 2 + 4, close.y + close.h / 2 - 4, 0});
    // Read while the ad cannot be closed yet. The same pixel is read again with closable set, so
    // the difference is due to the button and not to the card behind it.
    Rgb waiting = at(int(corner.x), int(corner.y));
    ads.shown.closable = true;
    draw();
    EXPECT_FALSE(near(at(int(corner.x), int(corner.y)), waiting, 10)) << "button drawn in its box";

    // The card and the banner go first, so that what is measured next is the dialog over plain
    // white.
    ads.shown.visible = false;
    ads.banner = false;
    dialogs.showOneButton(eng::Owner::engine(), "", "Saved.", [] {});
    draw();
    Rgb dim = at(2, 2);
    EXPECT_LT(dim.r, 160) << "outside the box the screen is dimmed";
    EXPECT_GT(at(12, 62).r, 200) << "the box is light";
}

TEST_F(RenderTest, SavePngWritesTheTarget) {
    sprite("Red", 0, 0);
    draw();
    std::string file = (dir.path() / "shot.png").string();
    ASSERT_TRUE(renderer->savePng(file));
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    // The loader chooses a format that suits the file, perhaps without alpha or with another byte
    // order. Converting gives px() a known 32-bit layout to compare with.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, 100);
    EXPECT_EQ(argb->h, 160);
    auto px = [&](int x, int y) { return static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x]; };
    // Exact values: opaque red in the sprite and opaque black outside it. The background must be
    // saved with full alpha, not as transparent.
    EXPECT_EQ(px(50, 80), 0xFFFF0000u);
    EXPECT_EQ(px(5, 5), 0xFF000000u);
    SDL_FreeSurface(argb);
}

TEST(PictureFormat, ParsesPaletteRowsPivotAndColourForms) {
    std::string err;
    auto p = eng::parsePicture(
        R"({"ppu": 8, "pivot": [0.5, 0], "palette": {".": null, "a": "#102030", "b": "#fff8", "c": "#11223344", "x": null},
            "rows": ["a.b", "cxa"]})",
        &err);
    ASSERT_TRUE(p) << err;
    EXPECT_EQ(p->w, 3);
    EXPECT_EQ(p->h, 2);
    EXPECT_EQ(p->ppu, 8);
    EXPECT_EQ(p->pivotX, 0.5f);
    EXPECT_EQ(p->pivotY, 0.0f);
    // Pixels run row by row from the top as 0xAARRGGBB, while the text puts alpha last:
    // "#11223344" becomes 0x44112233. Short forms double each digit, so "#fff8" becomes
    // 0x88FFFFFF. A null entry gives 0, fully transparent.
    const std::vector<uint32_t> want{0xFF102030, 0, 0x88FFFFFF, 0x44112233, 0, 0xFF102030};
    EXPECT_EQ(p->pixels, want);

    // With an empty palette '.' is still accepted, so it is transparent without an entry. The
    // missing ppu and pivot fall back to 16 and the middle.
    auto def = eng::parsePicture(R"({"palette": {}, "rows": ["."]})", &err);
    ASSERT_TRUE(def) << err;
    EXPECT_EQ(def->ppu, 16);
    EXPECT_EQ(def->pivotX, 0.5f);
    EXPECT_EQ(def->pivotY, 0.5f);

    // Mirrored resampling at twice the size.
    auto lr = eng::parsePicture(R"({"palette": {"r": "#f00", "b": "#00f"}, "rows": ["rb"]})", &err);
    ASSERT_TRUE(lr);
    // Each source pixel fills two target pixels, and the horizontal mirror puts blue first. No
    // mixed colour appears between them: enlarging keeps the edge hard.
    EXPECT_EQ(eng::resamplePicture(*lr, 4, 1, true, false),
              (std::vector<uint32_t>{0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000}));
}

TEST(PictureFormat, MalformedPicturesSayWhy) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // Some cases sit at a limit. 1e39 fits a double but not a float, while 1e400 fits neither and
    // fails earlier, in reading the number. An é is two bytes in UTF-8, and the first, 195, is
    // named since rows are checked byte by byte. The 40000 brackets would need as many levels of
    // recursion without a depth limit.
    const Case cases[] = {
        {R"({"palette": {"k": "#000"}, "rows": ["kk",)", "not valid JSON: parse error at line 1"},
        {R"(["kk"])", "a picture is a JSON object"},
        {R"({"rows": ["kk"]})", "\"palette\" must be an object"},
        {R"({"palette": {"k": "#000"}})", "\"rows\" must be a non-empty array"},
        {R"({"palette": {"k": "#000"}, "rows": []})", "\"rows\" must be a non-empty array"},
        {R"({"palette": {"k": "#000"}, "rows": [""]})", "row 1 is empty"},
        {R"({"palette": {"k": "#000"}, "rows": ["kk", "kkk"]})", "row 2 has 3 characters, row 1 has 2"},
        {R"({"palette": {"k": "#000"}, "rows": ["kk", 5]})", "row 2 is not a string"},
        {R"({"palette": {"k": "#000"}, "rows": ["kq"]})", "row 1, column 2: 'q' is not in the palette"},
        {R"({"palette": {"k": "#000"}, "rows": ["k\u00e9"]})", "row 1, column 2: byte 195 is not in the palette"},
        {R"({"palette": {"k": "#00"}, "rows": ["k"]})", "palette 'k': colour must be"},
        {R"({"palette": {"k": "#00000g"}, "rows": ["k"]})", "palette 'k': colour must be"},
        {R"({"palette": {"k": 12}, "rows": ["k"]})", "palette 'k': colour must be"},
        {R"({"palette": {"kk": "#000"}, "rows": ["k"]})", "palette key \"kk\" must be one printable ASCII character"},
        {R"({"ppu": 0, "palette": {}, "rows": ["."]})", "\"ppu\" must be a number above 0"},
        {R"({"ppu": "16", "palette": {}, "rows": ["."]})", "\"ppu\" must be a number above 0"},
        {R"({"ppu": 1e39, "palette": {}, "rows": ["."]})", "\"ppu\" must be a number above 0"},
        {R"({"ppu": 1e400, "palette": {}, "rows": ["."]})", "line 1: the number 1e400 is too large to read"},
        {"{\"palette\": {},\n \"rows\": " + std::string(40000, '[') + "}", "line 2: nests deeper than 256 levels"},
        {R"({"palette": {"k": "#000", "k": "#fff"}, "rows": ["k"]})", "\"k\" appears twice"},
        {R"({"pivot": [0.5], "palette": {}, "rows": ["."]})", "\"pivot\" must be [x, y]"},
        {R"({"pallete": {}, "rows": ["."]})", "unknown key \"pallete\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string err;
        EXPECT_FALSE(eng::parsePicture(c.text, &err));
        // Looks for a part of the message, so the wording around the reason may change without
        // breaking the test.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    // Made of '.' alone, which needs no palette entry, so the width of 3000 is the one thing to
    // refuse.
    std::string huge = R"({"palette": {}, "rows": [")" + std::string(3000, '.') + R"("]})";
    std::string err;
    EXPECT_FALSE(eng::parsePicture(huge, &err));
    EXPECT_NE(err.find("larger than 2048"), std::string::npos) << err;
}

TEST(LabelFont, JapaneseFontCoversGameTextAndNamesWhatIsMissing) {
    eng::Fonts fonts;
    ASSERT_TRUE(fonts.ok()) << "no font at all";
    // Filled beforehand to show that covers() clears the string when nothing is missing, instead
    // of leaving old text in it.
    std::string missing = "stale";
    if (fonts.hasJapanese()) {
        EXPECT_TRUE(fonts.covers("勇者のレベルが上がった", &missing)) << fonts.file() << " lacks " << missing;
        EXPECT_TRUE(fonts.covers("志半ばで倒れてしまいました・・・・・\n自宅に戻ります。（×）！", &missing)) << missing;
        EXPECT_EQ(missing, "");
    }
    EXPECT_TRUE(fonts.covers("Close in 3\n", &missing));
    // Private-use code points have no glyph in any ordinary font; each is named once.
    EXPECT_FALSE(fonts.covers("a\U0010FFFDb\U0010FFFD\U0010FFFC", &missing));
    // U+10FFFD occurs twice in the text but is listed once, in order of first appearance, and the
    // plain letters a and b are left out.
    EXPECT_EQ(missing, "\U0010FFFD\U0010FFFC");
    EXPECT_FALSE(fonts.covers("ok\xff", &missing)) << "invalid UTF-8";
    // These three bytes are U+FFFD, the replacement character, which stands in for a byte that is
    // not valid UTF-8.
    EXPECT_EQ(missing, "\xEF\xBF\xBD");
}

std::string repeat(const std::string& s, int times) {
    std::string out;
    // The loop leaves a space at the end if s ends with one. It is trimmed afterwards because
    // laid-out lines do not end in spaces, and the rejoined text could then not equal the input.
    for (int i = 0; i < times; ++i) out += s;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The first character of a line, and whether it is one a line may not start with.
bool badLineStart(const std::string& line) {
    static const std::u32string noStart = U"、。・）」！？ーぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    size_t at = 0;
    char32_t first = 0;
    // These marks take several bytes in UTF-8, so the first code point is decoded instead of
    // comparing the first byte, which many harmless characters share.
    eng::Fonts::nextCodePoint(line, at, first);
    return noStart.find(first) != std::u32string::npos;
}

TEST(LabelFont, LinesKeepInTheirWidthAndFollowTheLineBreakingRules) {
    eng::Fonts fonts;
    if (!fonts.hasJapanese()) GTEST_SKIP() << "no Japanese font here";
    struct Case {
        std::string text;
        float width;  // at size 16
        bool words;   // Latin: every break replaces a space
    };
    const Case cases[] = {
        {"最後まで遊んでいただきありがとうございます。クリア報酬として、左上の主人公をタップすると敵の経験値とお金を取"
         "得できます。",
         240, false},
        {"志半ばで倒れてしまいました・・・・・ 自宅に戻ります。", 100, false},
        {"「ゲームデータ」をリセットして、最初からやり直しますか？（オールクリア後の特典は残ります）", 120, false},
        {"Thank you for playing. When you tap the main character on the upper left, the ability is added.", 150, true},
        {"Would you like to reset the game data and start over?\nBenefits after all clear will remain", 200, true},
        // Long texts: a hundred lines and more.
        {repeat("The hero climbs the tower and strikes again. ", 80), 150, true},
        {repeat("勇者は塔を登り、ふたたび攻撃した。", 60), 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const std::vector<std::string> ls = fonts.layout(c.text, 16, c.width);
        ASSERT_GT(ls.size(), 1u);
        std::string joined;
        for (size_t i = 0; i < ls.size(); ++i) {
            // The slack of 0.01 percent is for float rounding in the summed advances; it is far
            // less than the width of a character.
            EXPECT_LE(eng::lineWidth(ls[i], fonts.advanceAt(16)), c.width * 1.0001f) << ls[i];
            // An assertion that stops the test, because front() and back() below are undefined on
            // an empty string.
            ASSERT_FALSE(ls[i].empty());
            if (i > 0) {
                EXPECT_FALSE(badLineStart(ls[i])) << "line starts with a mark that may not: " << ls[i];
            }
            EXPECT_NE(ls[i].back(), ' ');
            EXPECT_NE(ls[i].front(), ' ');
            joined += ls[i];
            if (c.words && i + 1 < ls.size()) joined += ' ';
        }
        // Only breaks were added: Latin lines rejoin with spaces, Japanese ones directly (a
        // space at a break goes).
        std::string flat = c.text;
        // A line break in the text ends a line just as wrapping does, and joined gets a space
        // there too, so both count as a space.
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        if (!c.words) {
            // A space in Japanese text vanishes if a line breaks there and stays if not. Taking
            // spaces out of both strings makes the comparison independent of where the breaks
            // fell.
            flat.erase(std::remove(flat.begin(), flat.end(), ' '), flat.end());
            joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        }
        EXPECT_EQ(joined, flat);
    }
}

// A whole screen at several window sizes over the game's 360x640 canvas, each label drawn on
// its own so its ink can be measured.
class WindowSizes : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Built from dir.path(), so dir has to stay declared above it: members are initialised in the
    // order of declaration.
    eng::Resources res{dir.path()};
    eng::Dialogs dialogs;
    FakeAds ads;

    struct Drawn {
        eng::LabelLayout layout;
        int inkW = 0, inkH = 0;  // pixels
        float scale = 0;         // pixels per canvas unit
    };
    Drawn draw(int w, int h, const eng::Label& label) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        Drawn out;
        {
            // The inner block ends the engine's renderer before SDL_DestroyRenderer runs below.
            // The layout and scale are copied into out because the renderer and the view do not
            // survive the block.
            eng::Renderer renderer(sdl, res);
            eng::World world;
            eng::View view;
            view.screenW = w;
            view.screenH = h;
            view.background = {0, 0, 0, 1};
            // The banner's strip, as in play: the canvas is then drawn at a scale that is no
            // whole number of pixels at any of these sizes.
            view.reserveBottom = eng::kBannerHeight;
            Object* canvas = world.create("Canvas");
            canvas->setCanvasRoot(true);
            Object* o = world.create("Label", canvas);
            // The canvas spans -180..180, so the anchor is 30 units from the left edge. That
            // leaves 330 units to its right, more than the widest box among the cases, 300.
            o->position = {-150, 0, 0};
            o->label = std::make_unique<eng::Label>(label);
            renderer.draw(world, view, dialogs, ads);
            SDL_RenderFlush(sdl);
            out.layout = renderer.layoutLabel(*o, view);
            out.scale = view.canvasScale();
        }
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        out.inkW = x1 - x0 + 1;
        out.inkH = y1 - y0 + 1;
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        return out;
    }
};

TEST_F(WindowSizes, LabelsBreakAndFitTheSameAtEveryWindowSize) {
    if (!eng::Fonts().hasJapanese()) GTEST_SKIP() << "no Japanese font here";
    auto label = [](std::string text, int size, float width, bool oneLine, float height = 0) {
        eng::Label l;
        l.height = height;
        l.text = std::move(text);
        l.size = size;
        l.width = width;
        l.oneLine = oneLine;
        l.color = {1, 1, 1, 1};
        return l;
    };
    struct Case {
        const char* why;
        eng::Label label;
        // The exact number of lines expected at each window size, or 0 where it is not checked and
        // the sizes just have to agree with each other.
        size_t lines;
    };
    const Case cases[] = {
        // Ten full-width characters in a box ten characters wide: exactly one line.
        {"rank title", label("とうもろこしマスター", 10, 100, false), 1},
        {"long sentence",
         label(
             "最後まで遊んでいただきありがとうございます。クリア報酬として、左上の主人公をタップすると敵の経験値とお金"
             "を取得できます。",
             10, 166, false),
         0},
        {"item header", label("エナジークリスタル(8)", 11, 86, true), 1},
        {"item header", label("ENERGY CRYSTAL(8)", 11, 86, true), 1},
        {"far too long for one line", label(repeat("ENERGY CRYSTAL ", 6), 11, 86, true), 1},
        // The settings help with a long save path: in its box's height, and its width.
        {"too many lines for its box",
         label("The save is kept in /home/someone/" + repeat("a_long_folder_name_without_spaces/", 8) + "settings.db",
               8, 300, false, 30),
         0},
    };
    // The same 9:16 shape at 1, 1.25, 1.5 and 3 times the canvas. 360 has to come first, because
    // its layout is the one the others are compared with.
    const int sizes[][2] = {{360, 640}, {450, 800}, {540, 960}, {1080, 1920}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why + (": " + c.label.text));
        Drawn first;
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            Drawn d = draw(w, h, c.label);
            ASSERT_FALSE(d.layout.lines.empty());
            if (c.lines) {
                EXPECT_EQ(d.layout.lines.size(), c.lines);
            }
            for (size_t i = 1; i < d.layout.lines.size(); ++i) {
                EXPECT_FALSE(badLineStart(d.layout.lines[i]));
            }
            if (w == 360) {
                first = d;
            } else {
                // Breaks and font size are in canvas terms, so they must not depend on the window.
                // If text were measured in rounded screen pixels, a full line could wrap at one
                // size and not at another.
                EXPECT_EQ(d.layout.lines, first.layout.lines);
                EXPECT_FLOAT_EQ(d.layout.size, first.layout.size);
            }
            // What is drawn keeps to its box (a pixel or two of rounding aside), and a line of
            // text is drawn as one line, not two.
            const int px = int(std::lround(c.label.size * d.scale));
            // The box width is in canvas units and the ink in pixels, hence the factor d.scale.
            // For a 100-unit box at scale 1 this allows up to 105 px.
            EXPECT_LE(d.inkW, c.label.width * d.scale * 1.03f + 2);
            if (c.lines == 1) {
                // One line of ink is about as high as the font size, and two lines would be near
                // twice that, so 1.5 separates them.
                EXPECT_LT(d.inkH, 1.5f * px);
            }
            if (c.label.height > 0) {
                EXPECT_LE(d.inkH, c.label.height * d.scale + 2);
                EXPECT_LT(d.layout.size, c.label.size) << "set smaller to fit";
            }
        }
        if (c.label.oneLine || c.label.height > 0) {
            EXPECT_LE(first.layout.size, c.label.size);
            // Shrinking to fit has a floor at kMinFitScale times the wanted size; the small slack
            // is for float rounding. Checking the first size is enough, as the loop has compared
            // the others with it.
            EXPECT_GE(first.layout.size, c.label.size * eng::Fonts::kMinFitScale - 1e-3f);
        }
    }
}

}  // namespace
