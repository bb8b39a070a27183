// The player is told when progress stops reaching the disk, once, and once more when it is
// saved again; a game whose store cannot be opened at all still plays, in memory.
#include "game/hub/SaveNotice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Holds the store's file the way another program writing to it would, so no save gets through.
class Writer {
public:
    explicit Writer(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Writer() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

// A save of one changed key, as the game makes them; false when it did not get through.
bool save(eng::Store& store, int value) {
    store.setInt("settingSound", value);
    testing::internal::CaptureStderr();
    const bool ok = store.flush();
    testing::internal::GetCapturedStderr();
    return ok;
}

// What the check shows now: the text of the dialog it opened, closed again, or "" for none.
std::string shownBy(game::SaveNotice& notice, eng::Engine& engine) {
    notice.Check();
    auto& dialogs = engine.dialogs();
    if (!dialogs.isOpen()) return "";
    const std::string text = dialogs.text();
    dialogs.answer(eng::Dialogs::Answer::Close);
    return text;
}

struct LanguageCase {
    eng::Language language;
    const char* notSaving;  // a piece of each text in that language
    const char* savingAgain;
};
const LanguageCase kLanguages[] = {
    {eng::Language::English, "not being saved", "saved again"},
    {eng::Language::Japanese, "保存されていません", "ふたたび保存"},
};

}  // namespace

TEST(SaveNotice, ToldOnceWhenSavesFailAndOnceWhenTheyWorkAgain) {
    for (const LanguageCase& lang : kLanguages) {
        SCOPED_TRACE(lang.notSaving);
        TempDir dir;
        auto engine = std::make_unique<eng::Engine>(dir.engineOptions(lang.language));
        eng::Store& store = engine->store();
        game::SaveNotice notice;
        ASSERT_TRUE(save(store, 1));
        EXPECT_EQ(shownBy(notice, *engine), "");

        {
            Writer other(store.path());
            ASSERT_FALSE(save(store, 2));
            // A question the game asked stays up; the notice waits for its answer.
            bool answered = false;
            engine->dialogs().showTwoButton(eng::Owner::engine(), "", "Continue?", [&](bool) { answered = true; });
            notice.Check();
            EXPECT_EQ(engine->dialogs().text(), "Continue?");
            engine->dialogs().answer(eng::Dialogs::Answer::No);
            engine->dialogs().runPending();
            EXPECT_TRUE(answered);

            EXPECT_NE(shownBy(notice, *engine).find(lang.notSaving), std::string::npos);
            ASSERT_FALSE(save(store, 3));
            EXPECT_EQ(shownBy(notice, *engine), "");
        }
        ASSERT_TRUE(save(store, 4));
        EXPECT_NE(shownBy(notice, *engine).find(lang.savingAgain), std::string::npos);
        ASSERT_TRUE(save(store, 5));
        EXPECT_EQ(shownBy(notice, *engine), "");
    }
}

TEST(SaveNotice, AStoreInMemoryIsToldOnceAndNeverAsSaved) {
    for (const LanguageCase& lang : kLanguages) {
        SCOPED_TRACE(lang.notSaving);
        TempDir dir;
        dir.write("a-file", "x");
        auto options = dir.engineOptions(lang.language);
        options.storePath = (dir.path() / "a-file" / "s.db").string();
        testing::internal::CaptureStderr();
        auto engine = std::make_unique<eng::Engine>(options);
        testing::internal::GetCapturedStderr();
        game::SaveNotice notice;
        EXPECT_NE(shownBy(notice, *engine).find(lang.notSaving), std::string::npos);
        EXPECT_TRUE(save(engine->store(), 3));  // the session's own memory takes it
        EXPECT_EQ(shownBy(notice, *engine), "");
    }
}

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Starts the game on a script; the caller collects the result, so that several run at once.
class Game {
public:
    Game(const std::string& command) : pipe_(popen(command.c_str(), "r")) { EXPECT_NE(pipe_, nullptr); }
    Outcome wait() {
        Outcome r;
        if (!pipe_) return r;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe_)) > 0) r.out.append(buf, n);
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return r;
    }
    ~Game() {
        if (pipe_) pclose(pipe_);
    }

private:
    FILE* pipe_;
};

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

// The game itself, twice at once, on a store it cannot open and with no usable temporary
// folder: both play the session in memory, are told so, and leave nothing behind.
TEST(SaveNotice, GamesWithoutAStorePlayInMemoryAndShareNothing) {
    TempDir dir;
    dir.write("a-file", "x");
    dir.write("s.tt", R"(scene Main
frames 2
expect dialog "not being saved"
dialog close
frames 2
expect nodialog
set Player.str 100
set Player.speed 1000
hold Stage/StageA/Enemy001
seconds 1
release
ticks 40
tap Stage/StageA/StairUp
frames 2
expect MainMgr.stage_code == Tower/Tower01
expect store:stage_code == Tower/Tower01
expect nodialog
restart
scene Main
frames 2
expect MainMgr.stage_code == House/House01
expect dialog "not being saved"
)");
    fs::create_directories(dir.path() / "tmp");
    const std::string store = (dir.path() / "a-file" / "settings.db").string();
    for (const std::string& tmp : {(dir.path() / "missing").string(), (dir.path() / "tmp").string()}) {
        SCOPED_TRACE(tmp);
        const std::string command = "TMPDIR=" + tmp + " " + TT_TAPTOWER_EXE + " --script " + dir.str() +
                                    "/s.tt --store " + store + " --seed 1 --lang en 2>/dev/null";
        Game one(command), two(command);
        for (Game* g : {&one, &two}) {
            const Outcome r = g->wait();
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("7 passed, 0 failed"), std::string::npos) << r.out;
        }
        EXPECT_EQ(entries(dir.path() / "tmp"), std::vector<std::string>{});
    }
}
