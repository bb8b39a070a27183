#include "platform/app/App.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/app/Driver.h"
#include "platform/app/Help.h"
#include "platform/app/Paths.h"
#include "platform/app/WindowSettings.h"
#include "platform/content/WholeNumber.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"

namespace eng {

namespace {

// A phone's back button is the Escape key.
bool keyOfSdl(SDL_Keycode k, Key& out) {
    static const std::pair<SDL_Keycode, Key> named[] = {
        {SDLK_SPACE, Key::Space},         {SDLK_ESCAPE, Key::Escape},     {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return},       {SDLK_KP_ENTER, Key::Return},   {SDLK_TAB, Key::Tab},
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},     {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},           {SDLK_LEFT, Key::Left},         {SDLK_RIGHT, Key::Right},
        {SDLK_LSHIFT, Key::LeftShift},    {SDLK_RSHIFT, Key::RightShift}, {SDLK_LCTRL, Key::LeftCtrl},
        {SDLK_RCTRL, Key::RightCtrl},     {SDLK_LALT, Key::LeftAlt},      {SDLK_RALT, Key::RightAlt},
    };
    for (auto& [sdl, key] : named)
        if (k == sdl) return out = key, true;
    // Relies on Key listing letters, digits and function keys in the same unbroken order as SDL:
    // SDLK_c lies 2 past SDLK_a, so it becomes Key::A plus 2.
    auto offset = [&](SDL_Keycode first, SDL_Keycode last, Key base) {
        if (k < first || k > last) return false;
        out = static_cast<Key>(static_cast<int>(base) + (k - first));
        return true;
    };
    return offset(SDLK_a, SDLK_z, Key::A) || offset(SDLK_0, SDLK_9, Key::Num0) || offset(SDLK_F1, SDLK_F12, Key::F1);
}

}  // namespace

std::string usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless              no window and no audio device; the game runs as fast as it can\n"
           "  --script FILE           run the commands in FILE (implies --headless); exit 0 when every\n"
           "                          expect held, 1 when one failed or a line could not be run, 2 for bad usage;\n"
           "                          - reads the commands from standard input, answering each line at once\n"
           "  --store PATH            the settings store file (default: the user's data folder)\n"
           "  --content DIR           the content folder (default: the one built or installed with the game)\n"
           "  --cache DIR|none        where rendered sounds are kept between runs (default: the user's\n"
           "                          cache folder for the game, under $XDG_CACHE_HOME or ~/.cache)\n"
           "  --lang en|ja            display language (default: the system's preferred language)\n"
           "  --platform android|ios|other   the platform the game is told it runs on (default: other)\n"
           "  --seed N                seed of every random generator (default: from the clock)\n"
           "  --ads house|none        advertising service in a window (default: house); scripts always use the "
           "scripted one\n"
           "  --screenshot FILE       with --script: write the last frame as a PNG at the end\n"
           "  --developer             the makers' shortcuts: their buttons in the main scene, and the\n"
           "                          keys Return (attack the enemy held) and RightShift (every enemy's reward)\n"
           "  --version               the version, and exit 0\n"
           "  --help                  the options, and exit 0\n";
}

