// The audio layer: the game's own sounds, the renderer of sound descriptions, and the players
// with their play log.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "support/TempDir.h"

namespace {

// Every clip in these tests is rendered at this rate. Clips are interleaved stereo, so one second
// is 44100 frames and 88200 samples; the tests convert between the two with a factor of 2.
constexpr int kRate = 44100;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error here.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gtest's fatal ASSERT macros only work in functions returning void, so a failed render is
// recorded with EXPECT and the caller still gets a clip, possibly an empty one. Callers that index
// samples have to check the size first.
eng::Clip render(const std::string& text) {
    eng::Clip clip;
    std::string error;
    EXPECT_TRUE(eng::synthesizeClip(text, kRate, clip, error)) << error << "\n" << text;
    return clip;
}

// The largest distance from zero over both channels, or 0 for an empty clip. Values are widened to
// int before abs because -32768 has no positive counterpart in int16_t.
int peakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Upward zero crossings per second of one channel: the pitch of a plain tone.
double pitchOf(const eng::Clip& clip, int channel) {
    // Compares each sample with the one two places back, which is the previous sample of the same
    // channel. The step from negative to zero or above happens once per cycle, so a run of -5, 0,
    // 3 counts once: 0 to 3 no longer starts below zero.
    int crossings = 0;
    for (size_t i = 2 + channel; i < clip.samples.size(); i += 2) {
        if (clip.samples[i - 2] < 0 && clip.samples[i] >= 0) ++crossings;
    }
    return crossings / clip.seconds();
}

// Every sound the game asks for, and whether it is meant to loop.
const std::map<std::string, bool> kGameSounds = {
    {"se_attack", false},       {"se_attack_dead", false}, {"se_buy", false},         {"se_clear", false},
    {"se_continue", false},     {"se_damage", false},      {"se_damage_dead", false}, {"se_decision", false},
    {"se_levelup", false},      {"se_select", false},      {"se_stair", false},       {"se_treasure", false},
    {"se_treasure_get", false}, {"se_refresh", false},     {"se_cat", false},         {"bgm_main", true},
    {"bgm_boss", true},         {"bgm_endingbad", true},   {"bgm_endingtrue", false},
};

// Goes by the files in the folder rather than by kGameSounds, so a sound that is added later gets
// the general checks without being listed. The table is used for the expected loop flag and, after
// the walk, for finding sounds that have no file.
TEST(GameSounds, EveryFileRendersAudibleUnclippedAndStartsAndEndsAtSilence) {
    const std::filesystem::path dir = std::filesystem::path(TT_CONTENT_DIR) / "Sounds";
    std::map<std::string, std::vector<int16_t>> rendered;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const std::string text = readFile(entry.path());
        eng::Clip clip = render(text);
        // Has to be fatal: the code below dereferences max_element and min_element and computes
        // s.size() - 2, which would wrap round for an empty clip.
        ASSERT_GE(clip.samples.size(), 2u);
        const auto& s = clip.samples;
        EXPECT_GT(peakOf(s), 3000) << "barely audible";
        // A sample sitting exactly on either end of the 16-bit range counts as clipped, so the
        // renderer has to leave at least one step of headroom.
        EXPECT_LT(*std::max_element(s.begin(), s.end()), 32767) << "clipped";
        EXPECT_GT(*std::min_element(s.begin(), s.end()), -32768) << "clipped";
        // The first and last frames sit at silence: no click when the sound starts, stops, or
        // (for music) wraps round to its start.
        for (size_t i : {size_t{0}, size_t{1}, s.size() - 2, s.size() - 1}) {
            // The four indexes are left and right of the first frame and left and right of the
            // last. A limit of 64 is about 0.2 % of full scale.
            EXPECT_LE(std::abs(s[i]), 64) << "sample " << i;
        }

        auto doc = nlohmann::json::parse(text);
        const bool loops = doc.value("loop", false);
        auto known = kGameSounds.find(name);
        if (known != kGameSounds.end()) {
            EXPECT_EQ(loops, known->second);
        }
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        if (name.rfind("se_", 0) == 0) {
            EXPECT_LT(clip.seconds(), 2.0) << "an effect should be short";
        }
        if (loops) {
            // Whole bars, to the sample: the loop keeps its beat at every repeat.
            double beats = doc.at("bars").get<double>() * doc.value("beatsPerBar", 4);
            // For example, 8 bars of 4 beats at tempo 120 are 32 beats, 16 s and 705600 frames.
            // Other tempos give a fraction of a frame, so the expected count is rounded to the
            // nearest whole one.
            double frames = beats * 60.0 / doc.at("tempo").get<double>() * kRate;
            EXPECT_EQ(s.size() / 2, static_cast<size_t>(std::llround(frames)));
            EXPECT_GE(doc.at("bars").get<int>(), 8);
        }
        // This copies the samples: s refers into clip, which is gone at the end of the iteration,
        // while the comparison of all pairs below needs every sound at once.
        rendered[name] = s;
    }
    for (const auto& [name, loops] : kGameSounds) EXPECT_TRUE(rendered.count(name)) << name << " is missing";
    // Starting b just after a visits each pair once and keeps a sound from being compared with
    // itself.
    for (auto a = rendered.begin(); a != rendered.end(); ++a) {
        for (auto b = std::next(a); b != rendered.end(); ++b) {
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " are the same sound";
        }
    }
}

