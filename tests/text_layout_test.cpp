// Line breaking and one-line fitting, measured with a fixed-width stand-in for a font (every
// character one unit), so each case can be worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextLayout.h"

namespace {

using Lines = std::vector<std::string>;

const eng::Advance kMono = [](char32_t, char32_t) { return 1.0f; };

TEST(TextLayout, BreaksWhereTheLineBreakingRulesAllow) {
    struct Case {
        const char* why;
        std::string text;
        float width;
        Lines want;
    };
    const Case cases[] = {
        {"the long-vowel mark stays with its kana", "マスター", 3, {"マス", "ター"}},
        {"a small kana never starts a line", "あきっぷ", 2, {"あ", "きっ", "ぷ"}},
        {"a comma never starts a line", "はい、そうです", 2, {"は", "い、", "そう", "です"}},
        // "ありがと" / "う。" by the rules alone; the last line takes more from the one before.
        {"a full stop never starts a line, nor is left with one character", "ありがとう。", 5, {"ありが", "とう。"}},
        {"nor with two", "きょうはいいてんきでした。", 6, {"きょうはいい", "てんきで", "した。"}},
        {"an orphan stays where moving it would leave another", "ちょっとまって", 3, {"ちょっ", "とまっ", "て"}},
        {"words break at spaces, which go", "one two three", 8, {"one two", "three"}},
        {"a line that fits exactly is not broken", "とうもろこしマスター", 10, {"とうもろこしマスター"}},
        {"newlines always break", "a\n\nb c", 0, {"a", "", "b c"}},
        {"no box: one line", "one two three", 0, {"one two three"}},
        {"nothing to break", "", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(eng::breakLines(c.text, c.width, kMono), c.want);
    }
}

TEST(TextLayout, ARunWithNoBreakOfItsOwnBreaksWhereItMust) {
    const std::string path = "/home/averyveryverylongname/save.db";
    const Lines lines = eng::breakLines("at " + path, 10, kMono);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 10u) << l;
        EXPECT_FALSE(l.empty());
        joined += l;
    }
    EXPECT_EQ(joined, "at " + path) << "nothing lost, nothing added";
    // Where the rules give a break (after a slash) it is taken before any forced one.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "at /home/");
    EXPECT_EQ(lines[1], "averyveryv");
}

TEST(TextLayout, OneLineLabelsShrinkToFitThenEndInAnEllipsis) {
    struct Case {
        std::string text;
        float width;
        std::string want;
        float scale;
        bool cut;
    };
    const Case cases[] = {
        {"ENERGY CRYSTAL(8)", 20, "ENERGY CRYSTAL(8)", 1, false},
        {"ENERGY\nCRYSTAL(8)", 17, "ENERGY CRYSTAL(8)", 1, false},  // a newline reads as a space
        {"ENERGY CRYSTAL(8)", 12, "ENERGY CRYSTAL(8)", 12.0f / 17, false},
        {"エナジークリスタル(8)", 8, "エナジークリスタル(8)", 8.0f / 12, false},
        // At 0.5 of its size 17 characters would fit in 8.5; the floor is 0.6, where 13 do:
        // the count and the ellipsis leave nine for the name.
        {"ENERGY CRYSTAL(8)", 8, "ENERGY CR\u2026(8)", 0.6f, true},
        // Eight fit in 4.8: seven and the ellipsis, less the space the cut would end on.
        {"ENERGY CRYSTAL", 4.8f, "ENERGY\u2026", 0.6f, true},
        // A count at the end stays whole; the name gives way before it.
        {"CAT AMULET PREMIERE(99)", 8, "CAT AMUL\u2026(99)", 0.6f, true},
        {"ねこのおまもり プルミエール（99）", 8, "ねこのおまもり\u2026（99）", 0.6f, true},  // the space goes
        {"ABCDEFGHIJKLMN(1234567)", 4.8f, "ABCDEFG\u2026", 0.6f, true},                      // no room for the ending
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        eng::FittedLine f = eng::fitLine(c.text, c.width, 0.6f, kMono);
        EXPECT_EQ(f.text, c.want);
        EXPECT_NEAR(f.scale, c.scale, 1e-4);
        EXPECT_EQ(f.cut, c.cut);
        EXPECT_LE(eng::lineWidth(f.text, kMono) * f.scale, c.width + 1e-3);
    }
}

TEST(TextLayout, DamagedTextLosesNothingAndIsReadNoFurtherThanItsEnd) {
    // Cut-off and stray bytes, at the end where a reader could run past it.
    for (const std::string text : {"abc\xE3\x81", "\xff\xfe\xfd\xfc", "あ\xE3い\xF0\x9F", "\xC3"}) {
        std::string joined;
        for (const std::string& l : eng::breakLines(text, 1, kMono)) joined += l;
        EXPECT_EQ(joined, text);
        EXPECT_LE(eng::lineWidth(eng::fitLine(text, 1, 0.6f, kMono).text, kMono) * 0.6f, 1.0f + 1e-3f);
    }
}

}  // namespace
