#include "platform/app/Driver.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/app/App.h"
#include "platform/app/ScriptRefs.h"
#include "platform/app/ScriptText.h"
#include "platform/content/WholeNumber.h"

namespace eng {

namespace {

bool parseWhole(const std::string& s, int64_t& out) { return parseWholeNumber(s, out); }

bool parseCount(const std::string& s, int64_t& out) { return parseWhole(s, out) && out >= 0; }

bool parseSeconds(const std::string& s, double& out) {
    if (!isScriptNumber(s)) return false;
    out = std::strtod(s.c_str(), nullptr);
    return std::isfinite(out) && out >= 0;
}

bool isOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">="; }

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

bool keyNamed(const std::string& name, Key& out) {
    if (name == "Space") out = Key::Space;
    else if (name == "Escape") out = Key::Escape;
    else if (name == "Return") out = Key::Return;
    else if (name == "RightShift") out = Key::RightShift;
    else return false;
    return true;
}

}  // namespace

Driver::Driver(App& app) : app_(app) {}

Engine& Driver::engine() { return app_.engine(); }

int Driver::runFile(const std::string& path, const std::string& screenshot) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "taptower: the script " << path << " cannot be read\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str(), path, screenshot);
}

int Driver::runText(const std::string& text, const std::string& where, const std::string& screenshot) {
    passed_ = failed_ = errors_ = 0;
    line_ = 0;
    where_ = where;
    frameTime_ = 1.0 / 60;
    adLoaded_.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        ++line_;
        Words words;
        std::string err;
        if (!splitScriptWords(line, words, err)) {
            lineError(err);
            continue;
        }
        if (words.empty()) continue;
        try {
            runLine(words);
        } catch (const std::exception& e) {
            lineError(words[0] + " stopped on an error: " + e.what());
        }
    }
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

void Driver::expectResult(bool held, const std::string& failText) {
    if (held) {
        ++passed_;
        return;
    }
    ++failed_;
    std::cout << "FAIL line " << line_ << ": " << failText << std::endl;
}

void Driver::step() { app_.runFrame(frameTime_); }

bool Driver::pressPoint(const std::string& path, const std::string& command, float out[2]) {
    Engine& e = engine();
    Object* o = e.world().findPath(path);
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
    out[0] = r[0] + r[2] / 2;
    out[1] = r[1] + r[3] / 2;
    return true;
}

void Driver::runLine(const Words& w) {
    const std::string& c = w[0];
    auto usage = [&](const char* form) { lineError(std::string("usage: ") + form); };
    Engine& e = engine();

    if (c == "scene") {
        if (w.size() != 2) return usage("scene NAME");
        if (!e.loadSceneNow(w[1])) lineError("there is no scene " + w[1]);
    } else if (c == "frames") {
        int64_t n;
        if (w.size() != 2 || !parseCount(w[1], n)) return usage("frames N (a whole number)");
        for (int64_t i = 0; i < n; ++i) step();
    } else if (c == "ticks") {
        int64_t n;
        if (w.size() != 2 || !parseCount(w[1], n)) return usage("ticks N (a whole number)");
        uint64_t until = e.clock().fixedTicks() + static_cast<uint64_t>(n);
        while (engine().clock().fixedTicks() < until) step();
    } else if (c == "seconds") {
        double s;
        if (w.size() != 2 || !parseSeconds(w[1], s)) return usage("seconds S (a number, 0 or more)");
        // Whole frames; the last one may end a little past S.
        auto n = static_cast<int64_t>(std::ceil(s / frameTime_ - 1e-9));
        for (int64_t i = 0; i < n; ++i) step();
    } else if (c == "frametime") {
        double s;
        if (w.size() != 2 || !parseSeconds(w[1], s) || s <= 0) return usage("frametime S (seconds, more than 0)");
        frameTime_ = s;
    } else if (c == "tap") {
        float p[2];
        if (w.size() != 2) return usage("tap PATH");
        if (!pressPoint(w[1], c, p)) return;
        e.input().press({p[0], p[1]});
        step();
        engine().input().release();
        step();
    } else if (c == "hold") {
        float p[2];
        if (w.size() != 2) return usage("hold PATH");
        if (!pressPoint(w[1], c, p)) return;
        e.input().press({p[0], p[1]});
    } else if (c == "release") {
        if (w.size() != 1) return usage("release");
        e.input().release();
    } else if (c == "key") {
        Key k;
        if (w.size() != 3 || !keyNamed(w[1], k) || (w[2] != "down" && w[2] != "up"))
            return usage("key Space|Escape|Return|RightShift down|up");
        e.input().setKey(k, w[2] == "down");
    } else if (c == "clock") {
        std::string arg;
        for (size_t i = 1; i < w.size(); ++i) arg += w[i];
        int64_t t;
        if (arg.size() > 1 && arg[0] == '+' && isScriptNumber(arg.substr(1))) {
            // Exact in ticks even for years or fractions of a second.
            long double ticks = std::strtold(arg.c_str() + 1, nullptr) * 10000000.0L;
            e.clock().setWallTicks(e.clock().wallTicks() + static_cast<int64_t>(std::llroundl(ticks)));
        } else if (arg.size() > 1 && arg[0] == '=' && parseWhole(arg.substr(1), t)) {
            e.clock().setWallTicks(t);
        } else {
            usage("clock +SECONDS or clock =TICKS");
        }
    } else if (c == "set") {
        std::string err;
        if (w.size() != 3) return usage("set REF VALUE");
        if (!writeRef(e, w[1], w[2], err)) lineError("set " + w[1] + ": " + err);
    } else if (c == "expect") {
        runExpect(w);
    } else if (c == "sounds") {
        if (w.size() != 2 || w[1] != "clear") return usage("sounds clear");
        e.audio().clearLog();
    } else if (c == "dialog") {
        if (w.size() != 2 || (w[1] != "yes" && w[1] != "no" && w[1] != "close")) return usage("dialog yes|no|close");
        auto a = w[1] == "yes" ? Dialogs::Answer::Yes : w[1] == "no" ? Dialogs::Answer::No : Dialogs::Answer::Close;
        if (!e.dialogs().answer(a)) lineError("dialog " + w[1] + ": no dialog is open");
    } else if (c == "ad") {
        bool loadedLine = w.size() == 3 && w[1] == "loaded" && (w[2] == "on" || w[2] == "off");
        bool eventLine = w.size() == 2 && (w[1] == "reward" || w[1] == "close" || w[1] == "fail");
        if (!loadedLine && !eventLine) return usage("ad loaded on|off, ad reward, ad close or ad fail");
        if (std::string(e.ads().kind()) != "scripted")
            return lineError(std::string("ad lines need the scripted advertising service, not ") + e.ads().kind());
        std::string command = loadedLine ? "loaded " + w[2] : w[1];
        if (!e.ads().script(command)) return lineError("ad " + command + ": nothing is being shown");
        if (loadedLine) adLoaded_ = command;
    } else if (c == "restart") {
        if (w.size() != 1) return usage("restart");
        // The wall clock and the ad network are outside the game: they carry on across it.
        // So does the record of sounds played, which counts since the start of the script.
        int64_t wall = e.clock().wallTicks();
        std::vector<PlayRecord> played = e.audio().playLog();
        app_.restart();
        Engine& fresh = engine();
        fresh.clock().setWallTicks(wall);
        for (auto& p : played) fresh.audio().logPlay(p.key, p.channel, p.volume);
        if (!adLoaded_.empty()) fresh.ads().script(adLoaded_);
    } else if (c == "print") {
        RefValue v;
        std::string err;
        if (w.size() != 2) return usage("print REF");
        if (!readRef(e, w[1], v, err)) return lineError("print " + w[1] + ": " + err);
        std::cout << w[1] << " = " << v.text << std::endl;
    } else if (c == "dump") {
        if (w.size() != 1) return usage("dump");
        std::cout << dumpBehaviours(e) << std::endl;
    } else {
        lineError("unknown command " + c);
    }
}

