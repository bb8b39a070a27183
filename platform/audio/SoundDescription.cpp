/*
 * Turns the JSON text of a sound into a Description: parts, each a tone with timed notes, plus a
 * gain and a length in seconds. parseDescription calls read, which checks the top-level fields and
 * passes each voice to readVoice and each track to readTrack. Both wrap their object in Fields,
 * which checks names, types and ranges, and get the tone from readTone. Voices are timed in
 * seconds, tracks in beats that the Grid converts, so the tempo is settled before a track is read.
 * A fault is thrown where it is found and becomes the error text in parseDescription.
 */
#include "platform/audio/SoundDescription.h"

#include <nlohmann/json.hpp>

#include "platform/content/FloatText.h"
#include "platform/content/JsonText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace eng::synth {

namespace {

using nlohmann::json;

// Carries a message ready to show; parseDescription catches it, so it does not reach callers.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Six significant digits without trailing zeros, so a message says 0.5 and not 0.500000.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Field access with range checks; every message names where in the file the problem is.
class Fields {
public:
    // Refuses unknown keys, so a misspelt "volme" is reported instead of quietly leaving the
    // default volume. "comment" is allowed in every object.
    Fields(const json& obj, std::string where, std::set<std::string> allowed) : obj_(obj), where_(std::move(where)) {
        if (!obj_.is_object()) fail("must be an object");
        allowed.insert("comment");
        for (const auto& [key, value] : obj_.items()) {
            if (!allowed.count(key)) fail("unknown field \"" + key + "\"");
        }
    }

    bool has(const std::string& key) const { return obj_.contains(key); }

    // The default is returned without a range check. Callers use this to tell an absent field:
    // "tempo" gives 0 when left out, though a written tempo must be from 20 to 1000.
    double number(const std::string& key, double def, double lo, double hi) const {
        if (!has(key)) return def;
        const json& v = obj_.at(key);
        if (!v.is_number()) fail("\"" + key + "\" must be a number");
        double d = v.get<double>();
        // Written as a negated test so that NaN, which fails every comparison, is refused as well.
        if (!(d >= lo && d <= hi)) {
            fail("\"" + key + "\" is " + fmt(d) + ", must be from " + fmt(lo) + " to " + fmt(hi));
        }
        return d;
    }

    double required(const std::string& key, double lo, double hi) const {
        if (!has(key)) fail("\"" + key + "\" is missing");
        // The 0.0 is never returned, since the key is known to be there.
        return number(key, 0.0, lo, hi);
    }

    std::string text(const std::string& key) const {
        if (!has(key)) fail("\"" + key + "\" is missing");
        const json& v = obj_.at(key);
        if (!v.is_string()) fail("\"" + key + "\" must be a string");
        return v.get<std::string>();
    }

    bool flag(const std::string& key, bool def) const {
        if (!has(key)) return def;
        const json& v = obj_.at(key);
        if (!v.is_boolean()) fail("\"" + key + "\" must be true or false");
        return v.get<bool>();
    }

    // Ask has() first: a missing key makes the JSON library throw its own exception, whose message
    // does not say where in the file it was.
    const json& at(const std::string& key) const { return obj_.at(key); }
    const std::string& where() const { return where_; }

