/*
 * Checks the number formulas and the item and rank texts of Tool, mostly by looping over tables of
 * inputs and expected results and printing the input of a failing case. The formula tests call
 * static functions with no engine running. The others use a fixture that starts a headless engine,
 * because volume, language and the filled text tables depend on one. Those tables are empty until
 * SetCommonParams runs, and they do not outlast the engine.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "game/data/Tool.h"
#include "platform/app/Engine.h"
#include "support/TempDir.h"

using game::Tool;

namespace {

// Each test gets its own folder and engine, so no volume, language or table carries over. TearDown
// ends the engine before the folder is removed.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<eng::Engine>(dir.engineOptions()); }
    void TearDown() override { engine.reset(); }
    void useLanguage(eng::Language l) {
        // The language is set first because SetCommonParams fills the tables in the language
        // current at that moment.
        engine->device().setLanguage(l);
        Tool::SetCommonParams();
    }
    testing_support::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
};

TEST(ToolFormula, LongToDispStringShortensFromSixCharacters) {
    struct Case {
        int64_t v;
        const char* shown;
    };
    // The expected texts are the first five characters of the comma-grouped number, with the comma
    // turned into a point and a suffix added. So 12345 goes from "12,345" to "12,34" and then
    // "12.34K": digits are cut, not rounded. A minus sign uses up one of the five, which is why
    // -100000 gives "-100.K" and -1000 is already shortened while 9999 is not.
    const Case cases[] = {
        {0, "0"},
        {-5, "-5"},
        {100, "100"},
        {9999, "9,999"},
        {-999, "-999"},
        {10000, "10.00K"},
        {12345, "12.34K"},
        {123456, "123.4K"},
        {999999, "999.9K"},
        {1000000, "1.000M"},
        {12345678, "12.34M"},
        {999999999, "999.9M"},
        {1234567890, "1.234G"},
        {999999999999LL, "999.9G"},
        {1000000000000LL, "1.000T"},
        {999999999999999LL, "999.9T"},
        {1000000000000000LL, "1.000P"},
        {Tool::max, "999.9P"},
        {INT64_MAX, "9.223P"},
        {-1000, "-1.00K"},
        {-10000, "-10.0K"},
        {-100000, "-100.K"},
        {-1000000, "-1.00M"},
        {-1234567890, "-1.23G"},
        {INT64_MIN, "-9.22P"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tool::GetLongToDispString(c.v), c.shown) << c.v;
}

TEST(ToolFormula, PowLongWrapsInSixtyFourBits) {
    struct Case {
        int64_t x, n, r;
    };
    // An exponent of zero or below gives 1 whatever the base. Past 63 bits the result wraps: 2^63
    // leaves just the sign bit, INT64_MIN, and 2^64 leaves 0.
    const Case cases[] = {
        {7, 0, 1},
        {-3, -5, 1},
        {0, 0, 1},
        {10, 3, 1000},
        {-2, 3, -8},
        {3, 5, 243},
        {2, 62, int64_t{1} << 62},
        {2, 63, INT64_MIN},
        {2, 64, 0},
        {10, 18, 1000000000000000000LL},
        {10, 19, -8446744073709551616LL},  // 10^19 - 2^64
    };
    for (const auto& c : cases) EXPECT_EQ(Tool::pow_long(c.x, c.n), c.r) << c.x << "^" << c.n;
}

TEST(ToolFormula, EnergyCrystalDoublesAndIsCappedByHpMax) {
    struct Case {
        int num;
        int64_t hp_max, r;
    };
    // A positive num gives 2^(num-1), and a positive hp_max limits that to a hundredth of itself,
    // fraction dropped. So 10 crystals are worth 512, but with hp_max 1000 only 10, and one
    // crystal with hp_max 50 gives 0. An hp_max of zero or below sets no limit, as the -7 case
    // shows. Without a limit, 64 wraps to INT64_MIN and 65 to 0.
    const Case cases[] = {
        {0, 1000, 0},
        {-4, 0, 0},
        {1, 0, 1},
        {1, 50, 0},
        {1, 100, 1},
        {2, 0, 2},
        {3, 0, 4},
        {4, 0, 8},
        {3, 1000, 4},
        {10, 1000, 10},
        {10, -7, 512},
        {63, 0, int64_t{1} << 62},
        {64, 0, INT64_MIN},
        {65, 0, 0},
        {200, 0, 0},
        // The cap divides in double precision: max / 100 rounds up to exactly 10^16 there,
        // where integer division would give 9,999,999,999,999,999.
        {60, Tool::max, 10000000000000000LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tool::GetParamEnergyCrystal(c.num, c.hp_max), c.r) << c.num << ", " << c.hp_max;
}

TEST(ToolFormula, MagnetsShiftInThirtyTwoBits) {
    struct Case {
        int num;
        int64_t r;
    };
    // The values match 2 shifted left by num - 1, with the count taken modulo 32 and the result
    // kept as a signed 32-bit number. So 31 reaches the sign bit, 32 pushes the bit out and gives
    // 0, and 33 shifts by 0 and gives 2 again. Zero and below give 0.
    const Case cases[] = {
        {-1, 0},
        {0, 0},
        {1, 2},
        {2, 4},
        {3, 8},
        {30, int64_t{1} << 30},
        {31, -2147483648LL},
        {32, 0},
        {33, 2},
        {63, -2147483648LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tool::GetMagGoldMagnet(c.num), c.r) << c.num;
        EXPECT_EQ(Tool::GetMagExpMagnet(c.num), c.r) << c.num;
    }
}

TEST(ToolFormula, WalletIsPowerOfTenUpToMax) {
    struct Case {
        int num;
        int64_t r;
    };
    // From 18 on the result is Tool::max instead of the power, so 19 and 25, whose powers of ten
    // do not fit in 64 bits, cannot wrap.
    const Case cases[] = {
        {-1, 0},         {0, 0},          {1, 10},         {2, 100},          {5, 100000}, {17, 100000000000000000LL},
        {18, Tool::max}, {19, Tool::max}, {25, Tool::max}, {1000, Tool::max},
    };
    for (const auto& c : cases) EXPECT_EQ(Tool::GetMaxWallet(c.num), c.r) << c.num;
}

TEST_F(ToolTest, ChangeVolumeClampsStepsToTenths) {
    struct Case {
        int step;
        float volume;
    };
    const Case cases[] = {{-3, 0.0f}, {0, 0.0f}, {7, 0.7f}, {10, 1.0f}, {15, 1.0f}, {1, 0.1f}};
    for (const auto& c : cases) {
        // A starting volume that no case expects, so a call that changed nothing would fail.
        engine->audio().setMasterVolume(0.45f);
        Tool::ChangeVolume(c.step);
        EXPECT_FLOAT_EQ(engine->audio().masterVolume(), c.volume) << c.step;
    }
}

TEST_F(ToolTest, TablesAreEmptyUntilFilledAndFollowTheLanguage) {
    // Nothing has called SetCommonParams yet, so lookups give empty text even though the engine is
    // running.
    EXPECT_EQ(Tool::GetItemName(2), "");
    EXPECT_EQ(Tool::GetItemMessage(0, 1, false), "");
    EXPECT_EQ(Tool::GetRankName(0), "");

    struct Case {
        int id;
        const char* en;
        const char* ja;
    };
    // Texts are compared exactly, spelling and case included, so a changed wording in Tool needs
    // the same change here.
    const Case names[] = {
        {0, "ENERGY CRYSTAL", "エナジークリスタル"},
        {2, "GLOBE", "グローブ"},
        {4, "EXP MAGNET", "けいけんちマグネット"},
        {38, "SOLT OF LEGEND", "伝説の塩"},
        {51, "DOMESTIC CAT SILHOUETTE", "飼猫のシルエット"},
        {61, "PURPLR RAYS", "紫の光"},
        {79, "CAT AMULET ANOTHER DAY", "ねこのおまもり ANOTHER DAY"},
        {80, "CAT AMULET MIRACLE", "ねこのおまもり Miracle"},
    };
    // Several ids share one text, such as 18 and 25 or 37 and 40, and each is checked on its own.
    const Case messages[] = {
        {5, "DAMAGE INCREASE DURING THE CRITICAL HIT", "クリティカルヒット時のダメージ増加"},
        {18, "FIT IN BEST OF SHAPE", "カタチのあうところにはめてみたい"},
        {25, "FIT IN BEST OF SHAPE", "カタチのあうところにはめてみたい"},
        {37, "NECESSARY TO BEAT THE POTATO BOSS", "フライドポテト（いもボス）を倒すために必要"},
        {40, "NECESSARY TO BEAT THE POTATO BOSS", "フライドポテト（いもボス）を倒すために必要"},
        {42, "Okay on top of the spine.", "とげとげの上も歩ける"},
        {50, "Delicious!", "おいしい！"},
        {54, "NECESSARY TO BEAT THE CROW", "カラスを倒すために必要"},
        {61, "Something is generated.", "何かが生まれる"},
        {62, "It might be to touch the rainbow.", "虹が渡れるようになるかも"},
        {63, "Collection items.", "コレクションアイテム"},
        {80, "Collection items.", "コレクションアイテム"},
    };
    const Case ranks[] = {
        {0, "General public", "一般人"},
        {5, "Greenpepper master", "ピーマンマスター"},
        {13, "Donut master", "ドーナツマスター"},
        {14, "Crow master", "カラスマスター"},
    };
    // Japanese first, then English: every entry is overwritten on each call.
    for (auto lang : {eng::Language::Japanese, eng::Language::English}) {
        useLanguage(lang);
        const bool ja = lang == eng::Language::Japanese;
        for (const auto& c : names) EXPECT_EQ(Tool::GetItemName(c.id), ja ? c.ja : c.en) << c.id;
        // A count of 0 adds no effect, so the bare message is compared even with isMag true.
        for (const auto& c : messages) EXPECT_EQ(Tool::GetItemMessage(c.id, 0, true), ja ? c.ja : c.en) << c.id;
        for (const auto& c : ranks) EXPECT_EQ(Tool::GetRankName(c.id), ja ? c.ja : c.en) << c.id;
    }
    // These lookups take the language as an argument, so both languages are checked for every id;
    // an item added without a name or message in either one fails here.
    for (int i = 0; i < Tool::ITEM_NUM; ++i) {
        EXPECT_STRNE(Tool::ItemNameIn(false, i), "") << i;
        EXPECT_STRNE(Tool::ItemNameIn(true, i), "") << i;
        EXPECT_STRNE(Tool::ItemMessageIn(false, i), "") << i;
        EXPECT_STRNE(Tool::ItemMessageIn(true, i), "") << i;
    }
}

TEST_F(ToolTest, ItemMessageAppendsTheHeldEffect) {
    useLanguage(eng::Language::English);
    struct Case {
        int id, num;
        bool isMag;
        const char* text;
    };
    // The number in brackets comes from the formulas tested above and is shortened the same way:
    // 30 of item 0 give 2^29 = 536870912, shown as 536.8M, and 20 of item 4 give 2^20 = 1048576,
    // shown as 1.048M. Item 7 shows the wallet limit, while 1 and 6 show the count itself. With
    // isMag false, or a count of zero or below, the plain message remains; items 2 and 5 have no
    // effect to add.
    const Case cases[] = {
        {0, 1, true, "HP RECOVERY PER SECOND(max: +1)"},
        {0, 3, true, "HP RECOVERY PER SECOND(max: +4)"},
        {0, 30, true, "HP RECOVERY PER SECOND(max: +536.8M)"},
        {0, 1, false, "HP RECOVERY PER SECOND"},
        {0, 0, true, "HP RECOVERY PER SECOND"},
        {1, 2, true, "HP RECOVERY AT LEVEL UP(+2%)"},
        {3, 1, true, "GET A LOT GOLD(x2)"},
        {4, 3, true, "GET A LOT EXP(x8)"},
        {4, 20, true, "GET A LOT EXP(x1.048M)"},
        {6, 3, true, "GOLD INCREASES EVERY SECOND(+3)"},
        {6, -2, true, "GOLD INCREASES EVERY SECOND"},
        {7, 5, true, "INCREASE THE UPPER LIMIT OF THE GOLD(100.0K)"},
        {7, 1, true, "INCREASE THE UPPER LIMIT OF THE GOLD(10)"},
        {7, 0, true, "INCREASE THE UPPER LIMIT OF THE GOLD"},
        {5, 3, true, "DAMAGE INCREASE DURING THE CRITICAL HIT"},
        {2, 9, true, "AUTO ATTACK"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tool::GetItemMessage(c.id, c.num, c.isMag), c.text) << c.id;

    useLanguage(eng::Language::Japanese);
    EXPECT_EQ(Tool::GetItemMessage(0, 1, true), "1秒ごとに体力回復(max: +1)");
    EXPECT_EQ(Tool::GetItemMessage(3, 2, true), "取得できるGOLDが増える(x4)");
}

TEST_F(ToolTest, ANewRunStartsWithEmptyTables) {
    useLanguage(eng::Language::English);
    // An assertion, because the checks for empty text below would prove nothing if the table had
    // never been filled.
    ASSERT_EQ(Tool::GetItemName(2), "GLOBE");
    // Ends the old engine before the next is built; assigning over it would construct the new one
    // while the old still ran.
    engine.reset();
    EXPECT_EQ(Tool::GetItemName(2), "");  // no game runs: nothing to read
    engine = std::make_unique<eng::Engine>(dir.engineOptions());
    // The new engine has not had SetCommonParams called, so the text filled in under the old one
    // must not show through.
    EXPECT_EQ(Tool::GetItemName(2), "");
    EXPECT_EQ(Tool::GetRankName(14), "");
}

}  // namespace