bool parseOptions(int argc, char** argv, AppOptions& out, int& exitCode) {
    const std::string program = argc > 0 && argv[0][0] ? std::filesystem::path(argv[0]).filename().string() : "game";
    auto bad = [&](const std::string& msg) {
        std::cerr << program << ": " << msg << "\n" << usage(program);
        exitCode = 2;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An empty value names nothing: `--store ""` must not mean the default store.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc || !argv[i + 1][0]) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            const GameInfo& g = out.engine.game;
            std::cout << usage(program) << "\nkeys in a window:\n"
                      << keysHelp(g, Language::English) << "\n"
                      << saveHelp(defaultStorePath(g), Language::English) << "The content is read from "
                      << defaultContentDir(g) << ".\n";
            exitCode = 0;
            return false;
        } else if (a == "--version") {
            std::cout << versionText(out.engine.game) << "\n";
            exitCode = 0;
            return false;
        } else if (a == "--headless") {
            out.engine.headless = true;
        } else if (a == "--script") {
            if (!value(out.script)) return bad("--script needs a file");
            out.engine.headless = true;
        } else if (a == "--store") {
            if (!value(out.engine.storePath)) return bad("--store needs a path");
        } else if (a == "--cache") {
            if (!value(out.engine.cacheDir) || out.engine.cacheDir.empty())
                return bad("--cache needs a folder or none");
        } else if (a == "--content") {
            if (!value(out.engine.contentDir)) return bad("--content needs a folder");
        } else if (a == "--lang") {
            if (!value(v) || (v != "en" && v != "ja")) return bad("--lang takes en or ja");
            out.engine.language = v == "ja" ? Language::Japanese : Language::English;
        } else if (a == "--platform") {
            if (!value(v) || (v != "android" && v != "ios" && v != "other"))
                return bad("--platform takes android, ios or other");
            out.engine.platform = v == "android" ? PlatformKind::Android
                                  : v == "ios"   ? PlatformKind::IOS
                                                 : PlatformKind::Other;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return bad("--seed needs a number");
            if (!parseWholeNumber(v, s)) return bad("--seed needs a whole number");
            out.engine.seed = s;
        } else if (a == "--ads") {
            if (!value(v) || (v != "house" && v != "none")) return bad("--ads takes house or none");
            out.engine.ads = v;
        } else if (a == "--developer") {
            const GameInfo& g = out.engine.game;
            if (g.developerLayout.empty()) return bad("--developer: this program has no developer layout");
            out.engine.extraLayouts.push_back({g.developerScene, g.developerLayout});
            out.engine.developer = true;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return bad("--screenshot needs a file");
        } else {
            return bad("unknown option " + a);
        }
    }
    if (!out.screenshot.empty() && out.script.empty()) return bad("--screenshot works with --script");
    if (!out.script.empty()) out.engine.ads = "scripted";
    exitCode = 0;
    return true;
}

