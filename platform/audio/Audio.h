#pragma once
// Audio over SDL2_mixer. Clips are our own sounds kept as text (synthesis parameters and note
// lists) and rendered to PCM when loaded. Players are long-lived channels: one clip at a time,
// a loop flag, play/stop, and play-once that overlaps whatever is playing.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Resources;

// A rendered clip, 16-bit stereo at 44.1 kHz (a device that wants another format gets a
// converted copy). The mixer may play straight from `samples`: leave them as they are.
struct Clip {
    std::string name;              // resource path, e.g. "Sounds/se_attack"
    std::vector<int16_t> samples;  // interleaved stereo
    int rate = 44100;
    double seconds() const { return samples.size() / 2.0 / rate; }
    void* chunk = nullptr;  // Mix_Chunk*, owned by Audio
};

struct PlayRecord {
    std::string key;   // clip name without "Sounds/"
    int channel;       // the channel number the caller gave (for tests), -1 when none
    float volume = 1;  // the level the clip was played at, 0..1, before the master volume
};

class AudioPlayer {
public:
    void setClip(std::shared_ptr<Clip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<Clip>& clip() const { return clip_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // logChannel is only recorded in the play log.
    void play(int logChannel = -1);
    void stop();
    void playOneShot(const std::shared_ptr<Clip>& clip, float volumeScale = 1.0f, int logChannel = -1);
    bool isPlaying() const;

private:
    friend class Audio;
    class Audio* audio_ = nullptr;
    int mixChannel_ = -1;  // the mixer channel this player owns for play()
    std::shared_ptr<Clip> clip_;
    bool loop_ = false;
    bool music_ = false;
    // Without a mixer, isPlaying() follows the clip's length in game time.
    bool playing_ = false;
    double started_ = 0;
};

class Audio {
public:
    // Opens the mixer when SDL's audio is initialised; without it (headless) nothing is heard
    // and every play is still logged. Rendered clips are kept in cacheFolder between runs
    // (none kept when it is empty).
    explicit Audio(Resources& resources, std::filesystem::path cacheFolder = {});
    ~Audio();

    // Loads "Sounds/xxx" from content; null when there is no such sound or it does not parse
    // (reported once on stderr). A sound is rendered once: loading it again returns the same
    // clip.
    std::shared_ptr<Clip> loadClip(const std::string& resourcePath);
    // A clip done with: it stops wherever it plays and its samples go once the last holder
    // lets go of it; loading it again renders it (or reads it from the cache) anew.
    void releaseClip(const std::shared_ptr<Clip>& clip);
    // Whether a loaded clip of that resource path is kept.
    bool holds(const std::string& resourcePath) const { return clips_.count(resourcePath) != 0; }

    // Players are made once and live as long as Audio. A music player's clip is the track
    // that musicPlaying() names.
    AudioPlayer* createPlayer();
    AudioPlayer* createMusicPlayer();
    // The key of the clip a music player is playing now (its name without "Sounds/"); empty
    // when none plays.
    std::string musicPlaying() const;

    void setMasterVolume(float v);  // 0..1
    float masterVolume() const { return volume_; }

    // The play log is for scripts and tests; a session that nobody reads it in keeps none, or
    // it would grow with every blow.
    void keepPlayLog(bool keep) {
        keepLog_ = keep;
        if (!keep) log_.clear();
    }
    const std::vector<PlayRecord>& playLog() const { return log_; }
    void clearLog() { log_.clear(); }
    void logPlay(const std::string& key, int channel, float volume = 1.0f) {
        if (keepLog_) log_.push_back({key, channel, volume});
    }
    bool opened() const { return opened_; }
    // Game time moves on by dt (the engine's frame). Without a mixer a clip plays for its
    // length in game time, as every other sound of a headless run does.
    void advance(double dt) { now_ += dt; }

private:
    friend class AudioPlayer;
    Resources& resources_;
    std::filesystem::path cacheFolder_;
    bool opened_ = false;
    bool keepLog_ = true;
    float volume_ = 1.0f;
    double now_ = 0;
    std::vector<std::unique_ptr<AudioPlayer>> players_;
    std::vector<PlayRecord> log_;
    int nextChannel_ = 0;
    // Rendered clips by resource path. Their chunks point into the clips' samples, so the
    // clips stay here until Audio goes or they are released (a long track done with).
    std::map<std::string, std::shared_ptr<Clip>> clips_;
    int reservedChannels_ = 0;  // mixer channels 0..n-1 belong to players, the rest to one-shots
    bool rawFormat_ = false;    // the device takes our 44.1 kHz 16-bit stereo as it is

    void reserveChannels(int players);
    void makeChunk(Clip& clip);
    static std::string keyOf(const std::string& name);
    static int mixVolume(float v);
};

// Keeps the system's sound library from printing its own complaints (a machine without a sound
// card makes it print several lines); call before SDL's audio starts. The game says in one
// line of its own that sound is off.
void quietSoundLibrary();

// Renders a sound description (the text of a content/Sounds/*.json file) to a clip.
// Returns false and sets error on a malformed description.
bool synthesizeClip(const std::string& text, int rate, Clip& out, std::string& error);
// Changes whenever the synthesiser renders the same description differently, so that clips
// cached by an older build are refused.
uint32_t synthesizerVersion();

}  // namespace eng
