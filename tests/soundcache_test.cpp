// Rendered sounds kept between runs, and what the play log tells: the cache is used when it
// matches in full and refused otherwise; the log keeps each play's level.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/audio/Sound.h"
#include "platform/app/App.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ClipCache.h"
#include "platform/content/Resources.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const char* kTone = R"({"voices": [{"wave": "square", "note": "A4", "duration": 0.05}]})";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<int16_t> rendered(const std::string& text) {
    eng::Clip clip;
    std::string error;
    EXPECT_TRUE(eng::synthesizeClip(text, 44100, clip, error)) << error;
    return clip.samples;
}

struct SoundCache : ::testing::Test {
    testing_support::TempDir dir;
    fs::path cache = dir.path() / "cache";
    eng::Resources resources{dir.path()};
    void SetUp() override { dir.write("Sounds/se_a.json", kTone); }
    // A fresh run: a new audio layer over the same content and cache.
    std::shared_ptr<eng::Clip> load(const fs::path& folder) {
        eng::Audio audio(resources, folder);
        return audio.loadClip("Sounds/se_a");
    }
};

TEST_F(SoundCache, ASecondRunReadsWhatTheFirstRendered) {
    auto first = load(cache);
    ASSERT_NE(first, nullptr);
    const fs::path file = eng::ClipCache(cache).fileFor(kTone, 44100);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(first->samples, rendered(kTone));

    // What the next run plays comes from the cache: a kept clip of other samples is taken.
    eng::Clip marked;
    marked.rate = 44100;
    marked.samples = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(eng::ClipCache(cache).store(kTone, marked));
    EXPECT_EQ(load(cache)->samples, marked.samples);

    // Another text is another clip, never the kept one.
    const std::string louder = R"({"voices": [{"wave": "square", "note": "A5", "duration": 0.05}]})";
    dir.write("Sounds/se_a.json", louder);
    EXPECT_EQ(load(cache)->samples, rendered(louder));
}

TEST_F(SoundCache, AnythingThatDoesNotMatchIsRefusedAndRenderedAgain) {
    ASSERT_NE(load(cache), nullptr);
    const fs::path file = eng::ClipCache(cache).fileFor(kTone, 44100);
    const std::string good = readFile(file);
    const std::string other = R"({"voices": [{"wave": "sine", "note": "A4", "duration": 0.05}]})";
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flippedSample = good, flippedText = good, flippedMagic = good, flippedVersion = good;
    flippedSample[good.size() - 7] ^= 0x10;
    flippedText[good.size() - rendered(kTone).size() * 2 - 3] ^= 0x01;
    flippedMagic[0] = 'X';
    flippedVersion[12] ^= 0x01;  // the synthesiser's version
    const Case cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 48)},
        {"cut short", good.substr(0, good.size() - 2)},
        {"one byte too many", good + "x"},
        {"a sample changed", flippedSample},
        {"the kept text differs", flippedText},
        {"not a clip file", flippedMagic},
        {"rendered by another synthesiser", flippedVersion},
    };
    for (const Case& c : cases) {
        writeFile(file, c.bytes);
        auto clip = load(cache);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_EQ(clip->samples, rendered(kTone)) << c.what;
        // Refused, then rebuilt for the next run.
        EXPECT_EQ(readFile(file), good) << c.what;
    }
    // A text whose file name is taken by another text's clip (a hash collision) is not fooled.
    eng::Clip foreign;
    foreign.rate = 44100;
    foreign.samples = rendered(other);
    ASSERT_TRUE(eng::ClipCache(cache).store(other, foreign));
    fs::copy_file(eng::ClipCache(cache).fileFor(other, 44100), file, fs::copy_options::overwrite_existing);
    EXPECT_EQ(load(cache)->samples, rendered(kTone));
}