App::App(const AppOptions& options) : options_(options) {
    // Headless opens no audio device at all: the sound layer then keeps its play log and
    // volumes without a mixer, and the run does not wait at exit for an audio thread to end.
    if (options_.engine.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SIGINT and SIGTERM belong to the driver, which ends a script run on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    } else {
        // In a window SIGINT and SIGTERM close the game as its close button does, save first.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) std::cerr << "SDL could not start: " << SDL_GetError() << "\n";
    if (!options_.engine.headless) {
        quietSoundLibrary();
        // Without audio the sound layer stays silent and says nothing more.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            std::cerr << "audio: no sound device (" << SDL_GetError() << "); sound is off\n";
    }
    TTF_Init();
#ifndef __EMSCRIPTEN__
    IMG_Init(IMG_INIT_PNG);
#endif

    if (options_.engine.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        openWindow();
    }
    createEngine();
    if (window_) setWindowIcon();
}

namespace {

std::string settingsFile(const AppOptions& o) {
    return o.windowSettings.empty() ? windowSettingsPath(o.engine.game) : o.windowSettings;
}

}  // namespace

void App::openWindow() {
    const WindowSettings saved = readWindowSettings(settingsFile(options_));
    windowedW_ = saved.w ? saved.w : options_.width * 3 / 2;
    windowedH_ = saved.h ? saved.h : options_.height * 3 / 2;
    window_ = SDL_CreateWindow(
        options_.engine.game.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedW_,
        windowedH_,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (saved.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        std::cerr << "no window could be opened: " << SDL_GetError() << "\n";
        std::exit(1);
    }
    SDL_SetWindowMinimumSize(window_, kWindowMinSide, kWindowMinSide * 16 / 9);
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
}

void App::setWindowIcon() {
    auto text = engine_->resources().loadText(options_.icon);
    std::string why;
    auto picture = text ? parsePicture(*text, &why) : std::nullopt;
    // A bad icon does not stop the game: it is reported and the window keeps the icon it had.
    if (!picture) {
        engine_->resources().reportOnce(options_.icon, text ? "malformed picture: " + why : "no such picture");
        return;
    }
    // Window managers take one size and scale it; a whole multiple of the art keeps its pixels.
    const int side = picture->w * std::max(1, 64 / std::max(1, picture->w));
    // Scales the height by the same factor as side: art of 24 by 12 fits twice into 64, giving 48
    // by 24. Art wider than 64 keeps its own size.
    const int height = picture->h * side / std::max(1, picture->w);
    // Must outlive icon, because the surface made below uses this buffer in place instead of
    // copying it.
    std::vector<uint32_t> pixels = resamplePicture(*picture, side, height, false, false);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, height, 32, side * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        // SDL makes its own copy for the window, so the surface can be freed right after.
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void App::saveWindowSettings() const {
    if (!window_) return;
    writeWindowSettings(settingsFile(options_),
                        {windowedW_, windowedH_, (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0});
}

void App::toggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Not every window manager (nor its absence) gives the old size back by itself.
    if (full) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    // A later size event calls this again; for an unchanged size the camera ratio in it is 1, so
    // nothing shifts.
    resizeView();
}

// Shared by the constructor and restart. The SDL renderer must exist already, and resizeView comes
// last because it writes into the new engine's view.
void App::createEngine() {
    engine_ = std::make_unique<Engine>(options_.engine);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, engine_->resources());
    resizeView();
}

void App::closeWindow() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Let the window system see it go now, not when SDL next reads its events.
    SDL_PumpEvents();
}

App::~App() {
    // The window goes first: closing the sound device waits on SDL's audio thread, and the
    // player should not watch a window that no longer answers while it does.
    closeWindow();
    engine_.reset();
    if (surface_) SDL_FreeSurface(surface_);
    Mix_CloseAudio();
#ifndef __EMSCRIPTEN__
    IMG_Quit();
#endif
    TTF_Quit();
    SDL_Quit();
}

// The playfield fills the drawable (its real pixels, so HiDPI screens get sharp pictures) down
// to a 9:16 portrait: a taller window shows more of it above and below, a wider one gets bars
// at the sides. Its width is a whole multiple of the canvas where that costs at most a tenth,
// so the canvas's pixel art is drawn at a whole number of pixels.
void App::resizeView() {
    int w = options_.width, h = options_.height;
    if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    int vw = w, vh = h;
    View& view = engine_->view();
    // Headless skips the fitting and uses the whole output, so its viewport starts at 0, 0.
    if (!options_.engine.headless) {
        // Compares w / h with 9 / 16 in whole numbers, in 64 bits so the products cannot overflow.
        // For 1920 by 1080 that is 30720 against 9720, so the window is wide and vw becomes 607.
        const bool wide = int64_t(w) * 16 > int64_t(h) * 9;
        if (wide) vw = h * 9 / 16;
        // With a canvas 360 wide, a vw of 607 rounds down to 360, which loses more than a tenth,
        // so 607 stays. In a wide window 1300 high, vw is 731 and whole is 720, which is close
        // enough: the playfield becomes 720 by 1280.
        const int canvasW = std::max(1, int(view.canvasW)), whole = vw / canvasW * canvasW;
        if (whole > 0 && whole * 10 >= vw * 9) {
            vw = whole;
            if (wide) vh = int(int64_t(whole) * 16 / 9);
        }
    }
    viewport_[0] = (w - vw) / 2;
    viewport_[1] = (h - vh) / 2;
    viewport_[2] = vw;
    viewport_[3] = vh;
    // The scene's camera was fitted to the screen it opened on; a new shape refits it.
    if (view.screenW > 0 && view.screenH > 0 && vw > 0 && vh > 0)
        view.halfSize *= portraitFit(vw, vh) / portraitFit(view.screenW, view.screenH);
    // Stored only now, because the refit above compares the new shape with the old one still held
    // here.
    view.screenW = vw;
    view.screenH = vh;
}

void App::runFrame(double dt) {
    engine_->frame(dt);
    // The window loop sets the wall clock from real time. A headless run moves it by dt instead,
    // so time there depends on the frames run and not on the machine's speed.
    if (options_.engine.headless) engine_->clock().advanceWall(dt);
}

// Leaves presenting to windowFrame; saveScreenshot saves the picture without presenting it.
void App::draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    if (viewport_[2] != w || viewport_[3] != h) {
        // Only the letterbox bars need clearing; the playfield is filled by the renderer.
        SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
        SDL_RenderSetViewport(sdlRenderer_, nullptr);
        SDL_RenderClear(sdlRenderer_);
    }
    SDL_Rect vp{viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
    SDL_RenderSetViewport(sdlRenderer_, &vp);
    renderer_->draw(engine_->world(), engine_->view(), engine_->dialogs(), engine_->ads());
    SDL_RenderSetViewport(sdlRenderer_, nullptr);
}

bool App::saveScreenshot(const std::string& path) {
    // runFrame draws nothing itself, so the picture has to be made here before it can be saved.
    draw();
    return renderer_->savePng(path);
}

// Replaces the engine and the Renderer but keeps the window, the SDL renderer and the options. It
// loads no scene itself.
void App::restart() {
    // A crash: nothing is flushed that the game did not flush itself.
    renderer_.reset();
    engine_.reset();
    // Audio closes the mixer as it goes; halting a closed mixer would crash.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_HaltChannel(-1);
    // The game's class-wide state went with the engine.
    createEngine();
}

void App::startWindow() {
    engine_->loadSceneNow(options_.engine.game.firstScene);
    lastTicks_ = SDL_GetPerformanceCounter();
}

void App::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // The whole device: music and effects stop where they are and go on from there.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) SDL_PauseAudio(paused ? 1 : 0);
    // The time away is not a frame: the first frame back runs as if none had passed, and the
    // wall clock alone tells the game how long it was.
    if (!paused) lastTicks_ = SDL_GetPerformanceCounter();
}

