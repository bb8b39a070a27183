#include "platform/app/Engine.h"

#include "platform/app/Paths.h"
#include "platform/audio/ClipCache.h"

#include <SDL.h>

#include <iostream>
#include <vector>

namespace eng {

namespace {
Engine* g_engine = nullptr;

HouseCardText houseCardText(const GameInfo& game, Language language) {
    bool ja = language == Language::Japanese;
    return {game.name, ja ? game.houseInterstitialJapanese : game.houseInterstitialEnglish,
            ja ? game.houseRewardedJapanese : game.houseRewardedEnglish,
            ja ? game.adLabelJapanese : game.adLabelEnglish, ja ? game.adCloseInJapanese : game.adCloseInEnglish};
}
}  // namespace

Engine& engine() {
    return *g_engine;
}
bool hasEngine() {
    return g_engine != nullptr;
}

Engine::Engine(const EngineOptions& options)
    : options_(options),
      resources_(options.contentDir.empty() ? defaultContentDir(options.game) : options.contentDir),
      world_(std::make_unique<World>()) {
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

    std::string path = options.storePath.empty() ? defaultStorePath(options.game) : options.storePath;
    std::string notice;
    store_ = Store::open(path, &notice, options.game.savedGameKey);  // never null: at worst a store in memory
    if (!notice.empty()) std::cerr << notice << "\n";
    std::filesystem::path cache = options.cacheDir.empty()     ? ClipCache::defaultFolder(options.game.dataOrg)
                                  : options.cacheDir == "none" ? std::filesystem::path()
                                                               : std::filesystem::path(options.cacheDir);
    audio_ = std::make_unique<Audio>(resources_, cache);
    // Only headless runs (scripts, tests) read the play log; a player's session keeps none.
    audio_->keepPlayLog(options.headless);
    ads_ = makeAdService(options.ads, houseCardText(options.game, device_.language()));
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
    // What the old scene's objects left with a service goes with them: their dialog closes
    // and its answer, their advertising events and their sequences are dropped, since each is
    // held through its owner's handle. Objects that survive the change keep theirs.
    sequences_.dropGone();
    world_->collect();
    scene_ = name;
    if (!templates_->buildScene(name, view_)) return false;
    for (const auto& extra : options_.extraLayouts)
        if (extra.scene == name && !templates_->instantiate(extra.layout))
            std::cerr << "layout " << extra.layout << " for scene " << name << " is missing\n";
    return true;
}

void Engine::frame(double dt) {
    world_->beginFrame();
    // Escape (a phone's back key) answers an open dialog as its last button, and the press
    // does nothing else: the game does not see the key until it is released.
    const bool escapeAnswers = input_.takeKeyPress(Key::Escape) && dialogs_.isOpen();
    if (escapeAnswers) input_.swallowKey(Key::Escape);
    // Objects made before this frame start before its fixed ticks, so a new stage's objects
    // take the first tick of play.
    world_->runStarts();
    int due = clock_.beginFrame(dt);
    for (int i = 0; i < due; ++i) {
        clock_.countFixedTick();
        world_->runFixed();
    }
    // An answer given during the last frame (or between frames) reaches the game now: never
    // inside the tap that gave it.
    dialogs_.runPending();
    if (escapeAnswers && dialogs_.isOpen())
        dialogs_.answer(dialogs_.twoButtons() ? Dialogs::Answer::No : Dialogs::Answer::Close);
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
    // Again for objects that a tick or a tap made active this frame.
    world_->runStarts();
    world_->runUpdates();
    sequences_.update(dt);
    world_->runAnimations(dt);
    ads_->update(dt);
    audio_->advance(dt);
    // Decided after the services have run, so the frame is drawn and the next taps are read
    // with the banner's strip as it is now.
    view_.reserveBottom = ads_->bannerVisible() ? kBannerHeight : 0;
    world_->collect();
    if (pendingScene_) {
        std::string name = *pendingScene_;
        pendingScene_.reset();
        loadSceneNow(name);
    }
}

}  // namespace eng