// A FIFO where a clip is kept is not read (it would wait for a writer for ever): the clip is
// rendered, and the start goes on.
TEST_F(SoundCache, AFifoInAClipsPlaceIsPassedOver) {
    const fs::path file = eng::ClipCache(cache).fileFor(kTone, 44100);
    fs::create_directories(file.parent_path());
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(20);  // a load that waits is ended here, and fails the test
        auto clip = load(cache);
        _exit(clip && clip->samples == rendered(kTone) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST_F(SoundCache, AFolderThatCannotBeWrittenCostsOnlyTheSaving) {
    dir.write("blocked", "a file where the cache folder would be");
    const fs::path blocked = dir.path() / "blocked";
    for (const fs::path& folder : {blocked, blocked / "below", fs::path()}) {
        auto clip = load(folder);
        ASSERT_NE(clip, nullptr) << folder;
        EXPECT_EQ(clip->samples, rendered(kTone)) << folder;
    }
    EXPECT_EQ(readFile(blocked), "a file where the cache folder would be");
}

TEST(SoundCacheFolder, TheUsersCacheFolderFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_CACHE_HOME", "/x/cache", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(eng::ClipCache::defaultFolder("taptower"), fs::path("/x/cache/taptower"));
    setenv("XDG_CACHE_HOME", "relative", 1);  // only an absolute path counts
    EXPECT_EQ(eng::ClipCache::defaultFolder("taptower"), fs::path("/home/p/.cache/taptower"));
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(eng::ClipCache::defaultFolder("taptower"), fs::path("/home/p/.cache/taptower"));
    for (const char* bad : {"", ".", "..", "a/b"}) EXPECT_EQ(eng::ClipCache::defaultFolder(bad), fs::path()) << bad;
    unsetenv("HOME");
    EXPECT_EQ(eng::ClipCache::defaultFolder("taptower"), fs::path());
    oldXdg ? setenv("XDG_CACHE_HOME", keepXdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    oldHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}

TEST(SoundCacheFolder, TheCommandLineNamesTheFolderOrNone) {
    struct Case {
        std::vector<const char*> args;
        int exitCode;  // -1: goes on
        const char* folder;
    };
    const Case cases[] = {
        {{"taptower"}, -1, ""},
        {{"taptower", "--cache", "/tmp/c"}, -1, "/tmp/c"},
        {{"taptower", "--cache", "none"}, -1, "none"},
        {{"taptower", "--cache", ""}, 2, ""},
        {{"taptower", "--cache"}, 2, ""},
    };
    for (const Case& c : cases) {
        eng::AppOptions o;
        int code = -1;
        testing::internal::CaptureStderr();
        bool goOn = eng::parseOptions(int(c.args.size()), const_cast<char**>(c.args.data()), o, code);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(goOn, c.exitCode < 0) << c.args.size();
        if (goOn)
            EXPECT_EQ(o.engine.cacheDir, c.folder);
        else
            EXPECT_EQ(code, c.exitCode);
    }
}

// The play log: every play with its channel and level, kept only where someone reads it.
TEST(PlayLog, EffectsAreLoggedAtTheLevelTheyArePlayedAt) {
    testing_support::TempDir dir;
    dir.write("content/Sounds/se_a.json", kTone);
    dir.write("content/Sounds/bgm_a.json", kTone);
    auto engine = std::make_unique<eng::Engine>(dir.engineOptions());
    game::Sound::LoadSe("se", "se_a");
    game::Sound::LoadBgm("bgm", "bgm_a");
    ASSERT_TRUE(game::Sound::PlaySe("se", 11));  // a one-shot, over whatever plays
    ASSERT_TRUE(game::Sound::PlaySe("se", 2));   // on one of the effect players
    ASSERT_TRUE(game::Sound::PlayBgm("bgm", true));
    struct Want {
        const char* key;
        int channel;
    };
    const Want want[] = {{"se_a", 11}, {"se_a", 2}, {"bgm_a", -1}};
    const auto& log = engine->audio().playLog();
    ASSERT_EQ(log.size(), std::size(want));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].key, want[i].key) << i;
        EXPECT_EQ(log[i].channel, want[i].channel) << i;
        EXPECT_FLOAT_EQ(log[i].volume, 1.0f) << log[i].key << " on " << log[i].channel;
    }
    // A one-shot asked for at a lower level is logged at it.
    eng::AudioPlayer* p = engine->audio().createPlayer();
    p->playOneShot(engine->audio().loadClip("Sounds/se_a"), 0.4f, 7);
    EXPECT_FLOAT_EQ(engine->audio().playLog().back().volume, 0.4f);
    engine.reset();

    // A player's session (not headless) keeps no log.
    eng::EngineOptions windowed = dir.engineOptions();
    windowed.headless = false;
    engine = std::make_unique<eng::Engine>(windowed);
    game::Sound::LoadSe("se", "se_a");
    ASSERT_TRUE(game::Sound::PlaySe("se", 11));
    EXPECT_TRUE(engine->audio().playLog().empty());
    engine.reset();
}

// Headless opens no audio device: nothing waits for an audio thread, sounds are still logged
// and the volume is still kept.
TEST(PlayLog, HeadlessRunsOpenNoAudioDevice) {
    testing_support::TempDir dir;
    dir.write("content/Sounds/se_a.json", kTone);
    eng::AppOptions o;
    o.engine = dir.engineOptions();
    eng::App app(o);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(app.engine().audio().opened());
    game::Sound::LoadSe("se", "se_a");
    ASSERT_TRUE(game::Sound::PlaySe("se", 11));
    EXPECT_EQ(app.engine().audio().playLog().size(), 1u);
    app.engine().audio().setMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(app.engine().audio().masterVolume(), 0.3f);
}

}  // namespace
