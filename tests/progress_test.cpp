// The state of play and its save layout on their own: every saved value under its key and
// back, defaults for what the store lacks, and damaged values, without a scene.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "game/progress/Progress.h"
#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "platform/store/Store.h"
#include "support/RunScript.h"
#include "support/TempDir.h"

namespace {

using game::PlayerStats;
using game::Progress;

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string notice;
        store = eng::Store::open((dir.path() / "s.db").string(), &notice);
        ASSERT_TRUE(store) << notice;
    }
    std::vector<std::string> read(Progress& m, int64_t now) {
        std::vector<std::string> told;
        m.Load(*store, now, [&](const std::string& s) { told.push_back(s); });
        return told;
    }
    testing_support::TempDir dir;
    std::unique_ptr<eng::Store> store;
};

TEST_F(ProgressTest, EverySavedValueComesBackFromItsKey) {
    Progress m;
    PlayerStats& p = m.stats;
    const auto& stats = PlayerStats::Table();
    for (size_t k = 0; k < stats.size(); ++k)
        p.*stats[k].field = (k % 2 ? -1 : 1) * static_cast<int64_t>(k + 1) * 100000000000000LL;
    m.settingSound = 3;
    m.isMoveFade = m.isFlash = true;
    m.is_deadProcess = 1;
    m.stage_id = 42;
    m.stage_code = "Tower/Tower05";
    m.is_clear[600] = 1;
    m.is_treasure[0] = 2;
    m.is_treasure_get[300] = 3;
    m.num_item[80] = 7;
    m.flag[99] = 4;
    m.targetTicks = 638000000000000123LL;
    m.Write(*store);

    // The keys as earlier saves wrote them.
    EXPECT_EQ(store->text("player_hp_max"), std::to_string(p.hp_max));
    EXPECT_EQ(store->text("player_luck_up"), std::to_string(p.luck_up));
    EXPECT_EQ(store->text("is_clear_600"), "1");
    EXPECT_EQ(store->text("is_treasure_0"), "2");
    EXPECT_EQ(store->text("is_treasure_get_300"), "3");
    EXPECT_EQ(store->text("num_item_80"), "7");
    EXPECT_EQ(store->text("flag_99"), "4");
    EXPECT_EQ(store->text("target_ticks"), "638000000000000123");
    EXPECT_EQ(store->text("stage_code"), "Tower/Tower05");

    Progress m2;
    const PlayerStats& p2 = m2.stats;
    EXPECT_TRUE(read(m2, 5).empty());
    for (const PlayerStats::Stat& s : stats) EXPECT_EQ(p2.*s.field, p.*s.field) << s.name;
    EXPECT_EQ(m2.settingSound, 3);
    EXPECT_TRUE(m2.isMoveFade);
    EXPECT_TRUE(m2.isFlash);
    EXPECT_EQ(m2.is_deadProcess, 1);
    EXPECT_EQ(m2.stage_id, 42);
    EXPECT_EQ(m2.stage_code, "Tower/Tower05");
    EXPECT_EQ(m2.is_clear, m.is_clear);
    EXPECT_EQ(m2.is_treasure, m.is_treasure);
    EXPECT_EQ(m2.is_treasure_get, m.is_treasure_get);
    EXPECT_EQ(m2.num_item, m.num_item);
    EXPECT_EQ(m2.flag, m.flag);
    EXPECT_EQ(m2.targetTicks, 638000000000000123LL);
}

TEST_F(ProgressTest, MissingValuesAreANewGameAndDamagedOnesTheirDefault) {
    Progress m;
    PlayerStats& p = m.stats;
    p.level = p.gold = 77;
    EXPECT_TRUE(read(m, 1234).empty());
    for (const PlayerStats::Stat& s : PlayerStats::Table()) EXPECT_EQ(p.*s.field, s.initial) << s.name;
    EXPECT_EQ(p.exp, 10);
    EXPECT_EQ(p.hp_up, 10);
    EXPECT_EQ(m.stage_code, "House/House01");
    EXPECT_EQ(m.settingSound, 10);
    EXPECT_EQ(m.targetTicks, 1234);  // nothing owed to a new game

    store->setString("player_gold", "12x");
    store->setString("player_speed_price", "");
    store->setString("player_str", " 7");  // the one whole-number rule takes no blanks
    store->setString("target_ticks", "soon");
    store->setString("player_level", "9");
    const auto told = read(m, 99);
    EXPECT_EQ(told.size(), 4u);
    EXPECT_NE(told[0].find("\"player_gold\" holds \"12x\""), std::string::npos) << told[0];
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(p.speed_price, 100);
    EXPECT_EQ(p.str, 5);
    EXPECT_EQ(p.level, 9);
    EXPECT_EQ(m.targetTicks, 99);
}

