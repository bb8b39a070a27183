#pragma once
// The headless driver: runs a script of commands through the same code paths a player's taps
// take (see docs/driver.md for the language).
#include <string>
#include <vector>

namespace eng {

class App;

class Driver {
public:
    explicit Driver(App& app);
    // Runs a script file; returns the exit code (0 all expects held, 1 a failure, 2 bad usage).
    int runFile(const std::string& path, const std::string& screenshot = "");
    // Runs script text; `where` names it in messages.
    int runText(const std::string& text, const std::string& where, const std::string& screenshot = "");

    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    App& app_;
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace eng
