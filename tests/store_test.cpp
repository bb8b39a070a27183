#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using eng::Store;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tt-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "save" / "store.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<Store> openStore(const std::string& path) {
        std::string notice = "stale";
        auto store = Store::open(path, &notice);
        EXPECT_TRUE(store) << notice;
        EXPECT_EQ(notice, "");
        return store;
    }
    std::unique_ptr<Store> openStore() { return openStore(path_); }

    fs::path dir_;
    std::string path_;
};

// A second connection, to see what the file holds without going through the store.
class Raw {
public:
    explicit Raw(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 1000);
    }
    ~Raw() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << sql << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    // Rows of a query, each row's columns joined by '|'.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (c) row += '|';
                const auto* t = sqlite3_column_text(stmt, c);
                row += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            out.push_back(row);
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string keyName(int i) {
    return "key_" + std::to_string(i);
}

// Like the game's save: mostly integers, every tenth key a 64-bit number as text.
void fill(Store& s, int keys, int64_t gen) {
    for (int i = 0; i < keys; ++i) {
        if (i % 10 == 0)
            s.setString(keyName(i), std::to_string(gen * 10000000000LL + i));
        else
            s.setInt(keyName(i), static_cast<int>(gen));
    }
}

}  // namespace

TEST_F(StoreTest, EmptyStoreAnswersDefaultsAndCreatesItsFolder) {
    auto s = openStore();
    ASSERT_TRUE(s);
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_EQ(s->size(), 0u);
    EXPECT_EQ(s->getInt("settingSound", 10), 10);
    EXPECT_EQ(s->getString("stage_code", "House/House01"), "House/House01");
    EXPECT_FALSE(s->hasKey("settingSound"));
    EXPECT_EQ(s->text("settingSound"), "");
    EXPECT_TRUE(s->flush());

    // A zero-length file is an empty database, not a damaged one.
    const fs::path empty = dir_ / "empty.db";
    writeBytes(empty, "");
    auto e = openStore(empty.string());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->size(), 0u);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
}

TEST_F(StoreTest, ValuesSurviveReopenWithTheirKinds) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"minus_one", -1}, {"int_max", INT_MAX}, {"int_min", INT_MIN}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"gold_min", "-9223372036854775808"},
        {"gold_big", "999999999999999999"},
        {"gold_max", "9223372036854775807"},
        {"digits_7", "7"},
        {"empty", ""},
        {"stage_code", "House/House01"},
        {"name", "勇者"},
        {"it's'; DROP TABLE kv; --", "x'); DELETE FROM kv; --"},
    };
    {
        auto s = openStore();
        ASSERT_TRUE(s);
        for (const auto& [k, v] : ints) s->setInt(k, v);
        for (const auto& [k, v] : texts) s->setString(k, v);
        s->setInt("overwritten", 1);
        s->setString("overwritten", "now text");
        EXPECT_EQ(s->getInt("overwritten", -5), -5);  // visible at once, before any flush
        ASSERT_TRUE(s->flush());
        s->setInt("never_flushed", 3);  // closing does not save
    }
    auto s = openStore();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), ints.size() + texts.size() + 1);
    EXPECT_FALSE(s->hasKey("never_flushed"));
    for (const auto& [k, v] : ints) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s->getInt(k, 42), v);
        EXPECT_EQ(s->getString(k, "def"), "def");
        EXPECT_EQ(s->text(k), std::to_string(v));
    }
    for (const auto& [k, v] : texts) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s->getString(k, "def"), v);
        EXPECT_EQ(s->getInt(k, 42), 42);
        EXPECT_EQ(s->text(k), v);
    }
    EXPECT_EQ(s->getString("overwritten", ""), "now text");

    // The file itself keeps the kinds: digits written as text must not come back as numbers.
    Raw raw(path_);
    EXPECT_EQ(raw.rows("SELECT typeof(value) FROM kv WHERE key = 'gold_big'"), std::vector<std::string>{"text"});
    EXPECT_EQ(raw.rows("SELECT typeof(value) FROM kv WHERE key = 'int_min'"), std::vector<std::string>{"integer"});
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(StoreTest, DeleteAllEmptiesTheFile) {
    {
        auto s = openStore();
        ASSERT_TRUE(s);
        fill(*s, 50, 1);
        ASSERT_TRUE(s->flush());
    }
    {
        // A row of a kind the store never writes; no key in memory names it.
        Raw raw(path_);
        raw.exec("INSERT INTO kv VALUES('odd', 1.5)");
    }
    {
        auto s = openStore();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->size(), 50u);
        EXPECT_EQ(s->getInt("odd", 9), 9);
        s->deleteAll();
        EXPECT_EQ(s->size(), 0u);
        EXPECT_EQ(s->getInt(keyName(1), -1), -1);
        ASSERT_TRUE(s->flush());
    }
    EXPECT_EQ(Raw(path_).rows("SELECT count(*) FROM kv"), std::vector<std::string>{"0"});
    // The second start's backup would bring an empty store back; without it, empty it stays.
    fs::remove(path_ + ".bak1");
    auto s = openStore();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), 0u);
}

