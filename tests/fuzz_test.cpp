// Seeded fuzzing of what the game reads from disk: the shipped templates, scenes, pictures and
// enemy table, and the store. Each case damages a copy of the content (or the store) a little,
// plays a short headless script on it in a process of its own, and checks that the run ended
// cleanly: it exited by itself with 0 or 1 within the time limit after its closing line, and
// every file that was there before is still there. The cases are the same on every run
// (seeded); TT_FUZZ_CASES=N runs N cases of each kind instead of the usual few dozen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/Store.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Holds on an enemy through a few exchanges, takes the stair, draws the last frame and writes
// every behaviour's fields: most of what the content feeds is read, drawn or written back.
constexpr const char* kScript = R"(scene Main
frames 3
hold Stage/StageA/Enemy001
frames 90
release
tap Stage/StageA/StairUp
frames 10
dump
)";

// A healthy run takes a tenth of a second, five times that under the sanitizers; this is a
// hang even on a machine busy with every other test.
constexpr auto kTimeLimit = std::chrono::seconds(60);
constexpr int kAtOnce = 4;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

int casesPerKind(int usual) {
    const char* n = std::getenv("TT_FUZZ_CASES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : usual;
}

// ---- damage --------------------------------------------------------------------------------

size_t pick(std::mt19937& rng, size_t n) {
    return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0;
}

// Values that do not fit, or only just fit, the fields they land in: numbers beyond a double's
// range, fractions beyond an int's, and integers one past each width.
const char* const kHostileNumbers[] = {"-1",
                                       "0",
                                       "2147483647",
                                       "2147483648",
                                       "-2147483648",
                                       "-2147483649",
                                       "4294967297",
                                       "99999999999",
                                       "9223372036854775807",
                                       "-9223372036854775808",
                                       "3.5",
                                       "-0.0",
                                       "1e-40",
                                       "1e9",
                                       "-7.75",
                                       "1e400",
                                       "-1e400",
                                       "1e38",
                                       "18446744073709551616",
                                       "1.5e19"};
const char* const kHostileStrings[] = {"",
                                       "../../secret",
                                       "/etc/passwd",
                                       "Prefabs/Stage/Tower/Tower01",
                                       "Sprites/Nothing",
                                       "Tower/Tower99",
                                       "a\\u0000b",
                                       "Scenes/Main",
                                       "\\ud800",
                                       "Canvas/Panel/CPHeadLeft/HeadLeftLevel"};

// One small change to JSON text; says what it did in *how, exactly enough to repeat it.
std::string damageText(std::string t, std::mt19937& rng, std::string* how) {
    const size_t at = pick(rng, t.size());
    const size_t len = 1 + pick(rng, 16);
    std::ostringstream note;
    switch (pick(rng, 8)) {
        case 0: {
            static const std::string kBytes = "{}[]\",:-.0123456789eE tfn\\\n";
            char c = pick(rng, 4) == 0 ? char(pick(rng, 256)) : kBytes[pick(rng, kBytes.size())];
            note << "byte " << at << " := " << int(static_cast<unsigned char>(c));
            if (!t.empty()) t[at] = c;
            break;
        }
        case 1:
            note << "erase " << len << " at " << at;
            t.erase(at, len);
            break;
        case 2: {
            size_t to = pick(rng, t.size() + 1);
            note << "copy " << len << " from " << at << " to " << to;
            t.insert(to, t.substr(at, len));
            break;
        }
        case 3:
            note << "cut at " << at;
            t.resize(at);
            break;
        case 4:
        case 5: {
            // A number: a run of digits (with its sign and fraction) somewhere after `at`.
            size_t s = t.find_first_of("0123456789", at);
            if (s == std::string::npos) s = t.find_first_of("0123456789");
            if (s == std::string::npos) break;
            if (s > 0 && t[s - 1] == '-') --s;
            size_t e = t.find_first_not_of("0123456789.eE+-", s + 1);
            const char* v = kHostileNumbers[pick(rng, std::size(kHostileNumbers))];
            note << "number at " << s << " := " << v;
            t.replace(s, (e == std::string::npos ? t.size() : e) - s, v);
            break;
        }
        case 6: {
            // A string's contents.
            size_t s = t.find('"', at);
            if (s == std::string::npos) s = t.find('"');
            if (s == std::string::npos) break;
            size_t e = t.find('"', s + 1);
            if (e == std::string::npos) break;
            std::string v =
                pick(rng, 5) == 0 ? std::string(4000, 'W') : kHostileStrings[pick(rng, std::size(kHostileStrings))];
            note << "string at " << s << " := \"" << v.substr(0, 40) << "\"";
            t.replace(s + 1, e - s - 1, v);
            break;
        }
        case 7: {
            // Nesting far deeper than any content needs.
            const size_t depth = 1000 + pick(rng, 60000);
            note << "nest " << depth << " at " << at;
            t.insert(at, std::string(depth, pick(rng, 2) ? '[' : '{'));
            break;
        }
    }
    *how += note.str() + "; ";
    return t;
}

// A few bytes of a store file: its header, a page, or its length.
std::string damageBytes(std::string b, std::mt19937& rng, std::string* how) {
    std::ostringstream note;
    switch (pick(rng, 4)) {
        case 0:
            for (int i = 0, n = 1 + int(pick(rng, 8)); i < n && !b.empty(); ++i) {
                size_t at = pick(rng, i == 0 ? std::min<size_t>(b.size(), 100) : b.size());  // the header first
                b[at] = char(pick(rng, 256));
                note << "byte " << at << " := " << int(static_cast<unsigned char>(b[at])) << " ";
            }
            break;
        case 1: {
            size_t page = 512 * pick(rng, b.size() / 512 + 1);
            note << "zero 512 at " << page;
            for (size_t i = page; i < page + 512 && i < b.size(); ++i) b[i] = 0;
            break;
        }
        case 2: {
            size_t at = pick(rng, b.size());
            note << "cut at " << at;
            b.resize(at);
            break;
        }
        case 3:
            note << "append 700 bytes";
            for (int i = 0; i < 700; ++i) b += char(pick(rng, 256));
            break;
    }
    *how += note.str() + "; ";
    return b;
}

// ---- one case ------------------------------------------------------------------------------

struct Case {
    std::string how;  // what was damaged, to repeat it
    std::unique_ptr<testing_support::TempDir> dir;
    std::set<fs::path> before;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
    int status = 0;
    bool timedOut = false;
};

// Every stage code the content holds ("Tower/Tower01").
std::vector<std::string> stageCodes(const fs::path& content) {
    std::vector<std::string> codes;
    for (auto& area : fs::directory_iterator(content / "Prefabs/Stage"))
        for (auto& f : fs::directory_iterator(area.path()))
            if (f.path().extension() == ".json")
                codes.push_back(area.path().filename().string() + "/" + f.path().stem().string());
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A store that starts the game on the given stage, with a few values of its own.
void writeStore(const fs::path& path, const std::string& stage) {
    std::string notice;
    auto store = eng::Store::open(path.string(), &notice);
    ASSERT_NE(store, nullptr) << notice;
    store->setString("stage_code", stage);
    store->setString("player_gold", "120");
    store->setInt("player_level", 3);
    ASSERT_TRUE(store->flush());
}

std::set<fs::path> filesUnder(const fs::path& dir) {
    std::set<fs::path> files;
    for (auto& f : fs::recursive_directory_iterator(dir)) {
        std::string name = f.path().filename().string();
        // The database's journal files come and go with every open and close.
        if (f.is_regular_file() && !name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal"))
            files.insert(f.path());
    }
    return files;
}

void launch(Case& c) {
    const fs::path d = c.dir->path();
    writeFile(d / "fuzz.tt", kScript);
    c.before = filesUnder(d);
    std::vector<std::string> args = {TT_TAPTOWER_EXE,
                                     "--script",
                                     (d / "fuzz.tt").string(),
                                     "--content",
                                     (d / "content").string(),
                                     "--store",
                                     (d / "s.db").string(),
                                     "--seed",
                                     "1",
                                     "--lang",
                                     c.how.size() % 2 ? "ja" : "en",
                                     "--screenshot",
                                     (d / "last.png").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, (d / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, (d / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    c.started = std::chrono::steady_clock::now();
    if (posix_spawn(&c.pid, argv[0], &io, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&io);
}

// Runs every case, a few at a time, and reports each one that did not end cleanly.
void runAll(std::vector<Case>& cases) {
    size_t next = 0, running = 0, done = 0;
    while (done < cases.size()) {
        while (running < kAtOnce && next < cases.size()) {
            launch(cases[next]);
            ASSERT_GT(cases[next].pid, 0) << "could not start " << TT_TAPTOWER_EXE;
            ++next;
            ++running;
        }
        for (size_t i = 0; i < next; ++i) {
            Case& c = cases[i];
            if (c.pid <= 0) continue;
            if (waitpid(c.pid, &c.status, WNOHANG) == c.pid) {
                c.pid = 0;
            } else if (std::chrono::steady_clock::now() - c.started > kTimeLimit) {
                kill(c.pid, SIGKILL);
                waitpid(c.pid, &c.status, 0);
                c.pid = 0;
                c.timedOut = true;
            } else {
                continue;
            }
            --running;
            ++done;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    for (Case& c : cases) {
        const fs::path d = c.dir->path();
        std::string out = readFile(d / "out.txt"), err = readFile(d / "err.txt");
        // A sanitizer's report starts with what went wrong and where; the end says how it ended.
        std::string shown = err.size() > 4000 ? err.substr(0, 3000) + "\n...\n" + err.substr(err.size() - 1000) : err;
        SCOPED_TRACE(c.how + "\n--- stderr:\n" + shown);
        EXPECT_FALSE(c.timedOut) << "no end within the time limit";
        ASSERT_TRUE(WIFEXITED(c.status)) << "ended by signal " << (WIFSIGNALED(c.status) ? WTERMSIG(c.status) : 0);
        int code = WEXITSTATUS(c.status);
        EXPECT_TRUE(code == 0 || code == 1) << "exit code " << code;
        // The closing line: the whole script was read to its end.
        size_t last = out.rfind(" passed, ");
        EXPECT_TRUE(last != std::string::npos && out.find(" failed", last) != std::string::npos) << out.substr(0, 2000);
        for (const fs::path& f : c.before) EXPECT_TRUE(fs::exists(f)) << f << " was deleted";
    }
}

// n cases, each a fresh copy of the shipped content and a store starting on some stage, then
// damaged by `damage` (seeded per case).
std::vector<Case> makeCases(int n, uint32_t seed,
                            const std::function<void(Case&, std::mt19937&, const std::vector<std::string>&)>& damage) {
    const fs::path shipped = TT_CONTENT_DIR;
    const std::vector<std::string> stages = stageCodes(shipped);
    std::vector<Case> cases(n);
    for (int i = 0; i < n; ++i) {
        Case& c = cases[i];
        std::mt19937 rng(seed + i);
        c.dir = std::make_unique<testing_support::TempDir>();
        fs::copy(shipped, c.dir->path() / "content", fs::copy_options::recursive);
        c.how = "case " + std::to_string(i) + " (seed " + std::to_string(seed + i) + "): ";
        damage(c, rng, stages);
    }
    return cases;
}

// Damages one file of the content copy under `sub` whose name ends with `ext`, one to three
// times, and starts the game on the damaged stage (or on a random one).
void damageContent(Case& c, std::mt19937& rng, const std::vector<std::string>& stages, const std::string& sub) {
    const fs::path content = c.dir->path() / "content";
    std::vector<fs::path> files;
    if (fs::is_regular_file(content / sub))
        files = {content / sub};
    else
        for (auto& f : fs::recursive_directory_iterator(content / sub))
            if (f.path().extension() == ".json") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    const fs::path file = files[pick(rng, files.size())];
    const std::string rel = fs::relative(file, content).string();
    c.how += rel + ": ";
    std::string text = readFile(file);
    for (int k = 0, n = 1 + int(pick(rng, 3)); k < n; ++k) text = damageText(text, rng, &c.how);
    writeFile(file, text);

    std::string stage = stages[pick(rng, stages.size())];
    if (rel.starts_with("Prefabs/Stage/")) stage = fs::path(rel.substr(14)).replace_extension().string();
    c.how += "start on " + stage;
    writeStore(c.dir->path() / "s.db", stage);
}

// n cases that each damage a file under one of the content's folders (or one file), as
// `where` picks it.
void fuzzContent(int n, uint32_t seed, const std::function<const char*(std::mt19937&)>& where) {
    auto cases = makeCases(
        n, seed, [&](Case& c, std::mt19937& rng, auto& stages) { damageContent(c, rng, stages, where(rng)); });
    runAll(cases);
}

TEST(Fuzz, DamagedTemplatesEndCleanly) {
    fuzzContent(casesPerKind(40), 1000, [](std::mt19937&) { return "Prefabs"; });
}

TEST(Fuzz, DamagedScenesAndEnemyTableEndCleanly) {
    fuzzContent(casesPerKind(30), 2000, [](std::mt19937& rng) { return pick(rng, 3) == 0 ? "Scenes" : "PEnemy.json"; });
}

TEST(Fuzz, DamagedPicturesEndCleanly) {
    fuzzContent(casesPerKind(30), 3000, [](std::mt19937&) { return "Sprites"; });
}

TEST(Fuzz, DamagedStoresEndCleanly) {
    auto cases = makeCases(casesPerKind(30), 4000, [](Case& c, std::mt19937& rng, auto& stages) {
        const fs::path store = c.dir->path() / "s.db";
        std::string stage = stages[pick(rng, stages.size())];
        writeStore(store, stage);
        c.how += "store on " + stage + ": ";
        if (pick(rng, 3) == 0) {
            // Values the game did not write: text where numbers belong, codes that name nothing.
            std::string notice;
            auto s = eng::Store::open(store.string(), &notice);
            ASSERT_NE(s, nullptr) << notice;
            const char* keys[] = {"stage_code", "player_gold",  "player_level",
                                  "player_hp",  "target_ticks", "is_clear_0"};
            const char* values[] = {
                "", "-", "99999999999999999999", "Tower/Tower99", "../x", "-9223372036854775808", "1e300", "0x10"};
            std::string key = keys[pick(rng, std::size(keys))], value = values[pick(rng, std::size(values))];
            c.how += key + " := \"" + value + "\"";
            s->setString(key, value);
            ASSERT_TRUE(s->flush());
        } else {
            writeFile(store, damageBytes(readFile(store), rng, &c.how));
        }
    });
    runAll(cases);
}

}  // namespace