    // Never returns, so callers can go on after it as if the check had passed.
    [[noreturn]] void fail(const std::string& message) const {
        throw SoundError(where_.empty() ? message : where_ + ": " + message);
    }

private:
    // A reference, so the JSON value must outlive this object.
    const json& obj_;
    std::string where_;
};

const std::set<std::string> kToneFields = {"wave",    "duty",    "volume", "pan",     "attack",      "decay",
                                           "sustain", "release", "slide",  "vibrato", "vibratoRate", "lowpass"};

std::set<std::string> withTone(std::set<std::string> extra) {
    extra.insert(kToneFields.begin(), kToneFields.end());
    return extra;
}

// Each field falls back to the value a new Tone starts with, so the defaults live in Tone and not
// here.
Tone readTone(const Fields& f) {
    Tone t;
    if (f.has("wave")) {
        std::string w = f.text("wave");
        if (w == "square")
            t.wave = Wave::Square;
        else if (w == "triangle")
            t.wave = Wave::Triangle;
        else if (w == "sine")
            t.wave = Wave::Sine;
        else if (w == "saw")
            t.wave = Wave::Saw;
        else if (w == "noise")
            t.wave = Wave::Noise;
        else
            f.fail("wave \"" + w + "\" is not one of square, triangle, sine, saw, noise");
    }
    t.duty = f.number("duty", t.duty, 0.05, 0.95);
    t.volume = f.number("volume", t.volume, 0.0, 1.0);
    t.pan = f.number("pan", t.pan, -1.0, 1.0);
    t.attack = f.number("attack", t.attack, 0.0, 10.0);
    t.decay = f.number("decay", t.decay, 0.0, 10.0);
    t.sustain = f.number("sustain", t.sustain, 0.0, 1.0);
    t.release = f.number("release", t.release, 0.0, 10.0);
    t.slide = f.number("slide", t.slide, -48.0, 48.0);
    t.vibrato = f.number("vibrato", t.vibrato, 0.0, 2.0);
    t.vibratoRate = f.number("vibratoRate", t.vibratoRate, 0.1, 30.0);
    t.lowpass = f.number("lowpass", t.lowpass, 0.0, 20000.0);
    // The range above has to let 0 through, so it also lets through 5; this closes the gap between
    // 0 and 20.
    if (t.lowpass != 0.0 && t.lowpass < 20.0) f.fail("\"lowpass\" must be 0 (off) or at least 20");
    return t;
}

// "A4" is 440 Hz; sharps with '#', flats with 'b'; octaves 0 to 9.
bool noteFrequency(const std::string& name, double& freq) {
    // Semitones above C, because octave numbers change at C and not at A.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3) return false;
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return false;
    int semi = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one digit must be left. For "A#" i is already 2, the length test fails first and
    // nothing is read past the name.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    int octave = name[i] - '0';
    // A4 gives 12 * 5 + 9 = 69, the 440 Hz reference; C4 gives 60, about 261.6 Hz. An accidental
    // may cross the octave: Cb4 gives 59, the same as B3.
    int midi = 12 * (octave + 1) + semi;
    freq = 440.0 * std::exp2((midi - 69) / 12.0);
    return true;
}

double parseNumber(const std::string& s, bool& ok) {
    double v = 0.0;
    ok = parseDoubleText(s, v);
    return v;
}

// "1", "0.5" or "1/3".
double parseBeats(const std::string& s, bool& ok) {
    size_t slash = s.find('/');
    if (slash == std::string::npos) return parseNumber(s, ok);
    bool okA = false, okB = false;
    double a = parseNumber(s.substr(0, slash), okA);
    double b = parseNumber(s.substr(slash + 1), okB);
    // A divisor of zero is refused before the division. The sign of the first number is not looked
    // at here; readTrack refuses lengths that are not above 0.
    ok = okA && okB && b > 0.0;
    return ok ? a / b : 0.0;
}

// A voice becomes a part with a single note. Messages count voices from 1.
Part readVoice(const json& v, size_t index) {
    Fields f(v, "voice " + std::to_string(index + 1), withTone({"start", "duration", "freq", "note"}));
    Part part;
    part.tone = readTone(f);
    Note note;
    // Equal answers mean both are given or neither is; both cases are refused.
    if (f.has("freq") == f.has("note")) f.fail("give either \"freq\" or \"note\"");
    double freq = 0.0;
    if (f.has("freq")) {
        freq = f.number("freq", 0.0, 20.0, 44100.0);
    } else {
        std::string name = f.text("note");
        if (!noteFrequency(name, freq)) f.fail("\"" + name + "\" is not a note name such as A4 or C#5");
    }
    note.freqs.push_back(freq);
    note.start = f.number("start", 0.0, 0.0, kMaxSeconds);
    // start and duration are each held to kMaxSeconds, but their sum can be larger; read checks
    // the final length.
    note.end = note.start + f.required("duration", 0.001, kMaxSeconds);
    part.notes.push_back(std::move(note));
    return part;
}

struct Grid {
    double tempo = 0.0;  // beats per minute; 0 when the description has no tracks
    int beatsPerBar = 4;
    double bars = 0.0;  // 0 when not given
    // Needs a tempo above 0; read makes sure of one before it reads tracks or uses the bars.
    double secondsPerBeat() const { return 60.0 / tempo; }
};

// Walks the notes with a running position in beats and converts each to seconds. The grid must
// have a tempo.
Part readTrack(const json& t, size_t index, const Grid& grid) {
    std::string where = "track " + std::to_string(index + 1);
    // Looked up before Fields exists, so that even an unknown field is reported with the track's
    // name; t may not be an object yet.
    if (t.is_object() && t.contains("name") && t.at("name").is_string()) {
        where += " (\"" + t.at("name").get<std::string>() + "\")";
    }
    Fields f(t, where, withTone({"name", "notes", "step", "repeat"}));
    Part part;
    part.tone = readTone(f);
    double step = f.number("step", 1.0, 1.0 / 64, 64.0);
    int repeat = static_cast<int>(f.number("repeat", 1, 1, 256));
    // The cast cuts 2.5 down to 2, and the comparison with the uncut value then catches it.
    if (f.number("repeat", 1, 1, 256) != repeat) f.fail("\"repeat\" must be a whole number");
    // A long tune reads better as a list of lines, one phrase or bar each.
    std::string notes;
    if (!f.has("notes")) f.fail("\"notes\" is missing");
    const json& list = f.at("notes");
    if (list.is_string()) {
        notes = list.get<std::string>();
    } else if (list.is_array()) {
        for (const json& line : list) {
            if (!line.is_string()) f.fail("\"notes\" must be a string or a list of strings");
            // The space keeps the last note of one line from running into the first note of the
            // next.
            notes += line.get<std::string>() + " ";
        }
    } else {
        f.fail("\"notes\" must be a string or a list of strings");
    }

    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < notes.size()) {
        while (pos < notes.size() && std::isspace(static_cast<unsigned char>(notes[pos]))) ++pos;
        size_t end = pos;
        while (end < notes.size() && !std::isspace(static_cast<unsigned char>(notes[end]))) ++end;
        if (end > pos) tokens.push_back(notes.substr(pos, end - pos));
        pos = end;
    }
    if (tokens.empty()) f.fail("\"notes\" is empty");