TEST_F(StoreTest, FlushWritesOnlyChangedKeys) {
    constexpr int kKeys = 2010;
    {
        auto s = openStore();
        ASSERT_TRUE(s);
        fill(*s, kKeys, 1);
        ASSERT_TRUE(s->flush());
    }
    Raw raw(path_);
    raw.exec(
        "CREATE TABLE wlog(op, key);"
        "CREATE TRIGGER log_ins AFTER INSERT ON kv BEGIN INSERT INTO wlog VALUES('put', new.key); END;"
        "CREATE TRIGGER log_upd AFTER UPDATE ON kv BEGIN INSERT INTO wlog VALUES('put', new.key); END;"
        "CREATE TRIGGER log_del AFTER DELETE ON kv BEGIN INSERT INTO wlog VALUES('del', old.key); END;");
    auto written = [&] {
        auto rows = raw.rows("SELECT op || ' ' || key FROM wlog");
        raw.exec("DELETE FROM wlog");
        return std::multiset<std::string>(rows.begin(), rows.end());
    };

    auto s = openStore();
    ASSERT_TRUE(s);
    // The game's save: every key set again, 20 of them to new values (ints, texts, one int
    // that becomes a text), plus one key not stored before.
    auto save = [&](const std::set<int>& left_out) {
        for (int i = 0; i < kKeys; ++i) {
            if (left_out.count(i)) continue;
            const std::string k = keyName(i);
            const bool changed = i > 0 && i % 97 == 0 && i <= 20 * 97;
            if (i % 10 == 0)
                s->setString(k, changed ? "changed" : std::to_string(10000000000LL + i));
            else if (changed && i == 7 * 97)
                s->setString(k, "1");
            else
                s->setInt(k, changed ? 2 : 1);
        }
        s->setInt("fresh", 1);
    };
    std::multiset<std::string> expected = {"put fresh"};
    for (int i = 1; i <= 20; ++i) expected.insert("put " + keyName(i * 97));

    s->setInt(keyName(1), 5);  // changed, then back to what the file holds
    save({});
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(written(), expected);

    ASSERT_TRUE(s->flush());
    EXPECT_EQ(written(), std::multiset<std::string>{});

    // Delete all, then the same save without three keys: only those three are touched.
    s->deleteAll();
    save({3, 4, 970});
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(written(), (std::multiset<std::string>{"del key_3", "del key_4", "del key_970"}));
    EXPECT_EQ(raw.rows("SELECT count(*) FROM kv"), std::vector<std::string>{"2008"});
}

