// The home stage of a new game, drawn by the software renderer, against the picture in the
// README. Regenerate docs/screenshot.png when the look changes on purpose:
//   taptower --script tests/scripts/new_game.tt --store /tmp/s.db --seed 1 --lang en
//            --screenshot docs/screenshot.png
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "support/RunScript.h"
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
        eng::AppOptions o =
            testing_support::scriptedGame((dir.path() / "s.db").string(), (dir.path() / "cache").string());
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

// The bad ending's narration stands on its own plate: a figure falling right behind a caption
// leaves the words readable. Every pixel inside the plate is the plate, the text or a blend of
// the two; nothing of the figure or the room shows through.
TEST(Screenshot, BadEndingCaptionsStandOnAPlate) {
    for (eng::Language lang : {eng::Language::English, eng::Language::Japanese}) {
        SCOPED_TRACE(lang == eng::Language::English ? "en" : "ja");
        testing_support::TempDir dir;
        const std::string shot = (dir.path() / "shot.png").string();
        const std::string script = (dir.path() / "bad.tt").string();
        dir.write("bad.tt",
                  "set store:flag_32 12\nscene Endingbad\nseconds 4\n"

                  "set pos:@FallEnemy.x 0\nset pos:@FallEnemy.y 2.5\nframes 1\n");
        {
            eng::AppOptions o =
                testing_support::scriptedGame((dir.path() / "s.db").string(), (dir.path() / "cache").string(), lang);
            eng::App app(o);
            eng::Driver driver(app);
            testing::internal::CaptureStdout();
            const int code = driver.runFile(script, shot);
            testing::internal::GetCapturedStdout();
            ASSERT_EQ(code, 0);
        }
        SDL_Surface* got = loadArgb(shot);
        ASSERT_NE(got, nullptr) << IMG_GetError();
        // The first caption stands at canvas y 120 on a plate of 340 x 64 canvas units; look
        // inside its border.
        const double k = got->w / 360.0;
        const int x0 = int(got->w / 2 - 160 * k), x1 = int(got->w / 2 + 160 * k);
        const int y0 = int(got->h / 2 - (120 + 24) * k), y1 = int(got->h / 2 - (120 - 24) * k);
        const double plate[3] = {0x16, 0x11, 0x1f}, text[3] = {255, 247, 232};
        int stray = 0, lit = 0;
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(got->pixels) + y * got->pitch);
            for (int x = x0; x < x1; ++x) {
                const double c[3] = {double((row[x] >> 16) & 0xFF), double((row[x] >> 8) & 0xFF),
                                     double(row[x] & 0xFF)};
                // Distance from the line between the plate's colour and the text's.
                double t = 0, len = 0;
                for (int i = 0; i < 3; ++i) {
                    t += (c[i] - plate[i]) * (text[i] - plate[i]);
                    len += (text[i] - plate[i]) * (text[i] - plate[i]);
                }
                t = std::clamp(t / len, 0.0, 1.0);
                double d = 0;
                for (int i = 0; i < 3; ++i) d += std::pow(c[i] - (plate[i] + t * (text[i] - plate[i])), 2);
                if (std::sqrt(d) > 30) ++stray;
                if (t > 0.5) ++lit;
            }
        }
        EXPECT_EQ(stray, 0);
        EXPECT_GT(lit, 100);  // the caption is there
        SDL_FreeSurface(got);
    }
}

}  // namespace