    double beat = 0.0;
    const double spb = grid.secondsPerBeat();
    // beat is not reset between repeats, so bar lines are checked against the position in the
    // whole track and a phrase that is not whole bars may fail only on its second pass.
    for (int r = 0; r < repeat; ++r) {
        for (const std::string& token : tokens) {
            if (token == "|") {
                double bar = beat / grid.beatsPerBar;
                // With 4 beats to a bar, a line at beat 8 passes and one at beat 4.5 gives 1.125
                // and fails. The tolerance allows for lengths such as 1/3 that do not add up
                // exactly.
                if (std::abs(bar - std::round(bar)) > 1e-6) {
                    f.fail("bar line at beat " + fmt(beat) + " is not on a bar of " + std::to_string(grid.beatsPerBar) +
                           " beats");
                }
                continue;
            }
            std::string pitch = token;
            double beats = step;
            size_t colon = token.find(':');
            // "C#5+E5:2" splits into the chord "C#5+E5" and a length of 2 beats; without a colon
            // the length is the track's step.
            if (colon != std::string::npos) {
                pitch = token.substr(0, colon);
                bool ok = false;
                beats = parseBeats(token.substr(colon + 1), ok);
                if (!ok || beats <= 0.0) {
                    f.fail("\"" + token + "\" at beat " + fmt(beat) + ": length must be beats > 0");
                }
            }
            // A rest adds no note and only moves the position on.
            if (pitch != "r") {
                Note note;
                size_t p = 0;
                // The test is <= so that a trailing plus, as in "A4+", yields an empty last name,
                // which noteFrequency refuses. An empty pitch, as in ":2", is refused the same
                // way.
                while (p <= pitch.size()) {
                    size_t plus = pitch.find('+', p);
                    if (plus == std::string::npos) plus = pitch.size();
                    std::string name = pitch.substr(p, plus - p);
                    double freq = 0.0;
                    if (!noteFrequency(name, freq)) {
                        f.fail("\"" + token + "\" at beat " + fmt(beat) +
                               ": not a note such as A4, C#5+E5 or r for a rest");
                    }
                    note.freqs.push_back(freq);
                    p = plus + 1;
                }
                // At tempo 120 a beat is 0.5 s, so a one-beat note at beat 3 runs from 1.5 to 2 s.
                note.start = beat * spb;
                note.end = (beat + beats) * spb;
                part.notes.push_back(std::move(note));
            }
            beat += beats;
        }
    }
    if (grid.bars > 0.0) {
        // With "bars" given, each track must fill the piece exactly, rests included: 8 bars of 4
        // need 32 beats.
        double want = grid.bars * grid.beatsPerBar;
        if (std::abs(beat - want) > 1e-6) {
            f.fail("lasts " + fmt(beat) + " beats, the piece has " + fmt(want) + " (" + fmt(grid.bars) + " bars)");
        }
    }
    return part;
}