namespace {

// The files beside `path` that were moved aside, not counting their journal companions.
std::vector<fs::path> movedAside(const std::string& path) {
    const std::regex name(std::regex_replace(fs::path(path).filename().string(), std::regex(R"([.])"), R"(\.)") +
                          R"(\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path());
    return out;
}

// A real store file of `keys` keys, as bytes.
std::string storeBytes(const fs::path& scratch, int keys) {
    {
        std::string notice;
        auto s = Store::open(scratch.string(), &notice);
        fill(*s, keys, 1);
        s->flush();
    }
    return readBytes(scratch);
}

}  // namespace

TEST_F(StoreTest, UnreadableFileIsMovedAsideWithItsBytes) {
    const std::string good = storeBytes(dir_ / "scratch" / "good.db", 2010);
    ASSERT_GT(good.size(), 8192u);
    std::string headerThenNoise = good.substr(0, 100);
    for (int i = 0; i < 8000; ++i) headerThenNoise += static_cast<char>(i * 37 % 251);
    std::string otherApp, intColumn, noUniqueKey, noUniqueKeyWal, noUniqueKeyLog;
    {
        const fs::path p = dir_ / "scratch" / "other.db";
        Raw(p.string()).exec("CREATE TABLE highscores(name, score); INSERT INTO highscores VALUES('a', 1)");
        otherApp = readBytes(p);
        const fs::path q = dir_ / "scratch" / "intcol.db";
        Raw(q.string()).exec("CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER)");
        intColumn = readBytes(q);
        // Judged unusable only when the store's statements are compiled against it.
        const fs::path r = dir_ / "scratch" / "nokey.db";
        Raw(r.string()).exec("CREATE TABLE kv(key TEXT, value); INSERT INTO kv VALUES('a', 1)");
        noUniqueKey = readBytes(r);
        // The same, in write-ahead-log mode with its log still unfolded.
        const fs::path w = dir_ / "scratch" / "nokey-wal.db";
        Raw open(w.string());
        open.exec("PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT, value); INSERT INTO kv VALUES('a', 1)");
        noUniqueKeyWal = readBytes(w);
        noUniqueKeyLog = readBytes(w.string() + "-wal");
    }
    ASSERT_FALSE(noUniqueKeyLog.empty());
    struct Case {
        const char* name;
        std::string bytes;
        std::string wal;  // a leftover write-ahead log beside it, if any
    };
    const std::vector<Case> cases = {
        {"text", "settingSound=10\nplayer_gold=5\n", ""},
        {"truncated", good.substr(0, good.size() / 2), ""},
        {"header then noise", headerThenNoise, ""},
        {"garbage with leftover log", std::string(5000, '\xAB'), std::string(4000, '\x5C')},
        {"another program's database", otherApp, ""},
        {"values forced to integers", intColumn, ""},
        {"settings table without a unique key", noUniqueKey, ""},
        {"settings table without a unique key, with its log", noUniqueKeyWal, noUniqueKeyLog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir_ / c.name / "store.db").string();
        writeBytes(path, c.bytes);
        if (!c.wal.empty()) writeBytes(path + "-wal", c.wal);

        std::string notice;
        auto s = Store::open(path, &notice);
        ASSERT_TRUE(s) << notice;
        EXPECT_EQ(s->size(), 0u);
        const auto aside = movedAside(path);
        ASSERT_EQ(aside.size(), 1u) << notice;
        EXPECT_NE(notice.find(aside[0].string()), std::string::npos) << notice;
        EXPECT_EQ(readBytes(aside[0]), c.bytes);
        if (!c.wal.empty()) {
            EXPECT_EQ(readBytes(aside[0].string() + "-wal"), c.wal);
            EXPECT_NE(readBytes(path + "-wal"), c.wal);
        }

        // The fresh store works and stays fresh.
        s->setInt("settingSound", 3);
        ASSERT_TRUE(s->flush());
        s.reset();
        auto again = openStore(path);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getInt("settingSound", 10), 3);
        EXPECT_EQ(again->size(), 1u);
        EXPECT_EQ(movedAside(path).size(), 1u);
    }
}

// A crash in the middle of a save in rollback-journal mode (a file system without shared
// memory keeps a store there) leaves a journal that must be rolled back before the file can be
// read at all: that is recovery, not damage.
TEST_F(StoreTest, FileLeftInTheMiddleOfASaveOpensAtItsLastSave) {
    const fs::path scratch = dir_ / "scratch" / "store.db";
    fs::create_directories(scratch.parent_path());
    std::string bytes, journal;
    {
        Raw raw(scratch.string());
        raw.exec(
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO kv VALUES('settingSound', 4)");
        // A small cache makes the unfinished save spill into the file itself.
        raw.exec(
            "PRAGMA cache_size=1; BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO kv SELECT 'k' || i, 'v' || hex(randomblob(200)) FROM n");
        bytes = readBytes(scratch);
        journal = readBytes(scratch.string() + "-journal");
        raw.exec("ROLLBACK");
    }
    ASSERT_FALSE(journal.empty());
    writeBytes(path_, bytes);
    writeBytes(path_ + "-journal", journal);

    auto s = openStore();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->inMemory());
    EXPECT_EQ(s->size(), 1u);
    EXPECT_EQ(s->getInt("settingSound", 10), 4);
    EXPECT_TRUE(movedAside(path_).empty());
}

TEST_F(StoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
    // Earlier copies under the names of this second and the next one.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> earlier;
    for (std::time_t t : {now, now + 1}) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(path_ + ".corrupt-" + stamp);
        writeBytes(earlier.back(), "earlier copy " + std::string(stamp));
    }
    writeBytes(path_, "not a database");
    std::string notice;
    auto s = Store::open(path_, &notice);
    ASSERT_TRUE(s) << notice;
    for (const fs::path& p : earlier) EXPECT_EQ(readBytes(p).rfind("earlier copy ", 0), 0u) << p;
    const auto aside = movedAside(path_);
    ASSERT_EQ(aside.size(), 3u);
    int found = 0;
    for (const fs::path& p : aside)
        if (readBytes(p) == "not a database") {
            ++found;
            EXPECT_NE(notice.find(p.string()), std::string::npos) << notice;
        }
    EXPECT_EQ(found, 1);
}

