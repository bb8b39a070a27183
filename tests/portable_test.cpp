// The pieces that let the browser build compute what the desktop computes: number text, whole
// numbers drawn from a generator, and PNG files written without a library. Each is held here
// to what the desktop's own library does.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <linebreak.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/content/FloatText.h"
#include "platform/render/PngWrite.h"
#include "platform/time/Uniform.h"
#include "support/TempDir.h"

namespace {

// Returns fixed edge values followed by 20,000 rounds of generated ones. Infinities come only from
// the fixed list and NaN never occurs, so callers may compare values with ==.
template <typename T>
std::vector<T> sampleValues() {
    std::vector<T> v = {0,
                        T(-0.0),
                        1,
                        -1,
                        T(0.1),
                        T(0.5),
                        T(1e-4),
                        T(1e-5),
                        T(123456),
                        T(1234567),
                        1e6f,
                        T(1e7),
                        T(1e15),
                        T(1e16),
                        T(1e17),
                        T(1e21),
                        T(3.0e-7),
                        T(100),
                        T(0.25),
                        T(2.5e-3),
                        std::numeric_limits<T>::max(),
                        std::numeric_limits<T>::min(),
                        std::numeric_limits<T>::denorm_min(),
                        std::numeric_limits<T>::lowest(),
                        std::numeric_limits<T>::infinity(),
                        -std::numeric_limits<T>::infinity()};
    // The constant seed gives every run the same samples, so a failure can be repeated.
    std::mt19937_64 g(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns cover every exponent; random decimals the values content writes.
        uint64_t bits = g();
        T x;
        // memcpy takes over the bits unchanged where a cast would convert the number; a float
        // needs only the low 32 of the 64 drawn.
        if constexpr (sizeof(T) == 4) {
            uint32_t b = uint32_t(bits);
            std::memcpy(&x, &b, 4);
        } else {
            std::memcpy(&x, &bits, 8);
        }
        // A NaN differs even from itself and would fail the round trip further down.
        if (std::isfinite(x)) v.push_back(x);
        // Gives 0 to 99999 divided by a power of ten from 1 to 10^7; draws of 12345 and 3 make
        // 12.345.
        v.push_back(T(double(g() % 100000) / std::pow(10.0, double(g() % 8))));
    }
    return v;
}

// Compares the texts and not the numbers behind them, so 1e+06 against 1000000 would count as a
// difference.
template <typename T>
void expectSameText() {
    int differ = 0;
    for (T x : sampleValues<T>()) {
        const std::string lib = eng::shortestText(x), ours = eng::shortestTextPortable(x);
        // Every mismatch is counted but only the first five are printed, so a systematic
        // difference does not flood the log.
        if (lib != ours && ++differ <= 5) ADD_FAILURE() << "library " << lib << ", portable " << ours;
    }
    EXPECT_EQ(differ, 0);
}

// Both types are needed because the shortest text depends on the precision: 0.1f is 0.1 as a
// float, but the same value held as a double needs 0.10000000149011612.
TEST(FloatText, PortableShortestFormIsTheLibrarys) {
    expectSameText<float>();
    expectSameText<double>();
}

TEST(FloatText, PortableReadingAcceptsWhatTheLibraryAccepts) {
    const char* cases[] = {"1",    "-1",    "0.5",    ".5",  "5.",   "1e3",  "1E-3", "-0",   "+1",
                           " 1",   "1 ",    "0x10",   "1e",  "e1",   "",     "-",    "inf",  "nan",
                           "1.5x", "1e400", "1e-400", "--1", "1..2", "0001", "-.5",  "1e+5", "12345678901234567890"};
    for (const char* c : cases) {
        // No case spells -7, so if just one reader accepts a text without storing a number, the
        // values differ.
        double lib = -7, ours = -7;
        const bool a = eng::parseDoubleText(c, lib), b = eng::parseDoubleTextPortable(c, ours);
        EXPECT_EQ(a, b) << '"' << c << '"';
        if (a && b) {
            EXPECT_TRUE(lib == ours || (std::isnan(lib) && std::isnan(ours))) << '"' << c << '"';
        }
    }
    // Beyond the hand-picked spellings, each sampled double must survive being written by the
    // library and read by the portable code without losing a bit of precision.
    for (double x : sampleValues<double>()) {
        double back = 0;
        ASSERT_TRUE(eng::parseDoubleTextPortable(eng::shortestText(x), back)) << eng::shortestText(x);
        EXPECT_EQ(back, x);
    }
}

// Seeded runs must draw what they drew before the portable draw replaced the library's.
TEST(Uniform, DrawsWhatTheLibrarysDistributionDraws) {
    struct Range {
        int lo, hi;
    };
    // The ranges cover spans that are a power of two (4 and 2^24 values), spans that are not (11
    // values), a negative lower bound and a single possible value.
    for (Range r : {Range{0, 3}, Range{0, 0xFFFFFF}, Range{-5, 5}, Range{0, 0}, Range{1, 1000000007}}) {
        // Each pair starts from one seed and advances in step. A portable draw that took more or
        // fewer numbers from its generator than the library would shift all later draws, even if
        // its own result matched.
        std::mt19937 a(11), b(11);
        std::mt19937_64 c(13), d(13);
        for (int i = 0; i < 5000; ++i) {
            ASSERT_EQ(eng::uniformInt(a, r.lo, r.hi), std::uniform_int_distribution<int>(r.lo, r.hi)(b));
            // Adding 5 lifts the lowest bound, -5, to 0 so that it fits an unsigned type: -5..5
            // becomes 0..10.
            ASSERT_EQ(eng::uniformInt<uint32_t>(c, uint32_t(r.lo + 5), uint32_t(r.hi + 5)),
                      std::uniform_int_distribution<uint32_t>(uint32_t(r.lo + 5), uint32_t(r.hi + 5))(d));
        }
    }
    // The full 32-bit range is a case of its own, since its count of values, 2^32, no longer fits
    // in 32 bits.
    std::mt19937 e(3), f(3);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(eng::uniformInt<uint32_t>(e, 0, UINT32_MAX),
                  std::uniform_int_distribution<uint32_t>(0, UINT32_MAX)(f));
}

TEST(PngWrite, ReadsBackPixelForPixel) {
    testing_support::TempDir dir;
    // Wide enough that the pixels take several stored blocks (64 KiB each).
    const int w = 300, h = 70;
    std::vector<uint32_t> px(size_t(w) * h);
    // The top byte is alpha: every third pixel gets at least 0x40, the others 0xFF. Pixel 1
    // becomes 0xFF3779B1.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint32_t(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0x40000000u);
    const std::string path = (dir.path() / "p.png").string();
    ASSERT_TRUE(eng::writePng(path, px.data(), w, h));
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // The loader picks its own pixel format, so the image is brought to the layout of px, alpha in
    // the top byte, before comparing.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, w);
    ASSERT_EQ(s->h, h);
    int wrong = 0;
    // Rows in the surface may be padded; pitch is in bytes, so a quarter of it is the step in
    // pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += static_cast<uint32_t*>(s->pixels)[size_t(y) * (s->pitch / 4) + x] != px[size_t(y) * w + x];
    SDL_FreeSurface(s);
    EXPECT_EQ(wrong, 0);
}

// The browser build breaks label lines by a shorter rule set than libunibreak's. On every text
// of the game's content it may miss a break the library allows, never allow one it forbids.
extern "C" void tt_simple_linebreaks(const unsigned char* s, size_t len, char* brks);

// Walks arrays and objects recursively, taking values but not object keys. Only texts with a space
// or the byte 0xE3, which begins kana in UTF-8, are kept.
void collectTexts(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& t = j.get_ref<const std::string&>();
        if (t.find(' ') != std::string::npos || t.find('\xe3') != std::string::npos) out.push_back(t);
    } else if (j.is_structured()) {
        for (const auto& v : j) collectTexts(v, out);
    }
}

