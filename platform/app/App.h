#pragma once
// The program: command-line options, the SDL window or the headless backend, the main loop.
#include <memory>
#include <string>

#include "platform/app/Engine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class Renderer;

struct AppOptions {
    EngineOptions engine;
    std::string script;
    std::string screenshot;
    std::string firstScene;  // the scene a window opens on, given by the game
    // The layout `--developer` adds, given by the game; empty when it has none.
    EngineOptions::ExtraLayout developerLayout;
    int width = 360;   // headless drawable size; the window starts at twice this
    int height = 640;
};

// Parses the command line. Returns 0 to go on, or an exit code (help: 0, bad usage: 2) in
// `exitCode` with the message printed.
bool parseOptions(int argc, char** argv, AppOptions& out, int& exitCode);
std::string usage();

class App {
public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }

    // One frame of dt seconds: the engine's frame, then drawing. Headless, the wall clock then
    // moves on by dt.
    void runFrame(double dt);
    void draw();
    bool saveScreenshot(const std::string& path);
    // Ends the run as if the game were closed and starts a fresh process state on the same
    // store and content.
    void restart();
    // The window's loop; returns the exit code.
    int runWindow();

private:
    void createEngine();
    void resizeView();
    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    int viewport_[4] = {0, 0, 0, 0};
};

// The whole program: options, then a window, or a script run headless.
int runMain(int argc, char** argv, const std::string& firstScene,
            const EngineOptions::ExtraLayout& developerLayout = {});

}  // namespace eng