TEST_F(StoreTest, FailedFlushKeepsChangesForTheNextOne) {
    auto s = openStore();
    ASSERT_TRUE(s);
    s->setInt("settingSound", 4);
    ASSERT_TRUE(s->flush());

    s->setInt("settingSound", 7);
    s->setString("stage_code", "Town/Town01");
    {
        // Another writer holds the file: the save cannot get through.
        Raw blocker(path_);
        blocker.exec("BEGIN IMMEDIATE");
        EXPECT_TRUE(s->persisting());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(s->flush());
        EXPECT_NE(testing::internal::GetCapturedStderr().find(path_), std::string::npos);
        EXPECT_EQ(s->getInt("settingSound", 0), 7);
        EXPECT_FALSE(s->persisting());
        // The kept changes are tried again and fail again: still not saved.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(s->flush());
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(s->persisting());
        blocker.exec("ROLLBACK");
    }
    EXPECT_EQ(Raw(path_).rows("SELECT value FROM kv WHERE key = 'settingSound'"), std::vector<std::string>{"4"});
    ASSERT_TRUE(s->flush());
    EXPECT_TRUE(s->persisting());
    s.reset();
    s = openStore();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getInt("settingSound", 0), 7);
    EXPECT_EQ(s->getString("stage_code", ""), "Town/Town01");
}

namespace {

// Runs the test from another working folder and with another temporary folder, as a player's
// shell may; both are put back afterwards.
class Surroundings {
public:
    Surroundings(const fs::path& cwd, const fs::path& tmp) : cwd_(fs::current_path()) {
        if (const char* t = std::getenv("TMPDIR")) tmp_ = t;
        fs::current_path(cwd);
        setenv("TMPDIR", tmp.c_str(), 1);
    }
    ~Surroundings() {
        fs::current_path(cwd_);
        if (tmp_)
            setenv("TMPDIR", tmp_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    fs::path cwd_;
    std::optional<std::string> tmp_;
};

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(StoreTest, UnusableStoreKeepsTheSessionInMemoryAndNothingElse) {
    const fs::path shared = dir_ / "shared";  // the working and temporary folder
    fs::create_directories(shared);
    writeBytes(dir_ / "a-file", "x");
    fs::create_directories(dir_ / "a-folder" / "store.db");
    const std::string locked = (dir_ / "locked" / "store.db").string();
    openStore(locked)->flush();
    Raw holder(locked);
    // Exclusive locking in write-ahead-log mode keeps every other connection out, readers too.
    holder.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"its folder is a file", (dir_ / "a-file" / "store.db").string()},
        {"it is a folder", (dir_ / "a-folder" / "store.db").string()},
        {"another program holds it", locked},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        const auto before = listing(dir_);
        Surroundings around(shared, shared);
        // Two games at once, each its own session.
        std::string notice1, notice2;
        auto one = Store::open(path, &notice1);
        auto two = Store::open(path, &notice2);
        ASSERT_TRUE(one && two);
        for (const std::string* n : {&notice1, &notice2}) {
            EXPECT_NE(n->find(path), std::string::npos) << *n;
            EXPECT_NE(n->find("will not be saved"), std::string::npos) << *n;
        }
        for (Store* s : {one.get(), two.get()}) {
            EXPECT_TRUE(s->inMemory());
            EXPECT_FALSE(s->persisting());
            EXPECT_EQ(s->size(), 0u);
        }
        one->setInt("settingSound", 3);
        two->setString("stage_code", "Town/Town01");
        EXPECT_TRUE(one->flush());
        EXPECT_TRUE(two->flush());
        EXPECT_FALSE(one->persisting());
        EXPECT_EQ(one->getInt("settingSound", 10), 3);
        EXPECT_FALSE(one->hasKey("stage_code"));
        EXPECT_FALSE(two->hasKey("settingSound"));
        one->deleteAll();
        EXPECT_TRUE(one->flush());
        EXPECT_EQ(one->size(), 0u);
        EXPECT_EQ(two->getString("stage_code", ""), "Town/Town01");
        one.reset();
        two.reset();

        EXPECT_EQ(Store::open(path, nullptr)->size(), 0u);  // the next session starts empty
        EXPECT_EQ(listing(dir_), before);                   // and nothing was left anywhere
    }
    EXPECT_EQ(holder.rows("SELECT count(*) FROM kv"), std::vector<std::string>{"0"});
}

TEST_F(StoreTest, NamesThatSqliteWouldReadOtherwiseAreFiles) {
    fs::create_directories(dir_ / "cwd");
    Surroundings around(dir_ / "cwd", dir_);
    for (const std::string name : {":memory:", "file:store.db?mode=memory", "file::memory:"}) {
        SCOPED_TRACE(name);
        {
            auto s = openStore(name);
            ASSERT_TRUE(s);
            EXPECT_TRUE(s->persisting());
            s->setInt("settingSound", 4);
            ASSERT_TRUE(s->flush());
        }
        EXPECT_TRUE(fs::is_regular_file(dir_ / "cwd" / name));
        EXPECT_EQ(openStore(name)->getInt("settingSound", 10), 4);
    }
}

namespace {

// Every key's generation, or -1 for a key whose value does not carry one.
std::set<int64_t> generations(const Store& s, int keys) {
    std::set<int64_t> gens;
    for (int i = 0; i < keys; ++i) {
        const std::string k = keyName(i);
        if (i % 10 == 0) {
            const std::string v = s.getString(k, "");
            const int64_t n = v.empty() ? -1 : std::stoll(v);
            gens.insert(n >= 0 && n % 10000000000LL == i ? n / 10000000000LL : -1);
        } else {
            gens.insert(s.getInt(k, -1));
        }
    }
    return gens;
}

}  // namespace

TEST_F(StoreTest, KilledDuringSavesLeavesOneWholeGeneration) {
    constexpr int kKeys = 2010;
    int64_t onDisk = 0;
    {
        auto s = openStore();
        ASSERT_TRUE(s);
        fill(*s, kKeys, onDisk);
        ASSERT_TRUE(s->flush());
    }
    std::mt19937 rng(std::random_device{}());
    // From a few milliseconds (inside the first saves) to a few hundred (past a log checkpoint).
    for (int round = 0; round < 10; ++round) {
        const int delayUs = round * round * 3000 + static_cast<int>(rng() % 3000);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delayUs) + " us");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int64_t first = onDisk + 1;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto s = Store::open(path_, nullptr);
            if (!s) _exit(2);
            for (int64_t gen = first;; ++gen) {
                fill(*s, kKeys, gen);
                if (!s->flush()) _exit(3);
                if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
            }
        }
        close(fds[1]);
        int64_t done = 0, reported = 0;
        // Wait for the first whole save so that the kill lands among saves, not in the open.
        ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own, status " << status;
        do done = reported;
        while (read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported));
        close(fds[0]);

        auto s = openStore();
        ASSERT_TRUE(s);
        ASSERT_EQ(s->size(), static_cast<size_t>(kKeys));
        const auto gens = generations(*s, kKeys);
        ASSERT_EQ(gens.size(), 1u) << "a mix of " << gens.size() << " generations, from " << *gens.begin() << " to "
                                   << *gens.rbegin();
        onDisk = *gens.begin();
        // A flush that returned true is on disk; the one after it may have made it too.
        EXPECT_TRUE(onDisk == done || onDisk == done + 1) << "on disk " << onDisk << ", last reported save " << done;
    }
}

