// The game's window on a virtual display: resizing, fullscreen, what it remembers, a quiet
// start without a sound card. Skipped where Xvfb is not installed (build.sh installs it).
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/app/App.h"
#include "support/RunScript.h"
#include "support/TempDir.h"

namespace {

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
        // Each test has a display of its own, the first free one Xvfb finds. Servers started
        // at the same moment by other tests can race for the same number and one of them
        // gives up ("server already running"): start again.
        int display = -1;
        for (int attempt = 0; attempt < 5 && display < 0; ++attempt) display = startServer(xvfb);
        ASSERT_GE(display, 0) << "Xvfb did not start";
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        // The session's runtime folder is the test's own, so that what the libraries look for
        // there is the same on every machine.
        const std::filesystem::path runtime = dir_.path() / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // Headless runs earlier in this process chose SDL's dummy display.
        unsetenv("SDL_VIDEODRIVER");
#ifdef __SANITIZE_ADDRESS__
        // The GL driver's code generator registers its unwind tables from inside the
        // sanitizer's own stack walk and deadlocks there; the window's rules are the same on
        // SDL's software renderer, drawn straight into the window's own surface.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
#endif
    }
    void TearDown() override {
        stopServer();
    }

    // A display number, or -1 when this server did not start.
    int startServer(const std::string& xvfb) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        server_ = fork();
        if (server_ < 0) return -1;
        if (server_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it takes connections; nothing when it gives up.
        char buf[16] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n > 0) return std::atoi(buf);
        stopServer();
        return -1;
    }
    void stopServer() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        server_ = -1;
    }

    eng::AppOptions options() const {
        eng::AppOptions o;
        o.engine = dir_.engineOptions();
        o.engine.contentDir = TT_CONTENT_DIR;
        o.engine.cacheDir = "none";
        o.engine.headless = false;
        o.engine.ads = "none";
        o.windowSettings = (dir_.path() / "window.json").string();
        return o;
    }

    // Runs the window's loop until the drawable has the size asked for.
    // The X server answers in its own time, slower on a loaded machine: allow it ten seconds.
    static void settle(eng::App& app, int w, int h) {
        for (int i = 0; i < 1000; ++i) {
            EXPECT_TRUE(app.windowFrame());
            int dw = 0, dh = 0;
            SDL_GetWindowSize(app.window(), &dw, &dh);
            if ((w == 0 || dw == w) && (h == 0 || dh == h) && i > 3) return;
            SDL_Delay(10);
        }
        int dw = 0, dh = 0;
        SDL_GetWindowSize(app.window(), &dw, &dh);
        ADD_FAILURE() << "the window never reached " << w << "x" << h << "; it is " << dw << "x" << dh;
    }

    // Fullscreen takes the size of the display the window is on, whatever mode the server
    // reports it in.
    static void settleFullscreen(eng::App& app) {
        SDL_DisplayMode mode{};
        ASSERT_EQ(SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(app.window()), &mode), 0) << SDL_GetError();
        settle(app, mode.w, mode.h);
        int w = 0, h = 0;
        SDL_GetWindowSize(app.window(), &w, &h);
        EXPECT_EQ(app.viewport()[3], h);
    }

    static void pressF11(eng::App& app) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(app.window());
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }

    static bool fullscreen(eng::App& app) {
        return (SDL_GetWindowFlags(app.window()) & SDL_WINDOW_FULLSCREEN) != 0;
    }

    testing_support::TempDir dir_;
    pid_t server_ = -1;
};

