// The rules every piece of content text goes through: whole numbers, JSON and field ranges.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "platform/content/JsonText.h"
#include "platform/content/Registry.h"
#include "platform/content/WholeNumber.h"

namespace {

// Each text is read as int, int64_t and uint64_t, and the three bool columns say which types take
// it. The value column is an int64_t, so the row for 9223372036854775808, which fits uint64_t
// alone, leaves it 0; the uint64_t result is checked for acceptance, not for its value.
TEST(WholeNumber, OneRuleForEveryReader) {
    struct Case {
        const char* text;
        bool asInt32, asInt64, asUint64;
        int64_t value;
    } cases[] = {
        {"5", true, true, true, 5},
        {"+5", true, true, true, 5},
        {"-5", true, true, false, -5},
        {"0", true, true, true, 0},
        {"2147483647", true, true, true, INT_MAX},
        {"2147483648", false, true, true, 2147483648LL},
        {"-2147483649", false, true, false, -2147483649LL},
        {"9223372036854775807", false, true, true, INT64_MAX},
        {"-9223372036854775808", false, true, false, INT64_MIN},
        {"9223372036854775808", false, false, true, 0},
        {"18446744073709551616", false, false, false, 0},
        {" 5", false, false, false, 0},
        {"5 ", false, false, false, 0},
        {"", false, false, false, 0},
        {"+", false, false, false, 0},
        {"-", false, false, false, 0},
        {"+-5", false, false, false, 0},
        {"--5", false, false, false, 0},
        {"++5", false, false, false, 0},
        {"0x10", false, false, false, 0},
        {"1e3", false, false, false, 0},
        {"1.0", false, false, false, 0},
        {"1,000", false, false, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row holds the value 7, so a 7 found afterwards proves that a refused text wrote
        // nothing.
        int i32 = 7;
        int64_t i64 = 7;
        uint64_t u64 = 7;
        EXPECT_EQ(eng::parseWholeNumber(c.text, i32), c.asInt32);
        EXPECT_EQ(eng::parseWholeNumber(c.text, i64), c.asInt64);
        EXPECT_EQ(eng::parseWholeNumber(c.text, u64), c.asUint64);
        // A refused text leaves the value alone.
        EXPECT_EQ(i32, c.asInt32 ? c.value : 7);
        EXPECT_EQ(i64, c.asInt64 ? c.value : 7);
    }
}

TEST(JsonText, ValuesKnowTheLineTheyStandOn) {
    // Nine lines: "a" on 2, the list opening on 3, its entries on 4 and 5, the key "b" on 7 and
    // its value on 8.
    const std::string text =
        "{\n"
        "  \"a\": 1,\n"
        "  \"list\": [\n"
        "    {\"x\": \"a\"},\n"
        "    2\n"
        "  ],\n"
        "  \"b\":\n"
        "     true\n"
        "}\n";
    nlohmann::json j;
    eng::JsonError err;
    eng::JsonLines lines;
    ASSERT_TRUE(eng::parseJson(text, j, err, &lines)) << err.message;
    EXPECT_EQ(lines.root(), 1);
    EXPECT_EQ(lines.of(j, "a"), 2);
    EXPECT_EQ(lines.of(j, "list"), 3);
    // A bare 0 is also a null pointer constant in C++, so size_t(0) makes it plain that a place in
    // the array is meant, not a name.
    EXPECT_EQ(lines.of(j["list"], size_t(0)), 4);
    EXPECT_EQ(lines.of(j["list"][0], "x"), 4);
    EXPECT_EQ(lines.of(j["list"], size_t(1)), 5);  // a number read one byte past its end
    EXPECT_EQ(lines.of(j, "b"), 8);                // the value's line, not the key's
    EXPECT_EQ(lines.of(j, "nothing"), 0);
}

// Each row gives a broken text, the line to blame and part of the message. The 40000 open brackets
// are never closed, yet the depth is what gets reported, so the limit acts before the end of the
// text is reached.
TEST(JsonText, RefusesWithTheLineAndNeverThrows) {
    struct Case {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"{\n\"a\": 1,\n}", 3, "not valid JSON"},
        {"[1,\n 1e400]", 2, "the number 1e400 is too large to read"},
        {"{\"a\": 1,\n \"a\": 2}", 2, "\"a\" appears twice in one object"},
        {"\n" + std::string(40000, '['), 2, "nests deeper than 256 levels"},
        {std::string(eng::kMaxJsonDepth + 1, '[') + std::string(eng::kMaxJsonDepth + 1, ']'), 1, "nests deeper"},
        {"", 1, "not valid JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Starts as a number so that the null check below shows a failed parse clears the target
        // instead of leaving the old value.
        nlohmann::json j = 5;
        eng::JsonError err;
        EXPECT_FALSE(eng::parseJson(c.text, j, err));
        EXPECT_TRUE(j.is_null());
        EXPECT_EQ(err.line, c.line);
        EXPECT_NE(err.message.find(c.says), std::string::npos) << err.message;
        // rfind with position 0 can match at the start alone, so this asks whether the message
        // begins with "F.json:LINE: ".
        EXPECT_EQ(err.at("F.json").rfind("F.json:" + std::to_string(c.line) + ": ", 0), 0u) << err.at("F.json");
    }
    // The deepest nesting allowed still reads.
    nlohmann::json j;
    eng::JsonError err;
    // Exactly kMaxJsonDepth levels; the table above holds one more, so the two together pin the
    // limit from both sides.
    std::string deepest = std::string(eng::kMaxJsonDepth, '[') + std::string(eng::kMaxJsonDepth, ']');
    EXPECT_TRUE(eng::parseJson(deepest, j, err)) << err.message;
}

// The same repeated name that the plain json target refuses is accepted for an ordered_json
// target, where four members in the order z, a, z, b must survive.
TEST(JsonText, OrderedDocumentsKeepRepeatedNamesInDocumentOrder) {
    nlohmann::ordered_json j;
    eng::JsonError err;
    eng::JsonLines lines;
    ASSERT_TRUE(eng::parseJson("{\"z\": 0,\n \"a\": 1,\n \"z\": 2,\n \"b\": 3}", j, err, &lines)) << err.message;
    ASSERT_EQ(j.size(), 4u);
    std::string names;
    std::vector<int> values;
    for (auto& [k, v] : j.items()) {
        names += k;
        values.push_back(v.get<int>());
    }
    EXPECT_EQ(names, "zazb");
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(lines.of(j, size_t(2)), 3);  // the second "z" by its place
}

// One field for each number type under test, starting at 0 so that a refused write reads back as
// 0.
struct Ranges {
    int8_t i8 = 0;
    uint16_t u16 = 0;
    int i32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0;
    static void describe(eng::Describe<Ranges>& d) {
        d.field("i8", &Ranges::i8).field("u16", &Ranges::u16).field("i32", &Ranges::i32);
        d.field("i64", &Ranges::i64).field("u64", &Ranges::u64).field("f", &Ranges::f);
    }
};

// Values just past a type's end must fail instead of wrapping: 4294967297 is 2^32 + 1 and would
// become 1 in an int, and -1 would become 65535 in a uint16_t. Numbers in strings follow the
// strict text rule, so "+12" passes and " 12" does not, while 3.0 counts as whole and 3.5 does
// not.
TEST(FieldRanges, AValueThatDoesNotFitItsFieldIsRefusedNotWrapped) {
    struct Case {
        const char* field;
        const char* json;
        bool ok;
        const char* reads;  // the field afterwards, as JSON
    } cases[] = {
        {"i8", "127", true, "127"},
        {"i8", "128", false, "0"},
        {"i8", "-129", false, "0"},
        {"u16", "65535", true, "65535"},
        {"u16", "-1", false, "0"},
        {"i32", "4294967297", false, "0"},
        {"i32", "\"99999999999\"", false, "0"},
        {"i32", "\"+12\"", true, "12"},
        {"i32", "\" 12\"", false, "0"},
        {"i32", "-2147483648", true, "-2147483648"},
        {"i32", "3.0", true, "3"},
        {"i32", "3.5", false, "0"},
        {"i32", "true", true, "1"},
        {"i64", "9223372036854775807", true, "9223372036854775807"},
        {"i64", "9223372036854775808", false, "0"},
        {"i64", "-9223372036854775808", true, "-9223372036854775808"},
        {"i64", "1e19", false, "0"},
        {"u64", "18446744073709551615", true, "18446744073709551615"},
        {"u64", "-1", false, "0"},
        {"f", "1e39", false, "0.0"},
        {"f", "\"inf\"", false, "0.0"},
        {"f", "\"0.5\"", true, "0.5"},
    };
    const eng::ClassInfo& info = eng::recordInfo<Ranges>();
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // A new record for each row, so that no earlier row's value can pass for this one's.
        Ranges r;
        std::string err;
        EXPECT_EQ(info.field(c.field)->set(&r, eng::Json::parse(c.json), eng::RefResolver(), err), c.ok) << err;
        EXPECT_EQ(info.field(c.field)->get(&r).dump(), c.reads);
        // The error text must be filled exactly when the write is refused.
        EXPECT_EQ(err.empty(), c.ok) << err;
    }
}

}  // namespace