namespace {

// The generation a store file holds, read without the store (which would make a backup).
std::set<int64_t> generationsIn(const std::string& path, int keys) {
    std::string notice;
    auto s = Store::open(path, &notice);
    return generations(*s, keys);
}

}  // namespace

TEST_F(StoreTest, EachStartKeepsThreeBackupsOfTheStoreAsFound) {
    constexpr int kKeys = 40;
    {
        auto s = openStore();
        s->flush();  // an empty store takes no backup place
    }
    EXPECT_FALSE(fs::exists(path_ + ".bak1"));
    for (int64_t gen = 1; gen <= 5; ++gen) {
        auto s = openStore();
        ASSERT_TRUE(s);
        fill(*s, kKeys, gen);
        ASSERT_TRUE(s->flush());
    }
    // The fifth start found the fourth generation; the first two have rotated out.
    const std::vector<std::pair<int, int64_t>> expected = {{1, 4}, {2, 3}, {3, 2}};
    for (const auto& [n, gen] : expected) {
        const std::string bak = path_ + ".bak" + std::to_string(n);
        SCOPED_TRACE(bak);
        ASSERT_TRUE(fs::exists(bak));
        EXPECT_FALSE(fs::exists(bak + "-wal"));  // one file, whole on its own
        // Copy before looking: opening a backup as a store would make backups of it.
        const std::string look = (dir_ / ("look" + std::to_string(n) + ".db")).string();
        fs::copy_file(bak, look);
        EXPECT_EQ(generationsIn(look, kKeys), std::set<int64_t>{gen});
    }
    EXPECT_FALSE(fs::exists(path_ + ".bak4"));
    EXPECT_FALSE(fs::exists(path_ + ".bak-new"));
}