TEST(Synth, PitchFollowsFrequencyAndNoteNames) {
    // The pitch member is a piece of JSON, either a freq or a note field, that is pasted into the
    // voice. That lets one loop cover both ways of giving a pitch.
    struct Case {
        std::string wave, pitch;
        double hz;
    };
    const Case cases[] = {
        {"sine", "\"freq\": 440", 440.0},        {"sine", "\"note\": \"A4\"", 440.0},
        {"square", "\"note\": \"C#5\"", 554.37}, {"triangle", "\"note\": \"A3\"", 220.0},
        {"saw", "\"note\": \"Bb4\"", 466.16},    {"sine", "\"note\": \"C4\"", 261.63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave + " " + c.pitch);
        eng::Clip clip =
            render("{\"voices\": [{\"wave\": \"" + c.wave + "\", " + c.pitch + ", \"duration\": 1, \"sustain\": 1}]}");
        // One second gives exactly 88200 samples, so attack and release have to lie within the
        // duration and not lengthen the clip.
        EXPECT_EQ(clip.samples.size(), 2u * kRate);
        // Counting whole crossings over one second can be off by about one at either edge, hence a
        // tolerance of 2 Hz. It still tells neighbouring semitones apart, which lie over 15 Hz
        // from each other even at C4.
        EXPECT_NEAR(pitchOf(clip, 0), c.hz, 2.0);
    }
    // A slide of an octave ends an octave up: the last tenth of the note is near 2x.
    eng::Clip slide = render(R"({"voices": [{"wave": "sine", "freq": 300, "duration": 1, "sustain": 1,
                                             "release": 0.001, "slide": 12}]})");
    eng::Clip tail;
    // kRate / 5 is 8820 samples, or 4410 stereo frames: the last tenth of a second. The final 100
    // frames are dropped because the release fades there. Both offsets are even, so left and right
    // keep their places.
    tail.samples.assign(slide.samples.end() - kRate / 5, slide.samples.end() - 2 * 100);
    // 580 is about 300 * 2^0.95, the pitch halfway through the last tenth of a one-octave rise.
    EXPECT_NEAR(pitchOf(tail, 0), 580.0, 25.0);
}

TEST(Synth, TracksLayNotesOnTheBeatAndPanSplitsChannels) {
    // 120 beats a minute, two bars of four: 4 s. The note starts on beat 3, at 1 s.
    eng::Clip clip = render(R"({"tempo": 120, "bars": 2,
                                "tracks": [{"wave": "square", "pan": -1, "notes": "r:2 A4:2 | r:4 |"}]})");
    // Fatal because peakIn indexes up to the end of the fourth second without checking bounds.
    ASSERT_EQ(clip.samples.size(), 2u * 4 * kRate);
    // Peak of one channel between two times in seconds, with the end excluded, so neighbouring
    // windows share no frame.
    auto peakIn = [&](double from, double to, int channel) {
        int peak = 0;
        for (size_t f = static_cast<size_t>(from * kRate); f < static_cast<size_t>(to * kRate); ++f) {
            peak = std::max(peak, std::abs(static_cast<int>(clip.samples[2 * f + channel])));
        }
        return peak;
    };
    // Rests are compared with exactly 0, not with a small limit. The note lasts two beats from 1
    // s, so its fade must also be over by 2 s or the check on the third and fourth seconds fails.
    EXPECT_EQ(peakIn(0.0, 1.0, 0), 0);
    EXPECT_GT(peakIn(1.0, 2.0, 0), 5000);
    EXPECT_EQ(peakIn(2.0, 4.0, 0), 0);
    EXPECT_EQ(peakIn(0.0, 4.0, 1), 0) << "panned hard left, the right channel is silent";

    // A chord sounds all its notes: louder than one of them alone.
    int one = peakOf(render(R"({"tempo": 60, "tracks": [{"wave": "sine", "notes": "C4:1"}]})").samples);
    int chord = peakOf(render(R"({"tempo": 60, "tracks": [{"wave": "sine", "notes": "C4+E4+G4:1"}]})").samples);
    // The product is taken before the division, so the chord must be over one and a half times as
    // loud as the single note.
    EXPECT_GT(chord, one * 3 / 2);
}

