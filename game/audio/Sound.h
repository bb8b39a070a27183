#pragma once
// The sound manager of the run (kept by the game's session): pools of music and effects by
// key, played on six audio players that live on the sound host, an object that survives scene
// changes.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/scene/Object.h"

namespace game {

class Sound {
public:
    // Channels 0 to 3 each have their own player. With the music player and the default effect
    // player that makes six.
    static constexpr int SE_CHANNEL = 4;
    enum class eType { Bgm = 0, Se = 1 };

    // An effect's clip is loaded with its record. A track's is loaded when it is first played
    // (tracks are long: a scene's start should not wait for one that may never play) and
    // dropped once it is done with.
    struct _Data {
        std::string Key;
        std::string ResName;
        std::shared_ptr<eng::Clip> Clip;
        _Data(const std::string& key, const std::string& res, bool loadNow);
    };

    static Sound& GetInstance();
    static void LoadBgm(const std::string& key, const std::string& resName) { GetInstance()._LoadBgm(key, resName); }
    static void LoadSe(const std::string& key, const std::string& resName) { GetInstance()._LoadSe(key, resName); }
    static bool PlayBgm(const std::string& key, bool isLoop) { return GetInstance()._PlayBgm(key, isLoop); }
    // Returns true even when no music was playing.
    static bool StopBgm() { return GetInstance()._StopBgm(); }
    static bool PlaySe(const std::string& key, int channel) { return GetInstance()._PlaySe(key, channel); }

    const std::map<std::string, std::unique_ptr<_Data>>& poolBgm() const { return _poolBgm; }
    const std::map<std::string, std::unique_ptr<_Data>>& poolSe() const { return _poolSe; }
    // Null until the first successful play or the first StopBgm, as loading alone creates no
    // players.
    eng::AudioPlayer* bgmPlayer() const { return _sourceBgm; }

private:
    void _LoadBgm(const std::string& key, const std::string& resName);
    void _LoadSe(const std::string& key, const std::string& resName);
    bool _PlayBgm(const std::string& key, bool isLoop);
    bool _StopBgm();
    bool _PlaySe(const std::string& key, int channel);
    eng::AudioPlayer* _GetAudioSource(eType type, int channel);
    // The music player's track goes from memory: the pool's records let go of it too.
    void _ReleaseBgm();

    eng::ObjRef _object;
    // The audio layer creates the players and this class does not delete them, hence the plain
    // pointers.
    eng::AudioPlayer* _sourceBgm = nullptr;
    eng::AudioPlayer* _sourceSeDefault = nullptr;
    std::array<eng::AudioPlayer*, SE_CHANNEL> _sourceSeArray{};
    std::map<std::string, std::unique_ptr<_Data>> _poolBgm;
    std::map<std::string, std::unique_ptr<_Data>> _poolSe;
};

}  // namespace game
