// The home stage of a new game, drawn by the software renderer, against the picture in the
// README. Regenerate docs/screenshot.png when the look changes on purpose:
//   taptower --script tests/scripts/new_game.tt --store /tmp/s.db --seed 1 --lang en
//            --screenshot docs/screenshot.png
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "support/TempDir.h"

namespace {

SDL_Surface* loadArgb(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

TEST(Screenshot, NewGameLooksLikeTheReadme) {
    testing_support::TempDir dir;
    std::string shot = (dir.path() / "shot.png").string();
    {
        eng::AppOptions o;
        o.engine.storePath = (dir.path() / "s.db").string();
        o.engine.cacheDir = (dir.path() / "cache").string();
        o.engine.headless = true;
        o.engine.language = eng::Language::English;
        o.engine.seed = 1;
        o.engine.ads = "scripted";
        eng::App app(o);
        eng::Driver driver(app);
        testing::internal::CaptureStdout();
        int code = driver.runFile(std::string(TT_TESTS_DIR) + "/scripts/new_game.tt", shot);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0);
    }
    SDL_Surface* got = loadArgb(shot);
    SDL_Surface* want = loadArgb(std::string(TT_TESTS_DIR) + "/../docs/screenshot.png");
    ASSERT_NE(got, nullptr) << IMG_GetError();
    ASSERT_NE(want, nullptr) << IMG_GetError();
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    // Tolerant: small colour differences (blending, font hinting) are fine, but a sprite out of
    // place, a missing panel or wrong text changes far more than 1 % of the pixels.
    int off = 0;
    for (int y = 0; y < got->h; ++y) {
        auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(got->pixels) + y * got->pitch);
        auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(want->pixels) + y * want->pitch);
        for (int x = 0; x < got->w; ++x) {
            int worst = 0;
            for (int sh = 0; sh < 24; sh += 8)
                worst = std::max(worst, std::abs(int((a[x] >> sh) & 0xFF) - int((b[x] >> sh) & 0xFF)));
            if (worst > 40) ++off;
        }
    }
    double fraction = double(off) / (got->w * got->h);
    EXPECT_LT(fraction, 0.01) << off << " pixels differ";
    // The frame is not blank: the panels and the room are drawn.
    uint32_t first = static_cast<const uint32_t*>(got->pixels)[0];
    int same = 0;
    for (int i = 0; i < got->w * got->h; i += 97)
        if (static_cast<const uint32_t*>(got->pixels)[i] == first) ++same;
    EXPECT_LT(same, got->w * got->h / 97 / 2);
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
}

}  // namespace
