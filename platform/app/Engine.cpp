#include "platform/app/Engine.h"

#include "platform/app/Paths.h"
#include "platform/audio/ClipCache.h"

#include <SDL.h>

#include <iostream>
#include <vector>

namespace eng {

namespace {
Engine* g_engine = nullptr;
}  // namespace

Engine& engine() { return *g_engine; }
bool hasEngine() { return g_engine != nullptr; }

Engine::Engine(const EngineOptions& options)
    : options_(options), resources_(options.contentDir), world_(std::make_unique<World>()) {
    g_engine = this;
    templates_ = std::make_unique<Templates>(resources_, *world_);
    device_.setHeadless(options.headless);
    device_.setLanguage(options.language.value_or(Device::systemLanguage()));
    device_.setPlatform(options.platform);
    if (options.seed)
        random_.seed(*options.seed);
    else
        random_.seedFromClock();
    clock_.setWallTicks(Clock::realLocalTicks());

    std::string path = options.storePath.empty() ? defaultStorePath() : options.storePath;
    std::string notice;
    store_ = Store::open(path, &notice);  // never null: at worst a store in memory
    if (!notice.empty()) std::cerr << notice << "\n";
    std::filesystem::path cache = options.cacheDir.empty() ? ClipCache::defaultFolder()
                                  : options.cacheDir == "none" ? std::filesystem::path()
                                                               : std::filesystem::path(options.cacheDir);
    audio_ = std::make_unique<Audio>(resources_, cache);
    // Only headless runs (scripts, tests) read the play log; a player's session keeps none.
    audio_->keepPlayLog(options.headless);
    ads_ = makeAdService(options.ads);
}

Engine::~Engine() {
    // The store is not flushed here: closing the game keeps only what the game saved.
    world_.reset();  // behaviours go before the services they use
    gameState_.reset();
    if (g_engine == this) g_engine = nullptr;
}

bool Engine::loadSceneNow(const std::string& name) {
    // A scene that is missing or broken leaves the current one in place (reported once).
    if (!templates_->loadScene(name)) return false;
    world_->clearScene();
    sequences_.clear();
    world_->collect();
    scene_ = name;
    return templates_->buildScene(name, view_);
}

void Engine::frame(double dt) {
    world_->beginFrame();
    int due = clock_.beginFrame(dt);
    for (int i = 0; i < due; ++i) {
        clock_.countFixedTick();
        world_->runFixed();
    }
    // An answer given during the last frame (or between frames) reaches the game now: never
    // inside the tap that gave it.
    dialogs_.runPending();
    if (auto press = input_.takePress()) {
        Vec2 c = view_.screenToCanvas(*press);
        if (dialogs_.isOpen()) {
            // Dialogs are modal: taps reach their buttons and nothing else.
            dialogs_.tap(c.x, c.y, view_.canvasW, view_.canvasH);
        } else {
            ads_->setCanvasSize(view_.canvasW, view_.canvasH);
            if (!ads_->tapCard(c.x, c.y) && !ads_->card().visible) world_->tap(hitAt(*world_, view_, *press));
        }
    }
    world_->runStarts();
    world_->runUpdates();
    sequences_.update(dt);
    world_->runAnimations(dt);
    ads_->update(dt);
    world_->collect();
    if (pendingScene_) {
        std::string name = *pendingScene_;
        pendingScene_.reset();
        loadSceneNow(name);
    }
}

}  // namespace eng