TEST_F(StoreTest, UnreadableStoreIsRestoredFromTheNewestGoodBackup) {
    constexpr int kKeys = 40;
    // Three starts leave backups of generations 2 (bak1) and 1 (bak2); the store holds 3.
    for (int64_t gen = 1; gen <= 3; ++gen) {
        auto s = openStore();
        fill(*s, kKeys, gen);
        ASSERT_TRUE(s->flush());
    }
    const std::string store = readBytes(path_), bak1 = readBytes(path_ + ".bak1"), bak2 = readBytes(path_ + ".bak2");
    struct Case {
        const char* name;
        std::string storeBytes;
        bool bak1Damaged;
        int64_t restored;  // generation the store comes back with
        const char* from;
    };
    const std::vector<Case> cases = {
        {"overwritten with noise", std::string(store.size(), '\x5A'), false, 2, ".bak1"},
        {"cut short mid-write", store.substr(0, store.size() / 2), false, 2, ".bak1"},
        {"newest backup damaged too", std::string(3000, '\x11'), true, 1, ".bak2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path())) fs::remove(e.path());
        writeBytes(path_, c.storeBytes);
        writeBytes(path_ + ".bak1", c.bak1Damaged ? bak1.substr(0, 1500) : bak1);
        writeBytes(path_ + ".bak2", bak2);

        std::string notice;
        auto s = Store::open(path_, &notice);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->inMemory());
        EXPECT_EQ(generations(*s, kKeys), std::set<int64_t>{c.restored});
        EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 0) << notice;
        EXPECT_NE(notice.find("restored from its backup " + path_ + c.from), std::string::npos) << notice;
        const auto aside = movedAside(path_);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), c.storeBytes);
        EXPECT_NE(notice.find(aside[0].string()), std::string::npos) << notice;

        // The restored store saves and opens again as any other.
        s->setInt("settingSound", 7);
        ASSERT_TRUE(s->flush());
        s.reset();
        auto again = openStore();
        EXPECT_EQ(again->getInt("settingSound", 10), 7);
    }
}

// The last save cut off on its way to the disk (its log frames only partly written) is not
// damage: the store opens at the save before it, and that is what the start's backup keeps.
TEST_F(StoreTest, StoreWhoseLastSaveWasTornOpensAtTheSaveBefore) {
    constexpr int kKeys = 40;
    const std::string crashed = (dir_ / "crashed" / "store.db").string();
    {
        auto s = openStore();
        fill(*s, kKeys, 1);
        ASSERT_TRUE(s->flush());
        fill(*s, kKeys, 2);
        ASSERT_TRUE(s->flush());
        // What the disk holds if the machine stopped now, with the last save's tail unwritten.
        ASSERT_TRUE(fs::exists(path_ + "-wal"));
        const std::string log = readBytes(path_ + "-wal");
        writeBytes(crashed, readBytes(path_));
        writeBytes(crashed + "-wal", log.substr(0, log.size() - 100));
    }
    auto s = openStore(crashed);
    ASSERT_TRUE(s);
    EXPECT_EQ(generations(*s, kKeys), std::set<int64_t>{1});
    EXPECT_TRUE(movedAside(crashed).empty());
    s.reset();
    const std::string look = (dir_ / "look.db").string();
    fs::copy_file(crashed + ".bak1", look);
    EXPECT_EQ(generationsIn(look, kKeys), std::set<int64_t>{1});
}