TEST(LineBreakWeb, NeverBreaksWhereTheLibraryForbids) {
    std::vector<std::string> texts = {"Progress is not being saved: the save data cannot be written right now.",
                                      "セーブデータに書き込めないため、進行状況は保存されていません。",
                                      "「わらの人形。」決して反撃しません！", "HP 1,000 (MAX)", "well-known x-ray"};
    for (const auto& e : std::filesystem::recursive_directory_iterator(TT_TESTS_DIR "/../content")) {
        if (e.path().extension() != ".json") continue;
        // Without exceptions, a file that does not parse yields a discarded value, which adds no
        // texts.
        std::ifstream in(e.path());
        collectTexts(nlohmann::json::parse(in, nullptr, false), texts);
    }
    // The five texts above cannot reach this count, so the test fails if the content folder yields
    // next to nothing.
    ASSERT_GT(texts.size(), 100u);
    init_linebreak();
    size_t allowed = 0, found = 0;
    for (const std::string& t : texts) {
        // Both functions fill one entry per byte, and entry i describes the gap after byte i.
        std::string lib(t.size(), 0), ours(t.size(), 0);
        set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(t.data()), t.size(), nullptr, lib.data());
        tt_simple_linebreaks(reinterpret_cast<const unsigned char*>(t.data()), t.size(), ours.data());
        // The last byte is left out because the end of a text is no choice between breaking and
        // not. Writing i + 1 also keeps an empty text from wrapping the unsigned size.
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            if (lib[i] == LINEBREAK_ALLOWBREAK) ++allowed;
            if (ours[i] == LINEBREAK_ALLOWBREAK) {
                ++found;
                EXPECT_EQ(int(lib[i]), LINEBREAK_ALLOWBREAK) << "a break after byte " << i << " of \"" << t << '"';
            }
        }
    }
    // And it finds nearly every break the library does, so lines come out much the same.
    EXPECT_GT(double(found), 0.9 * double(allowed)) << found << " of " << allowed;
}

}  // namespace