// The world's visible width (what the playfield is built for) and the whole canvas stay on
// screen whatever the window's shape.
TEST_F(WindowTest, ResizedWindowKeepsThePlayfieldFitted) {
    eng::App app(options());
    ASSERT_TRUE(app.window());
    settle(app, 0, 0);
    const eng::View& view = app.engine().view();
    const float worldWidth = 2 * view.halfSize * view.screenW / view.screenH;
    struct Case {
        int w, h;
        bool taller;  // more playfield than 9:16 shown above and below
    };
    for (const Case c : {Case{540, 960, false}, Case{400, 1000, true}, Case{1000, 600, false}, Case{777, 1111, false},
                         Case{360, 1100, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(app.window(), c.w, c.h);
        settle(app, c.w, c.h);
        int dw = 0, dh = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(app.window()), &dw, &dh);
        const int* vp = app.viewport();
        EXPECT_GE(vp[0], 0);
        EXPECT_GE(vp[1], 0);
        EXPECT_LE(vp[0] + vp[2], dw);
        EXPECT_LE(vp[1] + vp[3], dh);
        EXPECT_EQ(view.screenW, vp[2]);
        EXPECT_EQ(view.screenH, vp[3]);
        EXPECT_LE(vp[2] * 16, vp[3] * 9 + 16);  // never wider than 9:16
        if (c.taller) {
            EXPECT_EQ(vp[3], dh);
        }
        EXPECT_GE(vp[2] * 10, std::min(dw, dh * 9 / 16) * 9);  // at most a tenth given up
        EXPECT_NEAR(2 * view.halfSize * view.screenW / view.screenH, worldWidth, worldWidth * 1e-3);
        EXPECT_LE(view.canvasScale() * view.canvasW, vp[2] + 0.5f);
        EXPECT_LE(view.canvasScale() * view.canvasH, vp[3] + 0.5f);
    }
}

TEST_F(WindowTest, F11GoesFullscreenAndBackAndTheWindowIsRemembered) {
    {
        eng::App app(options());
        SDL_SetWindowSize(app.window(), 500, 900);
        settle(app, 500, 900);
        pressF11(app);
        settleFullscreen(app);
        EXPECT_TRUE(fullscreen(app));
        pressF11(app);
        settle(app, 500, 900);
        EXPECT_FALSE(fullscreen(app));
        pressF11(app);
        settleFullscreen(app);
        app.saveWindowSettings();
    }
    {
        // Opens as it was left, and comes back to the window it was.
        eng::App app(options());
        settleFullscreen(app);
        EXPECT_TRUE(fullscreen(app));
        pressF11(app);
        settle(app, 500, 900);
        app.saveWindowSettings();
    }
    // A settings file gone wrong says so and opens the first window.
    for (const char* bad : {"{\"width\": 5, \"height\": 900, \"fullscreen\": false}", "not json", "[]"}) {
        SCOPED_TRACE(bad);
        std::ofstream(options().windowSettings) << bad;
        testing::internal::CaptureStderr();
        eng::App app(options());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("window settings " + options().windowSettings + " cannot be read"), std::string::npos)
            << err;
        settle(app, 540, 960);
        EXPECT_FALSE(fullscreen(app));
    }
}

// Without a sound card the sound library says nothing; the game says once that sound is off.
TEST_F(WindowTest, StartsQuietlyWithoutASoundCard) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "tt-no-such-card", 1);
    testing::internal::CaptureStderr();
    {
        eng::App app(options());
        settle(app, 0, 0);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("ALSA_CARD");
    // Only the game's own lines and the sound library's are judged: other libraries of the
    // desktop may have their say about the machine they find.
    std::istringstream lines(err);
    std::string line;
    int soundOff = 0;
    while (std::getline(lines, line)) {
        if (line.find("sound is off") != std::string::npos) {
            ++soundOff;
            continue;
        }
        for (const char* library : {"ALSA", "alsa", "snd_", "audio", "sound"})
            EXPECT_EQ(line.find(library), std::string::npos) << "the sound library spoke: " << line;
    }
    EXPECT_EQ(soundOff, 1) << err;
}

// However the window goes short of a crash, and whenever it leaves the player's sight, what
// was won since the last save is kept. The App's own end saves nothing (a crash), so whatever
// the next start finds was saved by the event.
TEST_F(WindowTest, ClosingOrLeavingTheWindowSaves) {
    struct Case {
        const char* what;
        bool closes;
        std::function<void(eng::App&)> send;
    };
    const auto windowEvent = [](Uint8 event) {
        return [event](eng::App& app) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(app.window());
            e.window.event = event;
            SDL_PushEvent(&e);
        };
    };
    const Case cases[] = {
        {"quit", true,
         [](eng::App&) {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         }},
        {"close button", true, windowEvent(SDL_WINDOWEVENT_CLOSE)},
        {"SIGTERM", true,
         [](eng::App&) {
             // SDL's handler turns it into a quit; without it the signal would end the test.
             struct sigaction sa {};
             ASSERT_EQ(sigaction(SIGTERM, nullptr, &sa), 0);
             ASSERT_NE(sa.sa_handler, SIG_DFL) << "no handler takes SIGTERM in a window run";
             raise(SIGTERM);
         }},
        {"focus lost", false, windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {"minimised", false, windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
    };
    int gold = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++gold;
        {
            eng::App app(options());
            ASSERT_TRUE(app.engine().loadSceneNow("Main"));
            settle(app, 0, 0);
            testing_support::runScript(app, "set Player.gold " + std::to_string(gold) + "\n");
            c.send(app);
            bool open = true;
            for (int i = 0; i < 5 && open; ++i) open = app.windowFrame();
            EXPECT_EQ(open, !c.closes);
        }
        eng::App next(options());
        testing_support::runScript(next, "scene Main\nframes 2\nexpect Player.gold == " + std::to_string(gold) + "\n");
    }
}

}  // namespace