// Throws on the first fault and may leave out half filled, so parseDescription passes a
// Description of its own.
void read(const std::string& text, Description& out) {
    json doc;
    JsonError e;
    if (!parseJson(text, doc, e))
        throw SoundError(e.line ? "line " + std::to_string(e.line) + ": " + e.message : e.message);
    Fields top(doc, "", {"gain", "tempo", "beatsPerBar", "bars", "loop", "voices", "tracks"});
    out.gain = top.number("gain", 1.0, 0.0, 4.0);
    Grid grid;
    grid.tempo = top.number("tempo", 0.0, 20.0, 1000.0);
    grid.beatsPerBar = static_cast<int>(top.number("beatsPerBar", 4, 1, 16));
    if (top.number("beatsPerBar", 4, 1, 16) != grid.beatsPerBar) top.fail("\"beatsPerBar\" must be a whole number");
    grid.bars = top.number("bars", 0.0, 1.0, 256.0);
    if (grid.bars != std::floor(grid.bars)) top.fail("\"bars\" must be a whole number");
    const bool loop = top.flag("loop", false);
    // Past this check, bars above 0 imply a tempo, which the length calculation below divides by.
    if ((top.has("bars") || top.has("beatsPerBar")) && !top.has("tempo")) {
        top.fail("\"bars\" and \"beatsPerBar\" need a \"tempo\"");
    }
    // A loop that is not whole bars would drift against its own beat at every repeat.
    if (loop && grid.bars == 0.0) top.fail("a looping piece needs \"tempo\" and \"bars\"");

    std::vector<Part>& parts = out.parts;
    if (top.has("voices")) {
        const json& voices = top.at("voices");
        if (!voices.is_array()) top.fail("\"voices\" must be a list");
        for (size_t i = 0; i < voices.size(); ++i) parts.push_back(readVoice(voices[i], i));
    }
    if (top.has("tracks")) {
        const json& tracks = top.at("tracks");
        if (!tracks.is_array()) top.fail("\"tracks\" must be a list");
        if (!top.has("tempo")) top.fail("\"tracks\" need a \"tempo\"");
        for (size_t i = 0; i < tracks.size(); ++i) parts.push_back(readTrack(tracks[i], i, grid));
    }

    // Without bars the piece ends with its last note, so rests at the end of a track add nothing.
    double length = 0.0;
    for (const Part& p : parts) {
        for (const Note& n : p.notes) length = std::max(length, n.end);
    }
    if (grid.bars > 0.0) {
        // 4 bars of 4 beats at tempo 120 last 4 * 4 * 0.5 = 8 s. The small allowance below absorbs
        // rounding in the note times.
        double piece = grid.bars * grid.beatsPerBar * grid.secondsPerBeat();
        if (length > piece + 1e-9) {
            top.fail("a voice ends at " + fmt(length) + " s, after the piece's " + fmt(piece) + " s");
        }
        // The bars decide the length even when the notes stop earlier, which keeps closing rests
        // in the piece.
        length = piece;
    }
    if (length <= 0.0) top.fail("there is nothing to play: no voices or notes");
    if (length > kMaxSeconds) top.fail("lasts " + fmt(length) + " s, more than " + fmt(kMaxSeconds));
    out.seconds = length;
}

}  // namespace

bool parseDescription(const std::string& text, Description& out, std::string& error) {
    // Filled aside and moved at the end, so out is unchanged when the text is refused.
    Description d;
    try {
        read(text, d);
    } catch (const SoundError& e) {
        error = e.what();
        return false;
    } catch (const json::exception& e) {
        // Exceptions of the JSON library itself also become an ordinary failure; other kinds, such
        // as running out of memory, pass on to the caller.
        error = e.what();
        return false;
    }
    out = std::move(d);
    return true;
}

}  // namespace eng::synth
