#pragma once
// The headless driver: runs a script of commands through the same code paths a player's taps
// take (see docs/driver.md for the language).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace eng {

class App;
class Engine;

class Driver {
public:
    // No line runs more frames than this (about 4.6 hours of game time at 60 frames a second),
    // so a mistyped number fails its line instead of running for ever.
    static constexpr int64_t kMaxFramesPerLine = 1000000;
    // Frame times the driver takes, in seconds.
    static constexpr double kMinFrameTime = 1e-6;
    static constexpr double kMaxFrameTime = 3600;

    explicit Driver(App& app);
    // Runs a script file; returns the exit code (0 all expects held, 1 a failure, 2 bad usage).
    // SIGINT and SIGTERM end the run after the frame in progress, with the closing line.
    int runFile(const std::string& path, const std::string& screenshot = "");
    // Runs script text; `where` names it in messages.
    int runText(const std::string& text, const std::string& where, const std::string& screenshot = "");
    // The lines of in, one at a time; answerEach flushes what each line printed before the next is read.
    int runLines(std::istream& in, const std::string& where, const std::string& screenshot, bool answerEach);

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    // Lines that could not be run (bad commands, a tap on nothing, an unknown scene).
    int lineErrors() const { return errors_; }

    // Asks a running script to stop after the frame in progress; safe in a signal handler.
    static void requestStop(int signal);

private:
    using Words = std::vector<std::string>;
    using Command = void (Driver::*)(const Words&);
    struct CommandEntry {
        const char* name;
        Command run;
    };
    static const CommandEntry kCommands[];

    Engine& engine();
    void runLine(const Words& w);
    void step();
    // Runs n frames, or fewer when the run is asked to stop.
    void runFrames(int64_t n);
    bool stopping() const;
    void lineError(const std::string& message);
    void usage(const char* form) { lineError(std::string("usage: ") + form); }
    void expectResult(bool held, const std::string& failText);
    bool pressPoint(const std::string& path, const std::string& command, float out[2]);

    void cmdScene(const Words& w);
    void cmdFrames(const Words& w);
    void cmdTicks(const Words& w);
    void cmdSeconds(const Words& w);
    void cmdFrameTime(const Words& w);
    void cmdTap(const Words& w);
    void cmdHold(const Words& w);
    void cmdRelease(const Words& w);
    void cmdKey(const Words& w);
    void cmdClock(const Words& w);
    void cmdSet(const Words& w);
    void cmdExpect(const Words& w);
    void cmdSounds(const Words& w);
    void cmdDialog(const Words& w);
    void cmdAd(const Words& w);
    void cmdRestart(const Words& w);
    void cmdQuit(const Words& w);
    // Ends the run (a crash, or the player closing the game) and starts a fresh process state.
    void freshRun(bool closedByPlayer);
    void cmdPrint(const Words& w);
    void cmdDump(const Words& w);
    // The forms of expect.
    void expectPresence(const Words& w);
    void expectSound(const Words& w);
    void expectValue(const Words& w);

    App& app_;
    int passed_ = 0;
    int failed_ = 0;
    int errors_ = 0;
    int line_ = 0;
    std::string where_;
    double frameTime_ = 1.0 / 60;
    // What a player would have spent: game time run and presses made (taps and holds), since
    // the start of the script, restarts included.
    double gameTime_ = 0;
    // Game time less the frames in which the finger is held on nothing: a hold that outlasts
    // its foe is waiting the game did not ask for.
    double activeTime_ = 0;
    int64_t presses_ = 0;
    // The advertising network's state outlives the game's process: replayed after a restart.
    std::string adLoaded_;
};

}  // namespace eng
