#pragma once
// The headless driver: runs a script of commands through the same code paths a player's taps
// take (see docs/driver.md for the language).
#include <string>
#include <vector>

namespace eng {

class App;
class Engine;

class Driver {
public:
    explicit Driver(App& app);
    // Runs a script file; returns the exit code (0 all expects held, 1 a failure, 2 bad usage).
    int runFile(const std::string& path, const std::string& screenshot = "");
    // Runs script text; `where` names it in messages.
    int runText(const std::string& text, const std::string& where, const std::string& screenshot = "");

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    // Lines that could not be run (bad commands, a tap on nothing, an unknown scene).
    int lineErrors() const { return errors_; }

private:
    using Words = std::vector<std::string>;
    Engine& engine();
    void runLine(const Words& w);
    void runExpect(const Words& w);
    void step();
    void lineError(const std::string& message);
    void expectResult(bool held, const std::string& failText);
    bool pressPoint(const std::string& path, const std::string& command, float out[2]);

    App& app_;
    int passed_ = 0;
    int failed_ = 0;
    int errors_ = 0;
    int line_ = 0;
    std::string where_;
    double frameTime_ = 1.0 / 60;
    // The advertising network's state outlives the game's process: replayed after a restart.
    std::string adLoaded_;
};

}  // namespace eng
