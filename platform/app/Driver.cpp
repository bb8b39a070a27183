/*
 * Runs a test script against the game: it splits each line into words, finds the first word in a
 * command table and carries the command out on the App's engine. Input commands change the pointer
 * or the keys, time commands step frames through App::runFrame, and expect lines read the game's
 * state and count as passed or failed. Lines that cannot be run are counted apart from failed
 * expects, but either kind makes the exit code 1. A signal sets one shared stop flag, which both
 * the line loop and the frame loops look at. A restart replaces the engine, so commands fetch it
 * from the App instead of keeping it.
 */
#include "platform/app/Driver.h"

#include <signal.h>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "platform/app/App.h"
#include "platform/app/ScriptPaths.h"
#include "platform/app/ScriptRefs.h"
#include "platform/app/ScriptText.h"
#include "platform/content/WholeNumber.h"
#include "platform/input/Input.h"

namespace eng {

namespace {

// Zero means no stop was asked for; otherwise it holds the signal's number, which the closing
// message names. A signal handler may store to this type.
volatile std::sig_atomic_t g_stopSignal = 0;

bool parseWhole(const std::string& s, int64_t& out) {
    return parseWholeNumber(s, out);
}

// A refused negative number has still been stored in out, so out counts only when this returns
// true.
bool parseCount(const std::string& s, int64_t& out) {
    return parseWhole(s, out) && out >= 0;
}

// The form is checked first because strtod by itself accepts trailing text and words such as inf.
// A number too large for a double becomes infinity, which the finite test refuses.
bool parseSeconds(const std::string& s, double& out) {
    if (!isScriptNumber(s)) return false;
    out = std::strtod(s.c_str(), nullptr);
    return std::isfinite(out) && out >= 0;
}

bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// Values in FAIL lines stay on one line and an empty text stays visible.
std::string shown(const std::string& s) {
    if (s.empty()) return "\"\"";
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string signalName(int sig) {
    if (sig == SIGINT) return "SIGINT";
    if (sig == SIGTERM) return "SIGTERM";
    return "signal " + std::to_string(sig);
}

// While a script file runs, SIGINT and SIGTERM ask it to stop; a second one ends the process.
class StopSignals {
public:
    StopSignals() {
        struct sigaction sa {};
        sa.sa_handler = &Driver::requestStop;
        sigemptyset(&sa.sa_mask);
        // SA_RESETHAND puts the default action back as the handler is entered, so a second SIGINT
        // ends the process even when a frame never returns. This goes signal by signal: after one
        // SIGINT, a first SIGTERM still only sets the flag. SA_RESTART is left out, so a read
        // waiting on standard input is interrupted, not resumed.
        sa.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
    }
    // Puts back the actions the constructor saved, so after the run both signals act as they did
    // before it.
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// Joins the names of the keys the game lists with bars, in the order of the Key enum and not of
// the list.
std::string keyChoices(const std::vector<Key>& keys) {
    std::string out;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (!keyListed(keys, static_cast<Key>(i))) continue;
        out += (out.empty() ? "" : "|") + keyName(static_cast<Key>(i));
    }
    return out;
}

}  // namespace

// runLine takes the first entry whose name equals the line's first word. Each handler gets the
// whole line, its own name at index 0, so a command with one argument checks for a size of 2.
const Driver::CommandEntry Driver::kCommands[] = {
    {"scene", &Driver::cmdScene},
    {"frames", &Driver::cmdFrames},
    {"ticks", &Driver::cmdTicks},
    {"seconds", &Driver::cmdSeconds},
    {"frametime", &Driver::cmdFrameTime},
    {"tap", &Driver::cmdTap},
    {"hold", &Driver::cmdHold},
    {"release", &Driver::cmdRelease},
    {"key", &Driver::cmdKey},
    {"clock", &Driver::cmdClock},
    {"set", &Driver::cmdSet},
    {"expect", &Driver::cmdExpect},
    {"sounds", &Driver::cmdSounds},
    {"dialog", &Driver::cmdDialog},
    {"ad", &Driver::cmdAd},
    {"restart", &Driver::cmdRestart},
    {"quit", &Driver::cmdQuit},
    {"print", &Driver::cmdPrint},
    {"dump", &Driver::cmdDump},
};

Driver::Driver(App& app) : app_(app) {}

Engine& Driver::engine() {
    return app_.engine();
}

// This runs inside a signal handler, where little is allowed: it stores the number and leaves the
// stopping to the loops that ask stopping().
void Driver::requestStop(int signal) {
    g_stopSignal = signal;
}

bool Driver::stopping() const {
    return g_stopSignal != 0;
}

// Returns 2 when the script cannot be read, before any command has run; otherwise the 0 or 1 of
// runLines.
int Driver::runFile(const std::string& path, const std::string& screenshot) {
    // "-" reads the commands from standard input as they come, and answers each line at once:
    // a program on the other end of a pipe can look at the game before it chooses its next move.
    if (path == "-") {
        g_stopSignal = 0;
        StopSignals signals;
        return runLines(std::cin, "stdin", screenshot, true);
    }
    std::error_code ec;
    // Some systems open a folder as a stream and fail only on reading, so it gets its own message
    // first. The error_code form keeps a failed lookup from throwing; a missing file is then
    // reported below.
    if (std::filesystem::is_directory(path, ec)) {
        std::cerr << "the script " << path << " is a folder, not a file\n";
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // The file is read whole before the first command, so changing it during the run has no
    // effect. An empty file sets the fail bit on text and not on in, so it runs as a script with
    // no lines.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        std::cerr << "the script " << path << " cannot be read\n";
        return 2;
    }
    // Cleared before the handlers go in, so that a signal that comes before the first line
    // still stops the run.
    g_stopSignal = 0;
    StopSignals signals;
    return runText(text.str(), path, screenshot);
}

int Driver::runText(const std::string& text, const std::string& where, const std::string& screenshot) {
    std::istringstream lines(text);
    return runLines(lines, where, screenshot, false);
}

// The counters and times start over here but the engine does not: a second run on the same App
// goes on from the state the first one left.
int Driver::runLines(std::istream& lines, const std::string& where, const std::string& screenshot, bool answerEach) {
    passed_ = failed_ = errors_ = 0;
    line_ = 0;
    gameTime_ = 0;
    activeTime_ = 0;
    presses_ = 0;
    where_ = where;
    frameTime_ = 1.0 / 60;
    adLoaded_.clear();
    std::string line;
    while (!stopping() && std::getline(lines, line)) {
        // Counted before the line is split, so blank and malformed lines count too and messages
        // give the line's place in the script.
        ++line_;
        Words words;
        std::string err;
        if (!splitScriptWords(line, words, err)) {
            lineError(err);
            continue;
        }
        if (words.empty()) continue;
        // An exception costs only its own line: it is counted as an error and the script goes on
        // with the next.
        try {
            runLine(words);
        } catch (const std::exception& e) {
            lineError(words[0] + " stopped on an error: " + e.what());
        }
        if (answerEach) std::cout.flush();
    }
    // A stopped run returns 1 even when every expect so far held, and it writes no screenshot.
    if (int sig = g_stopSignal) {
        // The line in progress did not finish; nothing after it ran.
        std::cout << passed_ << " passed, " << failed_ << " failed" << std::endl;
        std::cerr << where_ << ":" << line_ << ": stopped by " << signalName(sig)
                  << "; the rest of the script was not run\n";
        // runText does not clear the flag itself, so a flag left set would end its next run before
        // the first line.
        g_stopSignal = 0;
        return 1;
    }
    // A screenshot that cannot be written counts as an error, so the exit code is 1 even if every
    // expect held.
    if (!screenshot.empty() && !app_.saveScreenshot(screenshot)) {
        std::cerr << where_ << ": the screenshot " << screenshot << " could not be written\n";
        ++errors_;
    }
    std::cout << passed_ << " passed, " << failed_ << " failed" << std::endl;
    if (errors_) std::cerr << where_ << ": " << errors_ << (errors_ == 1 ? " line" : " lines") << " could not be run\n";
    return failed_ || errors_ ? 1 : 0;
}

void Driver::lineError(const std::string& message) {
    ++errors_;
    std::cerr << where_ << ":" << line_ << ": " << message << "\n";
}

// Failures go to standard output with the totals, while lineError writes to standard error.
void Driver::expectResult(bool held, const std::string& failText) {
    if (held) {
        ++passed_;
        return;
    }
    ++failed_;
    std::cout << "FAIL line " << line_ << ": " << failText << std::endl;
}

void Driver::step() {
    Engine& e = engine();
    // Judged before the frame, which may move or remove what lies under the pointer. A frame with
    // the pointer held over no hit area adds to gameTime_ only: of 60 frames at 1/60 s, 15 of them
    // like that, the game time is 1.0 s and the active time 0.75 s.
    const bool resting = e.input().pointerHeld() && !hitAt(e.world(), e.view(), e.input().pointerScreen());
    app_.runFrame(frameTime_);
    gameTime_ += frameTime_;
    if (!resting) activeTime_ += frameTime_;
}

void Driver::runFrames(int64_t n) {
    // The flag is looked at before each frame, so a long line stops after the frame in progress.
    for (int64_t i = 0; i < n && !stopping(); ++i) step();
}

// Finds where a finger would press the object: the centre of its hit area. On false the error is
// already reported, so callers just return.
bool Driver::pressPoint(const std::string& path, const std::string& command, float out[2]) {
    Engine& e = engine();
    Object* o = nullptr;
    std::string err;
    if (!findScriptObject(e, path, false, o, err)) {
        lineError(command + " " + path + ": " + err);
        return false;
    }
    float r[4];
    if (!o || !o->activeInHierarchy() || !hitRect(*o, e.view(), r)) {
        lineError(command + ": no active object with a hit area at " + path);
        return false;
    }
    // A finger presses on the screen: a hit area put away off it cannot be reached.
    if (!pressableRect(*o, e.view(), r)) {
        lineError(command + " " + path + ": nothing to tap there (its hit area lies off screen)");
        return false;
    }
    // r holds x, y, width and height: {100, 40, 60, 20} gives the point (130, 50).
    out[0] = r[0] + r[2] / 2;
    out[1] = r[1] + r[3] / 2;
    return true;
}

void Driver::runLine(const Words& w) {
    // Reading w[0] relies on runLines having skipped lines without words.
    for (const CommandEntry& c : kCommands)
        if (w[0] == c.name) return (this->*c.run)(w);
    lineError("unknown command " + w[0]);
}

void Driver::cmdScene(const Words& w) {
    if (w.size() != 2) return usage("scene NAME");
    if (!engine().loadSceneNow(w[1])) lineError("there is no scene " + w[1]);
}

void Driver::cmdFrames(const Words& w) {
    int64_t n;
    if (w.size() != 2 || !parseCount(w[1], n)) return usage("frames N (a whole number)");
    if (n > kMaxFramesPerLine)
        return lineError("frames " + w[1] + ": a line runs at most " + std::to_string(kMaxFramesPerLine) + " frames");
    runFrames(n);
}

void Driver::cmdTicks(const Words& w) {
    int64_t n;
    if (w.size() != 2 || !parseCount(w[1], n)) return usage("ticks N (a whole number)");
    // A frame runs at most kMaxFixedPerFrame ticks, and fewer when it is shorter than they are.
    const double perFrame = std::min<double>(Clock::kMaxFixedPerFrame, frameTime_ / Clock::kFixedStep);
    if (static_cast<double>(n) / perFrame > static_cast<double>(kMaxFramesPerLine))
        return lineError("ticks " + w[1] + ": at this frame time that is more than " +
                         std::to_string(kMaxFramesPerLine) + " frames, the most a line runs");
    // Counts the engine's own ticks and not frames, since a frame may run none or several. When a
    // frame runs several, the count can end past the target.
    const uint64_t until = engine().clock().fixedTicks() + static_cast<uint64_t>(n);
    while (engine().clock().fixedTicks() < until && !stopping()) step();
}

void Driver::cmdSeconds(const Words& w) {
    double s;
    if (w.size() != 2 || !parseSeconds(w[1], s)) return usage("seconds S (a number, 0 or more)");
    // Whole frames covering S: the last one may end a little past it, never short of it.
    const double frames = std::ceil(s / frameTime_ - 1e-9);
    if (frames > static_cast<double>(kMaxFramesPerLine))
        return lineError("seconds " + w[1] + ": at this frame time that is more than " +
                         std::to_string(kMaxFramesPerLine) + " frames, the most a line runs");
    runFrames(static_cast<int64_t>(std::max(0.0, frames)));
}

void Driver::cmdFrameTime(const Words& w) {
    double s;
    // The lower bound also keeps the frame time above zero, which the sums in ticks and seconds
    // divide by. The new value holds until the next frametime line or the next run.
    if (w.size() != 2 || !parseSeconds(w[1], s) || s < kMinFrameTime || s > kMaxFrameTime)
        return usage("frametime S (seconds, from 0.000001 to 3600)");
    frameTime_ = s;
}

void Driver::cmdTap(const Words& w) {
    float p[2];
    if (w.size() != 2) return usage("tap PATH");
    if (!pressPoint(w[1], w[0], p)) return;
    ++presses_;
    // The press and the release each get a frame of their own, so the game has a frame with the
    // pointer down before it lifts. A tap therefore takes two frames of game time.
    engine().input().press({p[0], p[1]});
    step();
    engine().input().release();
    step();
}

// Runs no frame: the pointer stays down through the time lines that follow, until a release. It
// counts as a tap in the stats.
void Driver::cmdHold(const Words& w) {
    float p[2];
    if (w.size() != 2) return usage("hold PATH");
    if (!pressPoint(w[1], w[0], p)) return;
    ++presses_;
    engine().input().press({p[0], p[1]});
}

void Driver::cmdRelease(const Words& w) {
    if (w.size() != 1) return usage("release");
    engine().input().release();
}

void Driver::cmdKey(const Words& w) {
    const std::vector<Key>& keys = engine().options().game.keys;
    Key k;
    // A key the game does not list is refused like an unknown name, and the message names those it
    // takes.
    if (w.size() != 3 || !keyFromName(w[1], k) || !keyListed(keys, k) || (w[2] != "down" && w[2] != "up"))
        return lineError("usage: key " + keyChoices(keys) + " down|up");
    engine().input().setKey(k, w[2] == "down");
}

void Driver::cmdClock(const Words& w) {
    std::string arg;
    // The words are joined without spaces, so "clock + 90" means the same as "clock +90".
    for (size_t i = 1; i < w.size(); ++i) arg += w[i];
    Clock& clock = engine().clock();
    int64_t t;
    if (arg.size() > 1 && arg[0] == '+' && isScriptNumber(arg.substr(1))) {
        // Exact in ticks even for years or fractions of a second.
        const long double ticks = std::roundl(std::strtold(arg.c_str() + 1, nullptr) * 10000000.0L);
        const long double to = static_cast<long double>(clock.wallTicks()) + ticks;
        // Tested before the cast below, since converting a value outside the range of int64_t is
        // undefined. A number so large that it became infinity is refused here too.
        if (!(to >= static_cast<long double>(std::numeric_limits<int64_t>::min()) &&
              to <= static_cast<long double>(std::numeric_limits<int64_t>::max())))
            return lineError("clock " + arg + ": the wall clock would leave its range of 64-bit ticks");
        clock.setWallTicks(clock.wallTicks() + static_cast<int64_t>(ticks));
    } else if (arg.size() > 1 && arg[0] == '=' && parseWhole(arg.substr(1), t)) {
        clock.setWallTicks(t);
    } else {
        usage("clock +SECONDS or clock =TICKS");
    }
}

void Driver::cmdSet(const Words& w) {
    std::string err;
    if (w.size() != 3) return usage("set REF VALUE");
    if (!writeRef(engine(), w[1], w[2], err)) lineError("set " + w[1] + ": " + err);
}

void Driver::cmdSounds(const Words& w) {
    if (w.size() != 2 || w[1] != "clear") return usage("sounds clear");
    // Later sound expects search the log from here on, so this line separates one check from the
    // sounds before it.
    engine().audio().clearLog();
}

void Driver::cmdDialog(const Words& w) {
    if (w.size() != 2 || (w[1] != "yes" && w[1] != "no" && w[1] != "close")) return usage("dialog yes|no|close");
    auto a = w[1] == "yes" ? Dialogs::Answer::Yes : w[1] == "no" ? Dialogs::Answer::No : Dialogs::Answer::Close;
    if (!engine().dialogs().answer(a)) lineError("dialog " + w[1] + ": no dialog is open");
}

void Driver::cmdAd(const Words& w) {
    AdService& ads = engine().ads();
    bool loadedLine = w.size() == 3 && w[1] == "loaded" && (w[2] == "on" || w[2] == "off");
    bool eventLine = w.size() == 2 && (w[1] == "reward" || w[1] == "close" || w[1] == "fail");
    if (!loadedLine && !eventLine) return usage("ad loaded on|off, ad reward, ad close or ad fail");
    if (std::string(ads.kind()) != "scripted")
        return lineError(std::string("ad lines need the scripted advertising service, not ") + ads.kind());
    std::string command = loadedLine ? "loaded " + w[2] : w[1];
    if (!ads.script(command)) return lineError("ad " + command + ": nothing is being shown");
    // Kept only once the service took it, so that freshRun can repeat it to the next engine's
    // service. Reward, close and fail are single events and are not repeated.
    if (loadedLine) adLoaded_ = command;
}

void Driver::cmdRestart(const Words& w) {
    if (w.size() != 1) return usage("restart");
    freshRun(false);
}

void Driver::cmdQuit(const Words& w) {
    if (w.size() != 1) return usage("quit");
    freshRun(true);
}

void Driver::freshRun(bool closedByPlayer) {
    // The wall clock, the ad network and the browser are outside the game: they carry on
    // across it. So does the record of sounds played, which counts since the start of the script.
    Engine& e = engine();
    // These are copies because the App destroys the engine below, its clock, log and device with
    // it. The script's own counters and times are not touched and run on across the restart.
    int64_t wall = e.clock().wallTicks();
    std::vector<PlayRecord> played = e.audio().playLog();
    std::vector<std::string> urls = e.device().openedUrls();
    if (closedByPlayer)
        app_.quit();
    else
        app_.restart();
    // The reference e belongs to the destroyed engine from here on, so the engine is fetched
    // again.
    Engine& fresh = engine();
    fresh.clock().setWallTicks(wall);
    for (auto& p : played) fresh.audio().logPlay(p.key, p.channel, p.volume);
    fresh.device().keepOpenedUrls(std::move(urls));
    // Empty means no "ad loaded" line has run, and the new service keeps the state it starts with.
    if (!adLoaded_.empty()) fresh.ads().script(adLoaded_);
}

void Driver::cmdPrint(const Words& w) {
    RefValue v;
    std::string err;
    if (w.size() != 2) return usage("print REF");
    // Taken before references are looked up, so the word stats always prints the totals. After 90
    // frames at 1/60 s and one tap among them, the game time reads 1.5 s.
    if (w[1] == "stats") {
        char text[128];
        std::snprintf(text, sizeof text, "game time %.1f s, active %.1f s, %lld taps", gameTime_, activeTime_,
                      static_cast<long long>(presses_));
        std::cout << text << std::endl;
        return;
    }
    if (!readRef(engine(), w[1], v, err)) return lineError("print " + w[1] + ": " + err);
    std::cout << w[1] << " = " << v.text << std::endl;
}

void Driver::cmdDump(const Words& w) {
    if (w.size() != 1) return usage("dump");
    std::cout << dumpBehaviours(engine()) << std::endl;
}

// Forms that begin with a keyword are tried before comparisons, by keyword and word count. So
// "expect sound == 3" asks for a sound with the key == on channel 3, and does not compare a
// reference called sound.
void Driver::cmdExpect(const Words& w) {
    const std::string kind = w.size() > 1 ? w[1] : "";
    if ((kind == "exists" || kind == "missing") && w.size() == 3) return expectPresence(w);
    if ((kind == "sound" && (w.size() == 3 || w.size() == 4)) || (kind == "nosound" && w.size() == 3))
        return expectSound(w);
    Dialogs& d = engine().dialogs();
    if (kind == "dialog" && w.size() == 3) {
        // Part of the text is enough: "expect dialog Quit" holds while the dialog says "Quit
        // now?".
        bool held = d.isOpen() && d.text().find(w[2]) != std::string::npos;
        std::string now = d.isOpen() ? "\"" + shown(d.text()) + "\"" : "none";
        return expectResult(held, "dialog is " + now + ", expected dialog \"" + shown(w[2]) + "\"");
    }
    if (kind == "nodialog" && w.size() == 2)
        return expectResult(!d.isOpen(), "dialog is \"" + shown(d.text()) + "\", expected nodialog");
    if (w.size() == 4 && isOp(w[2])) return expectValue(w);
    lineError(
        "usage: expect REF OP VALUE, expect exists|missing PATH, expect sound KEY [CHANNEL], "
        "expect nosound KEY, expect dialog TEXT or expect nodialog");
}

void Driver::expectPresence(const Words& w) {
    Object* o = nullptr;
    std::string err;
    // A path that cannot be looked up is a line error, not a failed expect, so "expect missing"
    // does not pass on it.
    if (!findScriptObject(engine(), w[2], false, o, err)) return lineError("expect " + w[1] + " " + w[2] + ": " + err);
    // An object that is inactive, itself or through a parent, counts as missing.
    bool there = o && o->activeInHierarchy();
    if (w[1] == "exists")
        expectResult(there, w[2] + " is missing, expected exists");
    else
        expectResult(!there, w[2] + " exists, expected missing");
}

// Searches the whole play log, which reaches back to the last "sounds clear" and across restarts,
// so a sound played long before still counts. The channel is compared only when the line names
// one, which nosound lines cannot do.
void Driver::expectSound(const Words& w) {
    int64_t channel = -1;
    bool anyChannel = w.size() == 3;
    if (!anyChannel && !parseWhole(w[3], channel)) return lineError("expect sound: the channel must be a whole number");
    bool played = false;
    std::string heard;
    for (auto& p : engine().audio().playLog()) {
        if (p.key == w[2] && (anyChannel || p.channel == channel)) played = true;
        heard += (heard.empty() ? "" : ", ") + p.key + "/" + std::to_string(p.channel);
    }
    if (heard.empty()) heard = "nothing";
    std::string what = "sound " + w[2] + (anyChannel ? "" : " on channel " + w[3]);
    if (w[1] == "sound")
        expectResult(played, what + " was not played (played: " + heard + "), expected sound");
    else
        expectResult(!played, what + " was played, expected nosound");
}

void Driver::expectValue(const Words& w) {
    const std::string& ref = w[1];
    const std::string& op = w[2];
    RefValue v;
    std::string err;
    if (!readRef(engine(), ref, v, err))
        return expectResult(false, ref + " is unreadable (" + err + "), expected " + op + " " + shown(w[3]));
    // Starts as false, so the expect passes only when compareRef sets it to true.
    bool held = false;
    compareRef(v, op, w[3], held);
    expectResult(held, ref + " is " + shown(v.text) + ", expected " + op + " " + shown(w[3]));
}

}  // namespace eng