namespace {

// What a start made of the files, as seen from inside the process that started.
struct Start {
    bool returned = false;  // within the time a start may take
    int status = -1;        // the process's exit status
    int64_t gen = -3;       // the single generation it plays from; -1 a new game, -2 a mix
    bool inMemory = false, persisting = false;
    bool saved = false;  // a save after the start reached the file
    std::string notice;
};

// Starts a store in a child process, so that a start that hangs (or a step that ends the
// process) cannot take the test with it. `inChild` runs first, in the child; `save` tries
// one save after the start.
Start startElsewhere(const std::string& path, const std::string& gameKey, int keys,
                     const std::function<void()>& inChild = {}, bool save = false) {
    Start r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        close(fds[0]);
        if (FILE* quiet = freopen("/dev/null", "w", stderr)) (void)quiet;
        if (inChild) inChild();
        std::string notice;
        auto s = Store::open(path, &notice, gameKey);
        const auto gens = generations(*s, keys);
        std::ostringstream out;
        out << (gens.size() == 1 ? *gens.begin() : -2) << ' ' << s->inMemory() << ' ' << s->persisting() << ' ';
        if (save) {
            s->setInt("settingSound", 9);
            out << (s->flush() && s->persisting());
        } else {
            out << 0;
        }
        out << '\n' << notice;
        const std::string text = out.str();
        _exit(write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    close(fds[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) {
            r.returned = true;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (!r.returned) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream in(text);
    in >> r.gen >> r.inMemory >> r.persisting >> r.saved;
    in.get();
    std::getline(in, r.notice, '\0');
    return r;
}

// Drops to an unprivileged user, for whom a read-only folder is one.
void asNobody() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(5);
}

}  // namespace

// Files a start may find in its way, each beside (or in place of) a save worth keeping. A
// start never plays a new game while a good backup holds the player's, never takes a bad
// backup for a good one, never waits on what is not a file, and keeps what it cannot replace.
TEST_F(StoreTest, StartsGetTheSaveBackPastBadFiles) {
    constexpr int kKeys = 40;
    const std::string gameKey = keyName(1);
    // Three starts: the store holds generation 3, .bak1 generation 2 and .bak2 generation 1.
    const std::string src = (dir_ / "src" / "store.db").string();
    for (int64_t gen = 1; gen <= 3; ++gen) {
        auto s = Store::open(src, nullptr, gameKey);
        fill(*s, kKeys, gen);
        ASSERT_TRUE(s->flush());
    }
    const std::string s3 = readBytes(src), b2 = readBytes(src + ".bak1"), b1 = readBytes(src + ".bak2");
    std::string emptyTable, otherKeys, journal;
    {
        const fs::path e = dir_ / "src" / "empty.db";
        Raw(e.string()).exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        emptyTable = readBytes(e);
        const fs::path o = dir_ / "src" / "other.db";
        Raw(o.string())
            .exec(
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                "INSERT INTO kv VALUES('settingSound', 3)");
        otherKeys = readBytes(o);
        // A journal left by a save that stopped half-way, as it would lie beside its file.
        const fs::path j = dir_ / "src" / "journal.db";
        writeBytes(j, b2);
        Raw raw(j.string());
        raw.exec(
            "PRAGMA cache_size=1; BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO kv SELECT 'k' || i, hex(randomblob(200)) FROM n");
        journal = readBytes(j.string() + "-journal");
        raw.exec("ROLLBACK");
    }
    ASSERT_FALSE(journal.empty());
    const std::string noise(6000, '\x5A');

    using Lay = std::function<void(const std::string& store)>;
    auto files = [](std::vector<std::pair<std::string, std::string>> named) -> Lay {
        return [named](const std::string& store) {
            for (const auto& [suffix, bytes] : named) writeBytes(store + suffix, bytes);
        };
    };
    auto fifo = [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0) << p; };
    struct Case {
        const char* name;
        Lay lay;
        int64_t gen;                                        // the generation played from; -1: a new game
        const char* said;                                   // a piece of the one-line notice; "" for none at all
        bool readOnly = false;                              // the store's folder cannot be written
        std::vector<std::pair<int, int64_t>> backups = {};  // generations in .bakN after the start
    };
    const std::vector<Case> cases = {
        {"store missing", files({{".bak1", b2}}), 2, "was missing. The store was restored from its backup"},
        {"0-byte store", files({{"", ""}, {".bak1", b2}}), 2, "holds no saved game. It was moved to"},
        {"store with an empty table", files({{"", emptyTable}, {".bak1", b2}}), 2, "holds no saved game"},
        {"store without the game's key", files({{"", otherKeys}, {".bak1", b2}}), 2, "holds no saved game"},
        {"0-byte .bak1 before a good .bak2", files({{"", noise}, {".bak1", ""}, {".bak2", b1}}), 1, ".bak2."},
        {".bak1 with an empty table", files({{"", noise}, {".bak1", emptyTable}, {".bak2", b1}}), 1, ".bak2."},
        {".bak1 a link to /dev/zero",
         [&](const std::string& p) {
             files({{"", noise}, {".bak2", b1}})(p);
             fs::create_symlink("/dev/zero", p + ".bak1");
         },
         1, ".bak2."},
        {"stray journal beside .bak1", files({{"", noise}, {".bak1", b2}, {".bak1-journal", journal}}), 2, ".bak1."},
        {"FIFO as .bak1",
         [&](const std::string& p) {
             files({{"", noise}, {".bak2", b1}})(p);
             fifo(p + ".bak1");
         },
         1, ".bak2."},
        {"FIFO as the store's journal",
         [&](const std::string& p) {
             files({{"", s3}, {".bak1", b2}})(p);
             fifo(p + "-wal");
         },
         -1, "-wal is not a regular file"},
        // Rotation: the store is good, and the backups move on past what is in their way.
        {"directory at .bak2",
         [&](const std::string& p) {
             files({{"", s3}, {".bak1", b2}, {".bak3", b1}, {".bak2/kept", "x"}})(p);
         },
         3,
         "",
         false,
         {{1, 3}, {3, 2}}},
        {"0-byte .bak1 at rotation",
         files({{"", s3}, {".bak1", ""}, {".bak2", b2}, {".bak3", b1}}),
         3,
         "",
         false,
         {{1, 3}, {2, 2}, {3, 1}}},
        {"read-only folder", files({{"", s3}, {".bak1", b2}}), 3, "cannot be written", true, {{1, 2}}},
    };
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        const std::string store = (folder / "store.db").string();
        fs::create_directories(folder);
        c.lay(store);
        if (c.readOnly)
            fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write, fs::perm_options::remove);