TEST(Synth, NotesFadeInAndOutEvenWithoutAttackOrRelease) {
    // Asked for no attack and no release at all, a square still ramps from silence and back,
    // or its first and last samples would click.
    eng::Clip clip = render(R"({"voices": [{"wave": "square", "freq": 100, "duration": 0.2, "volume": 1,
                                            "attack": 0, "decay": 0, "sustain": 1, "release": 0}]})");
    const auto& s = clip.samples;
    const size_t frames = s.size() / 2;
    // The limit rises in a straight line that would reach full scale after 88 frames, about 2 ms:
    // 374 at frame 0 and 14896 at frame 39. A 100 Hz square holds one level for some 220 frames,
    // so without a ramp these first 40 would already be near full volume.
    for (size_t f = 0; f < 40; ++f) {
        EXPECT_LE(std::abs(s[2 * f]), 32767.0 * (f + 1) / 88 + 2) << "frame " << f;
        EXPECT_LE(std::abs(s[2 * (frames - 1 - f)]), 32767.0 * (f + 1) / 88 + 2) << "frame from end " << f;
    }
    // The ramps may only touch the edges; the middle of the note must still reach nearly full
    // volume.
    EXPECT_GT(peakOf(s), 30000);
}

TEST(Synth, MalformedDescriptionsSayWhatIsWrong) {
    struct Case {
        std::string text, says;
    };
    // A complete voice without its braces. Cases built on it add a single mistake, so the message
    // can only be about that mistake.
    const std::string ok = R"("wave": "sine", "freq": 440, "duration": 0.1)";
    // Voices and tracks are numbered from 1 in messages, but beats from 0: in "A4 Q9" the first
    // note has the default length of one beat, so Q9 stands at beat 1. The voice starting at 3.5 s
    // would end at 4.5 s, past the four beats of one second each.
    const Case cases[] = {
        {"{ \"voices\": [", "not valid JSON"},
        {R"({"voices": [{"wave": "sqare", "freq": 440, "duration": 0.1}]})", "voice 1: wave \"sqare\" is not one of"},
        {R"({"voices": [{"wave": "sine", "freq": 440}]})", "voice 1: \"duration\" is missing"},
        {R"({"voices": [{"wave": "sine", "note": "H4", "duration": 0.1}]})", "\"H4\" is not a note name"},
        {"{\"voices\": [{" + ok + "}, {" + ok + ", \"atack\": 0.1}]}", "voice 2: unknown field \"atack\""},
        {"{\"voices\": [{" + ok + ", \"volume\": 2}]}", "\"volume\" is 2, must be from 0 to 1"},
        {"{\"voices\": [{" + ok + ", \"note\": \"A4\"}]}", "either \"freq\" or \"note\""},
        {R"({"voices": []})", "nothing to play"},
        {"{\"loop\": true, \"voices\": [{" + ok + "}]}", "a looping piece needs \"tempo\" and \"bars\""},
        {R"({"tracks": [{"notes": "A4"}]})", "\"tracks\" need a \"tempo\""},
        {R"({"tempo": 120, "bars": 1, "tracks": [{"name": "bass", "notes": "A2:3"}]})",
         "track 1 (\"bass\"): lasts 3 beats, the piece has 4"},
        {R"({"tempo": 120, "tracks": [{"notes": "A4:3 | A4:1"}]})", "bar line at beat 3 is not on a bar"},
        {R"({"tempo": 120, "tracks": [{"notes": "A4 Q9"}]})", "\"Q9\" at beat 1"},
        {R"({"tempo": 120, "tracks": [{"notes": "A4:0"}]})", "length must be beats > 0"},
        {R"({"tempo": 120, "tracks": [{"notes": ["A4", 5]}]})", "a string or a list of strings"},
        {R"({"tempo": 60, "bars": 1, "voices": [{"wave": "sine", "freq": 440, "start": 3.5, "duration": 1}]})",
         "after the piece's 4 s"},
        {R"([1, 2])", "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Clip clip;
        std::string error;
        EXPECT_FALSE(eng::synthesizeClip(c.text, kRate, clip, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << "said: " << error;
        // A refused description must leave the clip without samples, so half a piece cannot be
        // played by mistake.
        EXPECT_TRUE(clip.samples.empty());
    }
}

const char* kShortClip = R"({"voices": [{"wave": "square", "note": "A4", "duration": 0.05}]})";
// Four beats at 960 a minute last 0.25 s, short enough for a test to wait through several rounds.
const char* kLoopClip = R"({"tempo": 960, "bars": 1, "loop": true, "tracks": [{"wave": "sine", "notes": "A4:4"}]})";

// Gives one sound of each kind the tests need: short, looping, long enough to overlap others, and
// one that is refused because its voice has no duration.
void writeSounds(const testing_support::TempDir& dir) {
    dir.write("Sounds/se_a.json", kShortClip);
    dir.write("Sounds/bgm_x.json", kLoopClip);
    dir.write("Sounds/se_long.json", R"({"voices": [{"wave": "sine", "note": "E5", "duration": 3}]})");
    dir.write("Sounds/se_bad.json", R"({"voices": [{"wave": "square", "note": "A4"}]})");
}

TEST(AudioLoad, BadOrMissingSoundsAreNullAndReportedOnce) {
    testing_support::TempDir dir;
    writeSounds(dir);
    eng::Resources resources(dir.path());
    eng::Audio audio(resources);

    testing::internal::CaptureStderr();
    EXPECT_EQ(audio.loadClip("Sounds/se_bad"), nullptr);
    // The second request has to give null again but must not print the reason a second time; the
    // search from at + 1 below checks that.
    EXPECT_EQ(audio.loadClip("Sounds/se_bad"), nullptr);
    EXPECT_EQ(audio.loadClip("Sounds/se_none"), nullptr);
    // A key that climbs out of the content folder is refused like a missing sound.
    EXPECT_EQ(audio.loadClip("../Sounds/se_a"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();

    const std::string reason = "se_bad.json: voice 1: \"duration\" is missing";
    size_t at = err.find(reason);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(reason, at + 1), std::string::npos) << "reported twice:\n" << err;
    EXPECT_NE(err.find("Sounds/se_none: no such sound"), std::string::npos) << err;

    auto clip = audio.loadClip("Sounds/se_a");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Sounds/se_a");
    EXPECT_EQ(clip->rate, kRate);
    EXPECT_NEAR(clip->seconds(), 0.05, 1e-4);
}

// Without a device the game still runs: every play is logged, nothing is heard, and a clip
// plays for its length in game time, however little real time passes.
TEST(AudioLoad, WithoutDevicePlaysAreLoggedAndFollowTheClipLengthInGameTime) {
    // The test only means something while SDL audio is not started, so it stops here if another
    // test left the subsystem running.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    testing_support::TempDir dir;
    writeSounds(dir);
    eng::Resources resources(dir.path());
    eng::Audio audio(resources);
    EXPECT_FALSE(audio.opened());

    // Players come as plain pointers that belong to the Audio object; the tests do not delete
    // them.
    eng::AudioPlayer* music = audio.createPlayer();
    eng::AudioPlayer* effect = audio.createPlayer();
    music->setClip(audio.loadClip("Sounds/bgm_x"));
    music->setLoop(true);
    music->play(-1);
    effect->setClip(audio.loadClip("Sounds/se_a"));
    effect->play(2);
    effect->playOneShot(audio.loadClip("Sounds/se_a"), 1.0f, 9);
    ASSERT_EQ(audio.playLog().size(), 3u);
    EXPECT_EQ(audio.playLog()[0].key, "bgm_x");
    EXPECT_EQ(audio.playLog()[1].channel, 2);
    EXPECT_EQ(audio.playLog()[2].channel, 9);
    EXPECT_TRUE(effect->isPlaying());
    // Three times the clip's length in real time. The effect must still count as playing, because
    // only advance() moves game time here.
    SDL_Delay(150);
    EXPECT_TRUE(effect->isPlaying()) << "no game time has passed";
    audio.advance(0.04);
    EXPECT_TRUE(effect->isPlaying());
    // Together with the 0.04 above this makes 0.06 s, just past the 0.05 s effect.
    audio.advance(0.02);
    EXPECT_TRUE(music->isPlaying()) << "a loop goes on";
    EXPECT_FALSE(effect->isPlaying()) << "a 0.05 s clip is over";
    audio.releaseClip(music->clip());
    EXPECT_FALSE(audio.holds("Sounds/bgm_x"));
    EXPECT_TRUE(audio.holds("Sounds/se_a"));
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    audio.setMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f);
}

// Runs Audio against SDL's dummy driver, which needs no sound card but still lets the mixer work
// through clips in real time. The tests on it can therefore ask SDL_mixer itself what is playing.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the subsystem starts, since SDL picks its driver at that moment. The
        // 1 overrides a driver already set in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        writeSounds(dir_);
        audio_ = std::make_unique<eng::Audio>(resources_);
        ASSERT_TRUE(audio_->opened());
        for (int i = 0; i < 6; ++i) players_.push_back(audio_->createPlayer());
        shortClip_ = audio_->loadClip("Sounds/se_a");
        loopClip_ = audio_->loadClip("Sounds/bgm_x");
        longClip_ = audio_->loadClip("Sounds/se_long");
        ASSERT_TRUE(shortClip_ && loopClip_ && longClip_);
    }
    void TearDown() override {
        // Audio goes first because it works on the SDL subsystem that is shut down next.
        audio_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Waits up to a second for the mixer to get there.
    static bool waitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) SDL_Delay(10);
        return done();
    }

    testing_support::TempDir dir_;
    // Built from dir_, so dir_ must stay declared above it: members are initialised in the order
    // of declaration.
    eng::Resources resources_{dir_.path()};
    std::unique_ptr<eng::Audio> audio_;
    std::vector<eng::AudioPlayer*> players_;
    std::shared_ptr<eng::Clip> shortClip_, loopClip_, longClip_;
};