int App::runWindow() {
    startWindow();
    while (windowFrame()) {
    }
    saveWindowSettings();
    closeWindow();
    return 0;
}

bool App::windowFrame() {
    auto toView = [&](int x, int y) {
        // Window points to drawable pixels, then into the playfield.
        int ww, wh, dw, dh;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer_, &dw, &dh);
        float fx = ww ? x * float(dw) / ww : x, fy = wh ? y * float(dh) / wh : y;
        return Vec2{fx - viewport_[0], fy - viewport_[1]};
    };
    bool running = true, leaving = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Input& in = engine_->input();
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_TERMINATING:
                leaving = true;
                break;
            case SDL_WINDOWEVENT:
                // Out of sight may be the last the game sees of its player (a phone's pause, a
                // window minimised and then logged out of).
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    leaving = true;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (!(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
                        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
                    resizeView();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    in.press(toView(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) in.release();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) in.move(toView(e.motion.x, e.motion.y));
                break;
            // One finger is the pointer: others touching meanwhile are not seen until it lifts.
            case SDL_FINGERDOWN: {
                if (finger_) break;
                finger_ = e.tfinger.fingerId;
                int dw, dh;
                SDL_GetRendererOutputSize(sdlRenderer_, &dw, &dh);
                in.press({e.tfinger.x * dw - viewport_[0], e.tfinger.y * dh - viewport_[1]});
                break;
            }
            case SDL_FINGERMOTION: {
                if (e.tfinger.fingerId != finger_) break;
                int dw, dh;
                SDL_GetRendererOutputSize(sdlRenderer_, &dw, &dh);
                in.move({e.tfinger.x * dw - viewport_[0], e.tfinger.y * dh - viewport_[1]});
                break;
            }
            case SDL_FINGERUP:
                if (e.tfinger.fingerId != finger_) break;
                finger_.reset();
                in.release();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // F11 belongs to the window, not to the game.
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) toggleFullscreen();
                    break;
                }
                Key k;
                if (keyOfSdl(e.key.keysym.sym, k) && keyListed(options_.engine.game.keys, k))
                    in.setKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
        }
    }
    // Closed (the close button, Alt+F4, SIGINT or SIGTERM), or out of sight: the game's
    // closing steps, its save among them, run before anything of it goes. A closed game runs
    // no frame after its save.
    if (!running || leaving) engine_->pause();
    if (!running) return false;
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = lastTicks_ ? (now - lastTicks_) / double(SDL_GetPerformanceFrequency()) : 0;
    lastTicks_ = now;
    if (dt > 0.25) dt = 0.25;
    engine_->clock().setWallTicks(Clock::realLocalTicks());
    runFrame(dt);
    draw();
    SDL_RenderPresent(sdlRenderer_);
    return running;
}

int runMain(int argc, char** argv, const GameInfo& game) {
    AppOptions options;
    int code = 0;
    options.engine.game = game;
    if (!parseOptions(argc, argv, options, code)) return code;
#ifdef __EMSCRIPTEN__
    // The page: the browser runs the loop, and the store is loaded before the first scene.
    if (!options.engine.headless) return runWebPage(options);
#endif
    App app(options);
    if (!options.script.empty()) {
        Driver driver(app);
        return driver.runFile(options.script, options.screenshot);
    }
    if (options.engine.headless) {
        // Headless without a script: run the first scene a few seconds and stop.
        app.engine().loadSceneNow(game.firstScene);
        for (int i = 0; i < 300; ++i) app.runFrame(1.0 / 60);
        return 0;
    }
    return app.runWindow();
}

}  // namespace eng
