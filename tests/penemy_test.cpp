/*
 * Checks PEnemy, a table of enemy records held as one JSON document and read by position, so code
 * 0 is the first record in both the array and the object form. The fixture's tests put a document
 * in place, through table() or the driver, or by writing content/PEnemy.json and calling
 * PEnemy::init(), and then read members back with GetLong and GetText. A failed read returns false
 * and leaves the caller's variable as it was. The fixture builds an engine for each test and
 * captures std::cerr, because the number and wording of the messages are checked too. The document
 * does not outlive its engine.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iostream>
#include <memory>
#include <sstream>

#include "game/data/PEnemy.h"
#include "platform/app/Engine.h"
#include "platform/app/ScriptRefs.h"
#include "support/TempDir.h"

using game::PEnemy;
using Doc = nlohmann::ordered_json;

namespace {

// The order matters: want0 and want1 further down list their expected values by the same index.
const char* const kIntKeys[] = {"hp", "str", "def", "speed", "luck", "gold", "exp"};
const char* const kTextKeys[] = {"en", "enj", "em", "emj"};

// Between them the two records mix plain numbers, digits in text, texts with capital A in them, a
// negative amount, the largest int64_t, an empty text and a number where a text is expected. Both
// must read without a message.
const char* const kRecords[] = {
    R"({"hp": "1A000A000", "str": 12, "def": "3", "speed": "A4", "luck": "5A", "gold": "-60",
        "exp": 70, "en": "SLIME", "enj": "スライム", "em": "A soft one.", "emj": "やわらかい"})",
    R"({"hp": "9223372036854775807", "str": "0", "def": 0, "speed": "AAA1", "luck": 2,
        "gold": "100", "exp": "200", "en": 42, "enj": "", "em": "B", "emj": "ビー"})",
};

Doc listDoc() {
    Doc d = Doc::array();
    for (const char* r : kRecords) d.push_back(Doc::parse(r));
    return d;
}

// The same records as members of an object; the keys deliberately do not sort in record order.
Doc objectDoc() {
    // Doc is nlohmann::ordered_json, which keeps members in insertion order, so zeta is code 0 and
    // alpha is code 1. A type that sorts its keys would swap the two codes.
    Doc d = Doc::object();
    d["zeta"] = Doc::parse(kRecords[0]);
    d["alpha"] = Doc::parse(kRecords[1]);
    return d;
}

// The running game's document.
Doc& table() {
    // Returns a reference, so a test can replace the whole document by assigning to it, without
    // going through a file or init().
    return PEnemy::instance()->json;
}

// Gives each test a fresh content folder and engine, and collects what is written to std::cerr
// from the end of SetUp until TearDown.
class PEnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(dir.engineOptions());
        // Redirected only after the engine is built, so nothing written during its construction
        // counts in errorLines().
        oldErr = std::cerr.rdbuf(errors.rdbuf());
    }
    void TearDown() override {
        // Must be undone before the fixture dies: errors is a member, and std::cerr would
        // otherwise keep pointing at a destroyed buffer.
        std::cerr.rdbuf(oldErr);
        engine.reset();
    }
    // Counts line ends, so a message counts once if it takes one line, and text without a final
    // newline is not counted.
    int errorLines() const {
        std::string s = errors.str();
        return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    }
    testing_support::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    std::ostringstream errors;
    std::streambuf* oldErr = nullptr;
};

TEST(PEnemyParse, CapitalAIsDroppedBeforeParsing) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // Each capital A is removed first and the rest must be one whole number: "1A000A000" becomes
    // "1000000" and "-A5" becomes "-5". A lower-case a is not dropped, so "1a0" fails. One step
    // past INT64_MAX is refused, not clamped, and a text that is empty or nothing but A has no
    // digits left to read.
    const Case cases[] = {
        {"1A000A000", true, 1000000},
        {"1000000", true, 1000000},
        {"AAA7", true, 7},
        {"-5", true, -5},
        {"-A5", true, -5},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"", false, 0},
        {"A", false, 0},
        {"-", false, 0},
        {"12x", false, 0},
        {"1a0", false, 0},
        {"1.5", false, 0},
        {"1 000", false, 0},
        // The one whole-number rule of the game, its saves, its scripts and its linter.
        {"+5", true, 5},
        {"A+5", true, 5},
        {" 5", false, 0},
        {"5\n", false, 0},
        {"+-5", false, 0},
    };
    for (const auto& c : cases) {
        // 4242 marks the variable as untouched: a failed parse must leave it, and since no case
        // expects it as a result, a success that forgot to write would show.
        int64_t out = 4242;
        EXPECT_EQ(PEnemy::ParseIntegerText(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 4242) << c.text;
    }
}

TEST_F(PEnemyTest, ListAndObjectFormsGiveTheSameEnemies) {
    struct Read {
        int64_t ints[7];
        std::string texts[4];
    };
    // Reads all eleven members of one record. A failed read is reported under its key, and the
    // loop goes on with the rest.
    auto readAll = [](int code) {
        Read r{};
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(PEnemy::GetLong(code, kIntKeys[i], r.ints[i])) << kIntKeys[i];
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(PEnemy::GetText(code, kTextKeys[i], r.texts[i])) << kTextKeys[i];
        return r;
    };
    table() = listDoc();
    Read list0 = readAll(0), list1 = readAll(1);
    table() = objectDoc();
    Read obj0 = readAll(0), obj1 = readAll(1);

    // From kRecords[0]: "1A000A000" gives 1000000, "A4" gives 4 and "5A" gives 5. In the second
    // record "AAA1" gives 1.
    const int64_t want0[7] = {1000000, 12, 3, 4, 5, -60, 70};
    const int64_t want1[7] = {INT64_MAX, 0, 0, 1, 2, 100, 200};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list0.ints[i], want0[i]) << kIntKeys[i];
        EXPECT_EQ(obj0.ints[i], want0[i]) << kIntKeys[i];
        EXPECT_EQ(list1.ints[i], want1[i]) << kIntKeys[i];
        EXPECT_EQ(obj1.ints[i], want1[i]) << kIntKeys[i];
    }
    const std::string text0[4] = {"SLIME", "スライム", "A soft one.", "やわらかい"};
    const std::string text1[4] = {"42", "", "B", "ビー"};  // a number reads as its digits
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list0.texts[i], text0[i]);
        EXPECT_EQ(obj0.texts[i], text0[i]);
        EXPECT_EQ(list1.texts[i], text1[i]);
        EXPECT_EQ(obj1.texts[i], text1[i]);
    }
    EXPECT_EQ(errorLines(), 0) << errors.str();
}

TEST_F(PEnemyTest, BadRecordOrMemberKeepsTheCallersValueAndIsToldOnce) {
    // Record 0 has a different fault in each member: letters, a fraction, a boolean, null, an
    // empty text, an array, and digits too large for int64_t. Record 1 is not an object at all.
    // Record 2 holds a bare number that fits only an unsigned 64-bit integer.
    table() = Doc::parse(R"([
        {"hp": "abc", "str": 1.5, "def": true, "speed": null, "luck": "", "gold": [1],
         "exp": "18446744073709551615", "en": false, "enj": {"x": 1}},
        7,
        {"hp": 18446744073709551615}
    ])");
    struct Case {
        int code;
        const char* key;
    };
    // Besides the bad members, this covers a key that is not there and codes outside the table: 3
    // is one past the end, and -1 and INT_MAX are the extremes that an index check has to stop.
    const Case ints[] = {
        {0, "hp"},      {0, "str"}, {0, "def"}, {0, "speed"}, {0, "luck"}, {0, "gold"},     {0, "exp"},
        {0, "missing"}, {1, "hp"},  {2, "hp"},  {3, "hp"},    {-1, "hp"},  {INT_MAX, "hp"},
    };
    for (const auto& c : ints) {
        // A value no record contains, so any write on a failed read would show.
        int64_t v = -77;
        EXPECT_FALSE(PEnemy::GetLong(c.code, c.key, v)) << c.code << " " << c.key;
        EXPECT_EQ(v, -77) << c.code << " " << c.key;
    }
    const Case texts[] = {{0, "en"}, {0, "enj"}, {0, "em"}, {1, "en"}, {5, "en"}};
    for (const auto& c : texts) {
        std::string s = "kept";
        EXPECT_FALSE(PEnemy::GetText(c.code, c.key, s)) << c.code << " " << c.key;
        EXPECT_EQ(s, "kept");
    }
    // The exact count is left open. What matters is that something was reported and that the
    // second pass over the same faults adds no line.
    const int told = errorLines();
    EXPECT_GT(told, 0);
    // A second enemy of the same codes reads the same faults without repeating them.
    int64_t v = 0;
    std::string s;
    for (const auto& c : ints) PEnemy::GetLong(c.code, c.key, v);
    for (const auto& c : texts) PEnemy::GetText(c.code, c.key, s);
    EXPECT_EQ(errorLines(), told);

    // No document at all: nothing to read, the caller's values stay.
    table() = Doc();
    v = 5;
    EXPECT_FALSE(PEnemy::GetLong(0, "hp", v));
    EXPECT_EQ(v, 5);
}

TEST_F(PEnemyTest, InitLoadsTheResourceAndReplacesTheOldDocument) {
    // The member named b is written before a, so code 0 must be b's record. Sorting the names
    // while loading would make the first read below return INT64_MAX instead of 1000000.
    dir.write("content/PEnemy.json", std::string("{\"b\": ") + kRecords[0] + ", \"a\": " + kRecords[1] + "}");
    // Three records, one more than the file has, so that leftovers of the old document would show
    // up at code 2.
    table() = Doc::parse(R"([{"hp": "1"}, {"hp": "2"}, {"hp": "3"}])");
    PEnemy::init();
    ASSERT_TRUE(table().is_object());
    int64_t hp = 0;
    ASSERT_TRUE(PEnemy::GetLong(0, "hp", hp));
    EXPECT_EQ(hp, 1000000);
    ASSERT_TRUE(PEnemy::GetLong(1, "hp", hp));
    EXPECT_EQ(hp, INT64_MAX);
    EXPECT_EQ(PEnemy::GetRecord(2), nullptr);  // the old third record is gone
    EXPECT_EQ(errorLines(), 0) << errors.str();

    // A new run starts without the document.
    engine.reset();
    engine = std::make_unique<eng::Engine>(dir.engineOptions());
    EXPECT_TRUE(table().is_null());
}

TEST_F(PEnemyTest, RepeatedMemberNamesKeepEveryCodeOnItsOwnRecord) {
    // Members 0 and 2 share a name; code 2 is still the third member and code 3 the fourth.
    dir.write("content/PEnemy.json", R"({"slime": {"hp": "10"}, "bat": {"hp": "11"},
                                         "slime": {"hp": "12"}, "ghost": {"hp": "13"}})");
    PEnemy::init();
    for (int code = 0; code < 4; ++code) {
        int64_t hp = 0;
        ASSERT_TRUE(PEnemy::GetLong(code, "hp", hp)) << code;
        // The hp values run 10, 11, 12, 13 in file order. Had the second slime replaced the first,
        // code 0 would read 12 and there would be no code 3.
        EXPECT_EQ(hp, 10 + code) << code;
    }
    EXPECT_EQ(PEnemy::GetRecord(4), nullptr);
}

TEST_F(PEnemyTest, TablesTheReaderCannotTakeAreRefusedWithTheirLine) {
    const std::string cases[] = {"[{\"hp\":\n 1e400}]", "[\n" + std::string(40000, '['), "[{\"hp\": \"10\",\n]"};
    for (const std::string& text : cases) {
        // Emptied for each text, so the search cannot match the message of the previous one.
        errors.str("");
        dir.write("content/PEnemy.json", text);
        table() = listDoc();
        PEnemy::init();
        EXPECT_TRUE(table().is_null());
        EXPECT_NE(errors.str().find("PEnemy.json:2)"), std::string::npos) << errors.str();
    }
}

TEST_F(PEnemyTest, BrokenOrMissingResourceLeavesTheTableEmpty) {
    // A filled table comes first, so the null check proves that a failed init() clears it and does
    // not leave the old enemies in play.
    table() = listDoc();
    PEnemy::init();  // no file yet
    EXPECT_TRUE(table().is_null());
    EXPECT_NE(errors.str().find("missing"), std::string::npos) << errors.str();

    dir.write("content/PEnemy.json", "[{\"hp\": \"10\",]");
    table() = listDoc();
    PEnemy::init();
    EXPECT_TRUE(table().is_null());
    EXPECT_NE(errors.str().find("not valid JSON"), std::string::npos) << errors.str();
    int64_t hp = 9;
    EXPECT_FALSE(PEnemy::GetLong(0, "hp", hp));
    EXPECT_EQ(hp, 9);
}

TEST_F(PEnemyTest, TheDriverWritesRecordsWithoutReorderingTheObjectForm) {
    table() = objectDoc();  // "zeta" is record 0, "alpha" record 1
    std::string err;
    // The path names a record by its key. The write goes into zeta in place, so code 0 reads the
    // new value and alpha stays code 1.
    ASSERT_TRUE(eng::writeRef(*engine, "PEnemy.json.zeta.hp", "9", err)) << err;
    int64_t hp = 0;
    ASSERT_TRUE(PEnemy::GetLong(0, "hp", hp));
    EXPECT_EQ(hp, 9);
    ASSERT_TRUE(PEnemy::GetLong(1, "hp", hp));
    EXPECT_EQ(hp, INT64_MAX);
    eng::RefValue v;
    ASSERT_TRUE(eng::readRef(*engine, "PEnemy.json.alpha.en", v, err)) << err;
    // The record stores 42 as a number; the driver, like GetText, gives it as text.
    EXPECT_EQ(v.text, "42");

    // A whole document: the records it shares keep their codes, a new one comes last.
    ASSERT_TRUE(eng::writeRef(*engine, "PEnemy.json",
                              R"({"alpha": {"hp": "1"}, "omega": {"hp": "3"}, "zeta": {"hp": "2"}})", err))
        << err;
    for (int code = 0; code < 3; ++code) {
        ASSERT_TRUE(PEnemy::GetLong(code, "hp", hp)) << code;
        // The new text lists alpha, omega, zeta, but the table held zeta, alpha. Those two keep
        // codes 0 and 1 with their new hp of 2 and 1, and omega follows as code 2 with 3.
        EXPECT_EQ(hp, code == 0 ? 2 : code == 1 ? 1 : 3) << code;
    }
}

}  // namespace