TEST_F(AudioDevice, PlaysAreLoggedWithKeyAndChannelAndOverlap) {
    eng::AudioPlayer* music = players_[0];
    music->setClip(loopClip_);
    music->setLoop(true);
    music->play(-1);
    players_[2]->setClip(longClip_);
    players_[2]->play(0);
    players_[1]->playOneShot(longClip_, 1.0f, 5);
    players_[1]->playOneShot(longClip_, 0.5f, 14);

    const std::vector<std::pair<std::string, int>> want = {
        {"bgm_x", -1}, {"se_long", 0}, {"se_long", 5}, {"se_long", 14}};
    ASSERT_EQ(audio_->playLog().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(audio_->playLog()[i].key, want[i].first);
        EXPECT_EQ(audio_->playLog()[i].channel, want[i].second);
    }
    // The music, the player's effect and both one-shots sound at once.
    EXPECT_EQ(Mix_Playing(-1), 4);
    EXPECT_TRUE(music->isPlaying());

    audio_->clearLog();
    EXPECT_TRUE(audio_->playLog().empty());
}

TEST_F(AudioDevice, LoopFlagKeepsAClipGoingAndStopEndsIt) {
    players_[0]->setClip(loopClip_);  // 0.25 s
    players_[0]->setLoop(true);
    players_[0]->play();
    players_[1]->setClip(shortClip_);  // 0.05 s
    players_[1]->play();
    EXPECT_TRUE(waitUntil([&] { return !players_[1]->isPlaying(); })) << "a clip without loop ends";
    // Longer than the 0.25 s clip, so a music player that is still going must have started again.
    SDL_Delay(400);
    EXPECT_TRUE(players_[0]->isPlaying()) << "a loop goes round again";
    players_[0]->stop();
    EXPECT_FALSE(players_[0]->isPlaying());
}

