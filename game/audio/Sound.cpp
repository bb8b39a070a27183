/*
 * Loads clips into two keyed pools and plays them on players made at first need by
 * _GetAudioSource. Music has one player; effects use a numbered channel's player or a shared
 * default. A play call looks its key up first and returns false if nothing was loaded under it.
 */
#include "game/audio/Sound.h"

#include "platform/app/Engine.h"

namespace game {

std::unique_ptr<Sound> Sound::_singleton;

namespace {
const bool registered = [] {
    eng::Engine::onReset([] { Sound::Reset(); });
    return true;
}();
}  // namespace

// For example, "bgm_main" becomes "Sounds/bgm_main", which is the name the clip is loaded by.
Sound::_Data::_Data(const std::string& key, const std::string& res)
    : Key(key), ResName("Sounds/" + res), Clip(eng::engine().audio().loadClip(ResName)) {}

Sound& Sound::GetInstance() {
    if (!_singleton) _singleton.reset(new Sound());
    return *_singleton;
}

void Sound::Reset() { _singleton.reset(); }

eng::AudioPlayer* Sound::_GetAudioSource(eType type, int channel) {
    if (!_object) {
        // The host and its six players are made once; players live as long as the audio layer.
        auto& eng = eng::engine();
        eng::Object* host = eng.world().create("Sound");
        // If the host went away with its scene, the empty handle would make the test above create
        // six more players.
        host->setPersistent(true);
        _object = host;
        _sourceBgm = eng.audio().createPlayer();
        eng.audio().setMusicPlayer(_sourceBgm);
        _sourceSeDefault = eng.audio().createPlayer();
        for (auto& p : _sourceSeArray) p = eng.audio().createPlayer();
    }
    if (type == eType::Bgm) return _sourceBgm;
    // The cast turns a negative channel into a huge number, so one comparison checks both ends: 0
    // to 3 pass, while 4 and -1 go to the default player.
    if (static_cast<unsigned>(channel) < static_cast<unsigned>(SE_CHANNEL)) return _sourceSeArray[channel];
    return _sourceSeDefault;
}

void Sound::_LoadBgm(const std::string& key, const std::string& resName) {
    // Erasing first lets go of the old entry's clip before its replacement is loaded.
    _poolBgm.erase(key);
    _poolBgm[key] = std::make_unique<_Data>(key, resName);
}

void Sound::_LoadSe(const std::string& key, const std::string& resName) {
    _poolSe.erase(key);
    _poolSe[key] = std::make_unique<_Data>(key, resName);
}

bool Sound::_PlayBgm(const std::string& key, bool isLoop) {
    auto it = _poolBgm.find(key);
    if (it == _poolBgm.end()) return false;
    // Reached only for a known key, so a wrong key leaves the current music playing.
    _StopBgm();
    eng::AudioPlayer* p = _GetAudioSource(eType::Bgm, -1);
    p->setLoop(isLoop);
    p->setClip(it->second->Clip);
    p->play(-1);
    return true;
}

bool Sound::_StopBgm() {
    _GetAudioSource(eType::Bgm, -1)->stop();
    return true;
}

bool Sound::_PlaySe(const std::string& key, int channel) {
    auto it = _poolSe.find(key);
    if (it == _poolSe.end()) return false;
    eng::AudioPlayer* p = _GetAudioSource(eType::Se, channel);
    // A numbered channel has its player's clip replaced; other channels hand the clip to the
    // default player as a one-shot.
    if (static_cast<unsigned>(channel) < static_cast<unsigned>(SE_CHANNEL)) {
        p->setClip(it->second->Clip);
        p->play(channel);
    } else {
        p->playOneShot(it->second->Clip, 1.0f, channel);
    }
    return true;
}

}  // namespace game
