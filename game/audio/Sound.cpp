#include "game/audio/Sound.h"

#include "game/Session.h"
#include "platform/app/Engine.h"

namespace game {

Sound::_Data::_Data(const std::string& key, const std::string& res, bool loadNow)
    : Key(key), ResName("Sounds/" + res), Clip(loadNow ? eng::engine().audio().loadClip(ResName) : nullptr) {}

Sound& Sound::GetInstance() {
    std::unique_ptr<Sound>& singleton = Session::current()->sound;
    if (!singleton) singleton.reset(new Sound());
    return *singleton;
}

eng::AudioPlayer* Sound::_GetAudioSource(eType type, int channel) {
    if (!_object) {
        // The host and its six players are made once; players live as long as the audio layer.
        auto& eng = eng::engine();
        eng::Object* host = eng.world().create("Sound");
        host->setPersistent(true);
        _object = host;
        _sourceBgm = eng.audio().createMusicPlayer();
        _sourceSeDefault = eng.audio().createPlayer();
        for (auto& p : _sourceSeArray) p = eng.audio().createPlayer();
    }
    if (type == eType::Bgm) return _sourceBgm;
    if (static_cast<unsigned>(channel) < static_cast<unsigned>(SE_CHANNEL)) return _sourceSeArray[channel];
    return _sourceSeDefault;
}

void Sound::_LoadBgm(const std::string& key, const std::string& resName) {
    _poolBgm.erase(key);
    _poolBgm[key] = std::make_unique<_Data>(key, resName, false);
}

void Sound::_LoadSe(const std::string& key, const std::string& resName) {
    _poolSe.erase(key);
    _poolSe[key] = std::make_unique<_Data>(key, resName, true);
}

bool Sound::_PlayBgm(const std::string& key, bool isLoop) {
    auto it = _poolBgm.find(key);
    if (it == _poolBgm.end()) return false;
    eng::AudioPlayer* p = _GetAudioSource(eType::Bgm, -1);
    _Data& track = *it->second;
    // A track played once cannot be taken up again where it was: replaced, it is done with.
    // A looping one is kept, since the main and boss music take turns.
    if (p->clip() && !p->loop() && p->clip()->name != track.ResName)
        _ReleaseBgm();
    else
        p->stop();
    if (!track.Clip) track.Clip = eng::engine().audio().loadClip(track.ResName);
    p->setLoop(isLoop);
    p->setClip(track.Clip);
    p->play(-1);
    return true;
}

bool Sound::_StopBgm() {
    // Stopped music is done with: every stop ends a scene's music or a boss's.
    _ReleaseBgm();
    return true;
}

void Sound::_ReleaseBgm() {
    eng::AudioPlayer* p = _GetAudioSource(eType::Bgm, -1);
    p->stop();
    std::shared_ptr<eng::Clip> clip = p->clip();
    if (!clip) return;
    p->setClip(nullptr);
    for (auto& [key, data] : _poolBgm)
        if (data->Clip == clip) data->Clip.reset();
    eng::engine().audio().releaseClip(clip);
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