        const Start r = startElsewhere(store, gameKey, kKeys, c.readOnly ? asNobody : std::function<void()>(), true);
        ASSERT_TRUE(r.returned) << "the start did not end";
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.gen, c.gen);
        if (*c.said)
            EXPECT_NE(r.notice.find(c.said), std::string::npos) << r.notice;
        else
            EXPECT_EQ(r.notice, "");
        EXPECT_EQ(std::count(r.notice.begin(), r.notice.end(), '\n'), 0) << r.notice;
        EXPECT_EQ(r.inMemory, c.gen == -1);
        // Played from a file that cannot be written, the save fails and says so.
        EXPECT_EQ(r.saved, !c.readOnly && !r.inMemory);
        EXPECT_EQ(r.persisting, !c.readOnly && !r.inMemory);
        if (c.readOnly) fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        for (const auto& [n, gen] : c.backups) {
            const std::string bak = store + ".bak" + std::to_string(n);
            SCOPED_TRACE(bak);
            const std::string look = (dir_ / "look.db").string();
            fs::remove(look);
            ASSERT_TRUE(fs::is_regular_file(bak));
            fs::copy_file(bak, look);
            EXPECT_EQ(generations(*Store::open(look, nullptr), kKeys), std::set<int64_t>{gen});
        }
        if (fs::exists(store + ".bak2/kept")) {
            EXPECT_EQ(readBytes(store + ".bak2/kept"), "x");
        }
        if (c.gen > 0 && !c.readOnly) {
            // The store played from is one to come back to, with nothing more to say.
            const Start again = startElsewhere(store, gameKey, kKeys);
            ASSERT_TRUE(again.returned);
            EXPECT_EQ(again.gen, c.gen);
            EXPECT_EQ(again.notice, "");
        }
    }
}

// A restore stopped at any of its steps (the process ends there, as if killed) leaves a store
// or a way back to one: the next start gets the save back, never a new game.
TEST_F(StoreTest, ARestoreStoppedAtAnyStepGetsTheSaveBackNextTime) {
    constexpr int kKeys = 40;
    const std::string gameKey = keyName(1);
    for (int64_t gen = 1; gen <= 2; ++gen) {
        auto s = Store::open(path_, nullptr, gameKey);
        fill(*s, kKeys, gen);
        ASSERT_TRUE(s->flush());
    }
    const std::string bak1 = readBytes(path_ + ".bak1");  // generation 1
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "store missing" : "store damaged, with a log of its own");
        int steps = 0;
        for (int stopAt = 1;; ++stopAt) {
            SCOPED_TRACE("stopped at step " + std::to_string(stopAt));
            for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path())) fs::remove_all(e.path());
            writeBytes(path_ + ".bak1", bak1);
            if (!missing) {
                writeBytes(path_, std::string(6000, '\x11'));
                writeBytes(path_ + "-wal", std::string(5000, '\x22'));
            }
            static int stop, seen;
            stop = stopAt;
            seen = 0;
            const Start stopped = startElsewhere(path_, gameKey, kKeys, [] {
                Store::restoreStep = [](const char*) {
                    if (++seen == stop) _exit(42);
                };
            });
            ASSERT_TRUE(stopped.returned);
            if (stopped.status == 0) {
                EXPECT_EQ(stopped.gen, 1);
                break;
            }
            ASSERT_EQ(stopped.status, 42);
            steps = stopAt;
            const Start next = startElsewhere(path_, gameKey, kKeys);
            ASSERT_TRUE(next.returned);
            EXPECT_EQ(next.gen, 1) << next.notice;
            EXPECT_FALSE(next.inMemory);
            EXPECT_FALSE(fs::exists(path_ + ".restore"));
        }
        // Made, half written, moved aside (only when there was something), renamed.
        EXPECT_GE(steps, missing ? 3 : 4);
    }
}