void Driver::runExpect(const Words& w) {
    Engine& e = engine();
    auto usage = [&] {
        lineError("usage: expect REF OP VALUE, expect exists|missing PATH, expect sound KEY [CHANNEL], "
                  "expect nosound KEY, expect dialog TEXT or expect nodialog");
    };
    if (w.size() < 2) return usage();
    const std::string& kind = w[1];

    if ((kind == "exists" || kind == "missing") && w.size() == 3) {
        Object* o = e.world().findPath(w[2]);
        bool there = o && o->activeInHierarchy();
        if (kind == "exists")
            expectResult(there, w[2] + " is missing, expected exists");
        else
            expectResult(!there, w[2] + " exists, expected missing");
        return;
    }
    if (kind == "sound" || kind == "nosound") {
        if (w.size() != 3 && !(kind == "sound" && w.size() == 4)) return usage();
        int64_t channel = -1;
        bool anyChannel = w.size() == 3;
        if (!anyChannel && !parseWhole(w[3], channel)) return lineError("expect sound: the channel must be a whole number");
        bool played = false;
        std::string heard;
        for (auto& p : e.audio().playLog()) {
            if (p.key == w[2] && (anyChannel || p.channel == channel)) played = true;
            heard += (heard.empty() ? "" : ", ") + p.key + "/" + std::to_string(p.channel);
        }
        if (heard.empty()) heard = "nothing";
        std::string what = "sound " + w[2] + (anyChannel ? "" : " on channel " + w[3]);
        if (kind == "sound")
            expectResult(played, what + " was not played (played: " + heard + "), expected sound");
        else
            expectResult(!played, what + " was played, expected nosound");
        return;
    }
    if (kind == "dialog" && w.size() == 3) {
        Dialogs& d = e.dialogs();
        bool held = d.isOpen() && d.text().find(w[2]) != std::string::npos;
        std::string now = d.isOpen() ? "\"" + shown(d.text()) + "\"" : "none";
        expectResult(held, "dialog is " + now + ", expected dialog \"" + shown(w[2]) + "\"");
        return;
    }
    if (kind == "nodialog" && w.size() == 2) {
        Dialogs& d = e.dialogs();
        expectResult(!d.isOpen(), "dialog is \"" + shown(d.text()) + "\", expected nodialog");
        return;
    }
    if (w.size() != 4 || !isOp(w[2])) return usage();

    const std::string& ref = w[1];
    const std::string& op = w[2];
    RefValue v;
    std::string err;
    if (!readRef(e, ref, v, err)) {
        expectResult(false, ref + " is unreadable (" + err + "), expected " + op + " " + shown(w[3]));
        return;
    }
    std::string want = w[3];
    if (v.isBool && (want == "true" || want == "false")) want = want == "true" ? "1" : "0";
    bool held = false;
    compareScriptValues(v.text, op, want, held);
    expectResult(held, ref + " is " + shown(v.text) + ", expected " + op + " " + shown(w[3]));
}

}  // namespace eng
