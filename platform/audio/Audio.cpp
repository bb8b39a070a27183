#include "platform/audio/Audio.h"

#include "platform/audio/ClipCache.h"
#include "platform/content/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace eng {

namespace {

constexpr int kRate = 44100;
constexpr int kPlayerChannels = 8;  // the game makes six players; a little room to spare
constexpr int kOneShotChannels = 24;
constexpr int kOneShotGroup = 1;

Mix_Chunk* chunkOf(const Clip& clip) {
    return static_cast<Mix_Chunk*>(clip.chunk);
}

void putLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A RIFF/WAVE image of the clip, for devices whose format differs from ours: SDL_mixer
// converts it while loading and the converted chunk owns its own copy.
std::vector<uint8_t> wavImage(const Clip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> w;
    w.reserve(44 + dataBytes);
    auto tag = [&w](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    putLe(w, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLe(w, 16, 4);
    putLe(w, 1, 2);  // PCM
    putLe(w, 2, 2);  // stereo
    putLe(w, static_cast<uint32_t>(clip.rate), 4);
    putLe(w, static_cast<uint32_t>(clip.rate) * 4, 4);
    putLe(w, 4, 2);   // bytes per frame
    putLe(w, 16, 2);  // bits per sample
    tag("data");
    putLe(w, dataBytes, 4);
    for (int16_t s : clip.samples) putLe(w, static_cast<uint16_t>(s), 2);
    return w;
}

}  // namespace

Audio::Audio(Resources& resources, std::filesystem::path cacheFolder)
    : resources_(resources), cacheFolder_(std::move(cacheFolder)) {
    // The app decides whether there is audio at all by initialising SDL's audio (headless it
    // does not); without it every sound is silent but still logged.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        std::cerr << "audio: cannot open the mixer (" << Mix_GetError() << "); sound is off\n";
        return;
    }
    opened_ = true;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    rawFormat_ = freq == kRate && format == AUDIO_S16SYS && channels == 2;
    reserveChannels(kPlayerChannels);
    Mix_MasterVolume(mixVolume(volume_));
}

Audio::~Audio() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    for (auto& [path, clip] : clips_) {
        if (clip->chunk) Mix_FreeChunk(chunkOf(*clip));
        clip->chunk = nullptr;
    }
    Mix_CloseAudio();
}

void Audio::reserveChannels(int players) {
    reservedChannels_ = players;
    const int total = players + kOneShotChannels;
    Mix_AllocateChannels(total);
    // Reserved channels never take a one-shot, so a player's clip is never cut off by one.
    Mix_ReserveChannels(players);
    Mix_GroupChannels(0, players - 1, -1);
    Mix_GroupChannels(players, total - 1, kOneShotGroup);
}

void Audio::makeChunk(Clip& clip) {
    if (!opened_ || clip.samples.empty()) return;
    Mix_Chunk* chunk = nullptr;
    if (rawFormat_) {
        // Plays straight from the clip's samples; Mix_FreeChunk leaves them alone.
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()),
                                  static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
    } else {
        std::vector<uint8_t> wav = wavImage(clip);
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        if (rw) chunk = Mix_LoadWAV_RW(rw, 1);
    }
    if (!chunk) {
        resources_.reportOnce(clip.name, std::string("cannot hand the sound to the mixer: ") + Mix_GetError());
    }
    clip.chunk = chunk;
}

std::string Audio::keyOf(const std::string& name) {
    const std::string prefix = "Sounds/";
    return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

int Audio::mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::shared_ptr<Clip> Audio::loadClip(const std::string& resourcePath) {
    auto found = clips_.find(resourcePath);
    if (found != clips_.end()) return found->second;

    auto file = resources_.resolve(resourcePath);
    auto text = resources_.loadText(resourcePath);
    if (!file || !text) {
        resources_.reportOnce(resourcePath,
                              Resources::isSafePath(resourcePath) ? "no such sound" : "not a valid resource path");
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    clip->name = resourcePath;
    // The clip is ready when this returns, from the cache when an earlier run rendered the
    // same text, else rendered now and kept for the next run.
    ClipCache cache(cacheFolder_);
    if (!cache.load(*text, kRate, *clip)) {
        std::string error;
        if (!synthesizeClip(*text, kRate, *clip, error)) {
            resources_.reportOnce(file->string(), error);
            return nullptr;
        }
        cache.store(*text, *clip);
    }
    makeChunk(*clip);
    clips_.emplace(resourcePath, clip);
    return clip;
}

void Audio::releaseClip(const std::shared_ptr<Clip>& clip) {
    if (!clip) return;
    auto it = clips_.find(clip->name);
    if (it == clips_.end() || it->second != clip) return;
    // Freeing the chunk halts every channel that plays it, so no channel reads the samples
    // after they go.
    if (clip->chunk) Mix_FreeChunk(chunkOf(*clip));
    clip->chunk = nullptr;
    clips_.erase(it);
}

AudioPlayer* Audio::createPlayer() {
    auto player = std::make_unique<AudioPlayer>();
    player->audio_ = this;
    player->mixChannel_ = nextChannel_++;
    if (opened_ && nextChannel_ > reservedChannels_) reserveChannels(nextChannel_ + kPlayerChannels);
    players_.push_back(std::move(player));
    return players_.back().get();
}

AudioPlayer* Audio::createMusicPlayer() {
    AudioPlayer* p = createPlayer();
    p->music_ = true;
    return p;
}

std::string Audio::musicPlaying() const {
    for (auto& p : players_)
        if (p->music_ && p->isPlaying()) return keyOf(p->clip()->name);
    return "";
}

void Audio::setMasterVolume(float v) {
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (opened_) Mix_MasterVolume(mixVolume(volume_));
}

void AudioPlayer::play(int logChannel) {
    if (!audio_) return;
    // Playing always starts over: whatever this player had going stops first.
    stop();
    if (!clip_) return;
    audio_->logPlay(Audio::keyOf(clip_->name), logChannel);
    playing_ = true;
    started_ = audio_->now_;
    if (audio_->opened_ && clip_->chunk) {
        Mix_Volume(mixChannel_, MIX_MAX_VOLUME);
        Mix_PlayChannel(mixChannel_, chunkOf(*clip_), loop_ ? -1 : 0);
    }
}

void AudioPlayer::stop() {
    playing_ = false;
    if (audio_ && audio_->opened_ && mixChannel_ >= 0) Mix_HaltChannel(mixChannel_);
}

void AudioPlayer::playOneShot(const std::shared_ptr<Clip>& clip, float volumeScale, int logChannel) {
    if (!audio_ || !clip) return;
    audio_->logPlay(Audio::keyOf(clip->name), logChannel, std::clamp(volumeScale, 0.0f, 1.0f));
    if (!audio_->opened_ || !clip->chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    // Every one-shot channel busy: the oldest one-shot has been heard the longest.
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    // Volume first, while the channel is idle, so no buffer goes out at the old level.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, Audio::mixVolume(volumeScale));
    Mix_PlayChannel(channel, chunkOf(*clip), 0);
}

bool AudioPlayer::isPlaying() const {
    if (!audio_ || !clip_ || !playing_) return false;
    if (audio_->opened_ && clip_->chunk) return Mix_Playing(mixChannel_) != 0;
    if (loop_) return true;
    return audio_->now_ - started_ < clip_->seconds();
}

}  // namespace eng