TEST_F(ProgressTest, AShortenedRecordWritesWhatItHasAndNoMore) {
    Progress m;
    m.flag[3] = 1;
    m.Write(*store);
    EXPECT_EQ(store->text("flag_3"), "1");

    // A record the driver shortened writes what it has and no more.
    m.is_treasure.resize(10);
    m.is_clear[20] = 1;
    store->setInt("is_treasure_10", 5);
    m.Write(*store);
    EXPECT_EQ(store->text("is_clear_20"), "1");
    EXPECT_EQ(store->text("is_treasure_9"), "0");
    EXPECT_EQ(store->text("is_treasure_10"), "5");
}

// Every row a flushed store file holds, as "key=value" in key order.
std::vector<std::string> rowsOf(eng::Store& store) {
    EXPECT_TRUE(store.flush());
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(store.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key || '=' || typeof(value) || ':' || value FROM kv ORDER BY key", -1, &q,
                                 nullptr),
              SQLITE_OK);
    while (sqlite3_step(q) == SQLITE_ROW) rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows;
}

// A save sets only what changed since the last one; whatever else happened to the store in
// between, it leaves the store as a save that set every key would.
TEST_F(ProgressTest, ASaveAfterAnotherLeavesWhatAWholeSaveWould) {
    // What happens between two saves of one progress to store `s`.
    struct Between {
        Progress& m;
        eng::Store& s;
        eng::Store& other;
    };
    struct Case {
        const char* name;
        std::function<void(Between&)> between;
    };
    const Case cases[] = {
        {"fields changed",
         [](Between& b) {
             b.m.stats.gold += 17;
             b.m.stats.level = 10000000000LL;
             b.m.is_clear[5] = 1;
             b.m.flag[99] = 2;
             b.m.stage_code = "Tower/Tower02";
             b.m.targetTicks += 1;
         }},
        {"nothing at all", [](Between&) {}},
        {"store emptied", [](Between& b) { b.s.deleteAll(); }},
        {"a saved key set from outside", [](Between& b) { b.s.setInt("flag_3", 9); }},
        {"stage code set from outside", [](Between& b) { b.s.setString("stage_code", "Sky/Sky01"); }},
        {"saved to another store",
         [](Between& b) {
             b.m.flag[7] = 1;
             b.m.Write(b.other);
         }},
        {"records shortened",
         [](Between& b) {
             b.m.is_treasure.resize(10);
             b.m.num_item.resize(3);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = (dir.path() / std::to_string(++n)).string();
        auto s = eng::Store::open(stem + "-a.db", nullptr);
        auto other = eng::Store::open(stem + "-b.db", nullptr);
        Progress m;
        m.stats.gold = 5;
        m.flag[3] = 1;
        m.Write(*s);
        ASSERT_TRUE(s->flush());
        Between b{m, *s, *other};
        c.between(b);
        m.Write(*s);

        // A whole save of the same fields on top (a copy has written nothing) changes nothing more.
        const auto got = rowsOf(*s);
        EXPECT_GT(got.size(), 2000u);
        Progress(m).Write(*s);
        EXPECT_EQ(got, rowsOf(*s));
    }
}

// Every key a save writes with the form it is stored in, from the fixture's "key form" lines
// ("prefix{first..last} form" for an indexed record).
std::map<std::string, std::string> expectedKeys() {
    std::map<std::string, std::string> out;
    std::ifstream in(std::string(TT_TESTS_DIR) + "/fixtures/save_keys.txt");
    const std::regex range(R"((\w+)\{(\d+)\.\.(\d+)\})");
    std::string key, form;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        words >> key >> form;
        std::smatch m;
        if (std::regex_match(key, m, range)) {
            for (int i = std::stoi(m[2]); i <= std::stoi(m[3]); ++i) out[m[1].str() + std::to_string(i)] = form;
        } else {
            out[key] = form;
        }
    }
    return out;
}

std::map<std::string, std::string> storedKeys(const std::string& path) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM kv", -1, &stmt, nullptr), SQLITE_OK);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Saves written by the game before keep being read by it after: a whole walk to an ending,
// through every kind of save, leaves the same keys in the same forms as ever.
TEST(SavedKeys, AFullWalkLeavesTheKeysAndFormsTheGameHasAlwaysWritten) {
    const auto expected = expectedKeys();
    ASSERT_EQ(expected.size(), 2010u);
    testing_support::TempDir dir;
    const std::string store = (dir.path() / "s.db").string();
    {
        eng::AppOptions o = testing_support::scriptedGame(store, "none");
        eng::App app(o);
        eng::Driver driver(app);
        testing::internal::CaptureStdout();
        const int code = driver.runFile(std::string(TT_TESTS_DIR) + "/scripts/walk_bad.tt", "");
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0) << out;
    }
    const auto stored = storedKeys(store);
    for (const auto& [key, form] : expected) {
        auto it = stored.find(key);
        if (it == stored.end())
            ADD_FAILURE() << key << " is not stored";
        else
            EXPECT_EQ(it->second, form) << key;
    }
    for (const auto& [key, form] : stored) EXPECT_TRUE(expected.count(key)) << key << " (" << form << ") is new";
}

}  // namespace
