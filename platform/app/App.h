#pragma once
// The program: command-line options, the SDL window or the headless backend, the main loop.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Engine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class Renderer;

struct AppOptions {
    EngineOptions engine;  // engine.game: what the game says of itself
    std::string script;
    std::string screenshot;
    int width = 360;  // headless drawable size; the window starts at one and a half times this
    int height = 640;
    // Where a window keeps its size and fullscreen state between runs; empty: beside the
    // default store (windowSettingsPath(engine.game)).
    std::string windowSettings;
    // The picture the window shows as its icon.
    std::string icon = "Sprites/AppIcon";
};

// Parses the command line into `out` (whose engine.game is kept). True to go on; false to stop
// with the exit code in `exitCode` (help: 0, bad usage: 2), the message printed.
bool parseOptions(int argc, char** argv, AppOptions& out, int& exitCode);
// The options, for a program called `program`.
std::string usage(const std::string& program);

class App {
public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }

    // One frame of dt seconds: the engine's frame; headless, the wall clock then moves on by
    // dt. Nothing is drawn: draw() does that (the window's loop after every frame).
    void runFrame(double dt);
    void draw();
    bool saveScreenshot(const std::string& path);
    // Ends the run as a crash would (nothing saved that the game had not saved) and starts a
    // fresh process state on the same store and content.
    void restart();
    // Ends the run as a player closes the game (its closing steps, its save among them, run
    // first), then starts a fresh process state as restart() does.
    void quit() {
        engine_->pause();
        restart();
    }
    // The window's loop; returns the exit code.
    int runWindow();
    // Opens the first scene; windowFrame() then runs the loop one turn at a time (the page's
    // loop belongs to the browser).
    void startWindow();
    // Paused while the player is away (the page hidden): sound stops; the next frame back
    // counts no time for the time away.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // One turn of the window's loop: events, a frame of the time passed, drawing. False once
    // the window was closed.
    bool windowFrame();
    SDL_Window* window() const { return window_; }
    // The playfield's rectangle in drawable pixels: x, y, w, h.
    const int* viewport() const { return viewport_; }
    void toggleFullscreen();
    // Writes the window's size and fullscreen state for the next run.
    void saveWindowSettings() const;
    // Takes the window off the screen at once; what is left of the program goes after it.
    void closeWindow();

private:
    void createEngine();
    void resizeView();
    void openWindow();
    void setWindowIcon();
    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    int viewport_[4] = {0, 0, 0, 0};
    uint64_t lastTicks_ = 0;
    int windowedW_ = 0, windowedH_ = 0;  // the size to come back to from fullscreen
    bool paused_ = false;
    std::optional<int64_t> finger_;  // the finger that is the pointer, while one is down
};

// The whole program for a game: options, then a window, or a script run headless.
int runMain(int argc, char** argv, const GameInfo& game);
#ifdef __EMSCRIPTEN__
// The game in a web page (platform/app/WebMain.cpp): returns once the browser runs its loop.
int runWebPage(const AppOptions& options);
#endif

}  // namespace eng