TEST_F(AudioDevice, PlayerWithoutClipIsSilentAndUnlogged) {
    eng::AudioPlayer* p = players_[3];
    p->setClip(loopClip_);
    p->setLoop(true);
    p->play(1);
    ASSERT_TRUE(p->isPlaying());
    p->setClip(nullptr);
    p->play(1);  // playing nothing stops what was there
    p->playOneShot(nullptr, 1.0f, 1);
    EXPECT_FALSE(p->isPlaying());
    // The one entry is from the first play(1). Neither playing with no clip nor a null one-shot
    // may add to the log.
    EXPECT_EQ(audio_->playLog().size(), 1u);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDevice, MasterVolumeIsClampedAndReachesTheMixer) {
    // 0.7 of MIX_MAX_VOLUME, which is 128, is 89.6, so 90 shows that the volume is rounded and not
    // cut off. The last two cases lie outside 0 to 1 and must land on the nearer end.
    const std::pair<float, int> cases[] = {
        {0.7f, 90}, {1.0f, MIX_MAX_VOLUME}, {0.0f, 0}, {1.5f, MIX_MAX_VOLUME}, {-3.0f, 0}};
    for (auto [v, mix] : cases) {
        audio_->setMasterVolume(v);
        // Passing -1 asks SDL_mixer for the current master volume without changing it.
        EXPECT_EQ(Mix_MasterVolume(-1), mix) << v;
        EXPECT_FLOAT_EQ(audio_->masterVolume(), std::clamp(v, 0.0f, 1.0f));
    }
}

}  // namespace
