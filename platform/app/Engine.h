#pragma once
// The engine: one object that owns every platform service and runs the frame.
//
// One frame:
//   1. start() of behaviours created before this frame began
//   2. fixed ticks that are due (0.02 s each), every live behaviour's fixedUpdate()
//   3. dialog answers given since the last frame; then input: a press on a hit area is a tap,
//      delivered to the topmost object's behaviours; start() of behaviours made active since 1
//   4. update() of every live behaviour, then waiting sequences and animations
//   5. end of frame: free removed objects; load a requested scene
//   6. draw (done by the backend)
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/app/GameInfo.h"
#include "platform/app/Paths.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/content/Templates.h"
#include "platform/device/Device.h"
#include "platform/device/Dialogs.h"
#include "platform/input/Input.h"
#include "platform/render/View.h"
#include "platform/scene/Sequences.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"

namespace eng {

// What a game keeps for one run besides its scenes (class-wide tables, a sound manager). The
// engine owns it and drops it right after the scene, so every run, and every restart, starts
// from nothing.
class GameState {
public:
    virtual ~GameState() = default;
};

struct EngineOptions {
    std::string contentDir;  // empty: installed beside the executable, else the build's own
    std::string storePath;   // empty: the user's data folder for the game
    // Where rendered sounds are kept between runs. Empty: the user's cache folder for the
    // game; "none": nowhere (every start renders them).
    std::string cacheDir;
    GameInfo game;
    bool headless = false;
    std::optional<Language> language;
    PlatformKind platform = PlatformKind::Other;
    std::optional<uint64_t> seed;
    std::string ads = "house";
    // Templates copied into a scene after its own objects each time that scene loads: a
    // layout that only some runs carry (scene name, template path).
    struct ExtraLayout {
        std::string scene;
        std::string layout;
    };
    std::vector<ExtraLayout> extraLayouts;
    // Started with --developer: the makers' shortcuts (their layout, their keys) work.
    bool developer = false;
};

class Engine {
public:
    explicit Engine(const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Resources& resources() { return resources_; }
    World& world() { return *world_; }
    Templates& templates() { return *templates_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Audio& audio() { return *audio_; }
    Store& store() { return *store_; }
    Device& device() { return device_; }
    Dialogs& dialogs() { return dialogs_; }
    AdService& ads() { return *ads_; }
    View& view() { return view_; }
    Sequences& sequences() { return sequences_; }
    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // Loads a scene at the end of the current frame.
    void requestScene(const std::string& name) { pendingScene_ = name; }
    // Loads a scene now: every object that does not survive scene changes goes, then the
    // scene's objects are made and their creation steps run.
    bool loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return scene_; }

    // Runs one frame of dt seconds (steps 1 to 5 above).
    void frame(double dt);
    // The game leaves the player's sight (closed, minimised, out of focus, a hidden page):
    // every live behaviour's onPause(), between frames. Closing the game runs it first.
    void pause() { world_->runPauses(); }

    // The game's state of this run; null until the game sets it.
    GameState* gameState() const { return gameState_.get(); }
    void setGameState(std::unique_ptr<GameState> state) { gameState_ = std::move(state); }

private:
    EngineOptions options_;
    Resources resources_;
    std::unique_ptr<World> world_;
    std::unique_ptr<GameState> gameState_;
    std::unique_ptr<Templates> templates_;
    Clock clock_;
    Random random_;
    Input input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Store> store_;
    Device device_;
    Dialogs dialogs_;
    std::unique_ptr<AdService> ads_;
    View view_;
    Sequences sequences_;
    std::string scene_;
    std::optional<std::string> pendingScene_;
};

// The running engine. Game code reaches the platform through it.
Engine& engine();
bool hasEngine();

}  // namespace eng
