// Renders our sound descriptions (content/Sounds/*.json, described in docs/sounds.md) to PCM.
// A description is a set of parts; each part is one tone (waveform, envelope, filter, ...) and
// the notes it plays, either laid out in seconds ("voices") or on a beat grid ("tracks").
#include "platform/audio/Audio.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <memory>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

namespace {

using nlohmann::json;

// Every note fades in and out over at least this long, so no note can start or end with a
// step in the waveform, whatever the description says.
constexpr double kMinEdgeSeconds = 0.002;
constexpr double kMaxSeconds = 120.0;
constexpr double kPi = 3.14159265358979323846;

class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Wave { Square, Triangle, Sine, Saw, Noise };

struct Tone {
    Wave wave = Wave::Square;
    double duty = 0.5;
    double volume = 0.5;
    double pan = 0.0;
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
    double slide = 0.0;        // semitones over the note
    double vibrato = 0.0;      // depth in semitones
    double vibratoRate = 5.5;  // Hz
    double lowpass = 0.0;      // cutoff in Hz, 0 = off
};

struct Note {
    std::vector<double> freqs;  // several for a chord
    double start = 0.0;         // seconds
    double end = 0.0;
};

struct Part {
    Tone tone;
    std::vector<Note> notes;
};

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Field access with range checks; every message names where in the file the problem is.
class Fields {
public:
    Fields(const json& obj, std::string where, std::set<std::string> allowed)
        : obj_(obj), where_(std::move(where)) {
        if (!obj_.is_object()) fail("must be an object");
        allowed.insert("comment");
        for (const auto& [key, value] : obj_.items()) {
            if (!allowed.count(key)) fail("unknown field \"" + key + "\"");
        }
    }

    bool has(const std::string& key) const { return obj_.contains(key); }

    double number(const std::string& key, double def, double lo, double hi) const {
        if (!has(key)) return def;
        const json& v = obj_.at(key);
        if (!v.is_number()) fail("\"" + key + "\" must be a number");
        double d = v.get<double>();
        if (!(d >= lo && d <= hi)) {
            fail("\"" + key + "\" is " + fmt(d) + ", must be from " + fmt(lo) + " to " + fmt(hi));
        }
        return d;
    }

    double required(const std::string& key, double lo, double hi) const {
        if (!has(key)) fail("\"" + key + "\" is missing");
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

    const json& at(const std::string& key) const { return obj_.at(key); }
    const std::string& where() const { return where_; }

    [[noreturn]] void fail(const std::string& message) const {
        throw SoundError(where_.empty() ? message : where_ + ": " + message);
    }

private:
    const json& obj_;
    std::string where_;
};

const std::set<std::string> kToneFields = {"wave",    "duty",    "volume",      "pan",
                                           "attack",  "decay",   "sustain",     "release",
                                           "slide",   "vibrato", "vibratoRate", "lowpass"};

std::set<std::string> withTone(std::set<std::string> extra) {
    extra.insert(kToneFields.begin(), kToneFields.end());
    return extra;
}

Tone readTone(const Fields& f) {
    Tone t;
    if (f.has("wave")) {
        std::string w = f.text("wave");
        if (w == "square") t.wave = Wave::Square;
        else if (w == "triangle") t.wave = Wave::Triangle;
        else if (w == "sine") t.wave = Wave::Sine;
        else if (w == "saw") t.wave = Wave::Saw;
        else if (w == "noise") t.wave = Wave::Noise;
        else f.fail("wave \"" + w + "\" is not one of square, triangle, sine, saw, noise");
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
    if (t.lowpass != 0.0 && t.lowpass < 20.0) f.fail("\"lowpass\" must be 0 (off) or at least 20");
    return t;
}

// "A4" is 440 Hz; sharps with '#', flats with 'b'; octaves 0 to 9.
bool noteFrequency(const std::string& name, double& freq) {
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
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    int octave = name[i] - '0';
    int midi = 12 * (octave + 1) + semi;
    freq = 440.0 * std::exp2((midi - 69) / 12.0);
    return true;
}

double parseNumber(const std::string& s, bool& ok) {
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    ok = ec == std::errc() && ptr == s.data() + s.size();
    return v;
}

// "1", "0.5" or "1/3".
double parseBeats(const std::string& s, bool& ok) {
    size_t slash = s.find('/');
    if (slash == std::string::npos) return parseNumber(s, ok);
    bool okA = false, okB = false;
    double a = parseNumber(s.substr(0, slash), okA);
    double b = parseNumber(s.substr(slash + 1), okB);
    ok = okA && okB && b > 0.0;
    return ok ? a / b : 0.0;
}

Part readVoice(const json& v, size_t index) {
    Fields f(v, "voice " + std::to_string(index + 1),
             withTone({"start", "duration", "freq", "note"}));
    Part part;
    part.tone = readTone(f);
    Note note;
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
    note.end = note.start + f.required("duration", 0.001, kMaxSeconds);
    part.notes.push_back(std::move(note));
    return part;
}

struct Grid {
    double tempo = 0.0;    // beats per minute; 0 when the description has no tracks
    int beatsPerBar = 4;
    double bars = 0.0;     // 0 when not given
    double secondsPerBeat() const { return 60.0 / tempo; }
};

Part readTrack(const json& t, size_t index, const Grid& grid) {
    std::string where = "track " + std::to_string(index + 1);
    if (t.is_object() && t.contains("name") && t.at("name").is_string()) {
        where += " (\"" + t.at("name").get<std::string>() + "\")";
    }
    Fields f(t, where, withTone({"name", "notes", "step", "repeat"}));
    Part part;
    part.tone = readTone(f);
    double step = f.number("step", 1.0, 1.0 / 64, 64.0);
    int repeat = static_cast<int>(f.number("repeat", 1, 1, 256));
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
    for (int r = 0; r < repeat; ++r) {
        for (const std::string& token : tokens) {
            if (token == "|") {
                double bar = beat / grid.beatsPerBar;
                if (std::abs(bar - std::round(bar)) > 1e-6) {
                    f.fail("bar line at beat " + fmt(beat) + " is not on a bar of " +
                           std::to_string(grid.beatsPerBar) + " beats");
                }
                continue;
            }
            std::string pitch = token;
            double beats = step;
            size_t colon = token.find(':');
            if (colon != std::string::npos) {
                pitch = token.substr(0, colon);
                bool ok = false;
                beats = parseBeats(token.substr(colon + 1), ok);
                if (!ok || beats <= 0.0) {
                    f.fail("\"" + token + "\" at beat " + fmt(beat) + ": length must be beats > 0");
                }
            }
            if (pitch != "r") {
                Note note;
                size_t p = 0;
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
                note.start = beat * spb;
                note.end = (beat + beats) * spb;
                part.notes.push_back(std::move(note));
            }
            beat += beats;
        }
    }
    if (grid.bars > 0.0) {
        double want = grid.bars * grid.beatsPerBar;
        if (std::abs(beat - want) > 1e-6) {
            f.fail("lasts " + fmt(beat) + " beats, the piece has " + fmt(want) + " (" +
                   fmt(grid.bars) + " bars)");
        }
    }
    return part;
}

// One period of sine, looked up with linear interpolation: far cheaper than std::sin per
// sample, and exact enough for 16-bit output.
constexpr int kSineSize = 4096;
const std::array<float, kSineSize + 1>& sineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSineSize));
        return t;
    }();
    return table;
}

inline double sineAt(const std::array<float, kSineSize + 1>& table, double phase) {
    double x = phase * kSineSize;
    int i = static_cast<int>(x);
    double frac = x - i;
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// Band-limiting correction for the jumps in square and saw waves; keeps high notes from
// turning into a buzz of aliases.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline double fastExp2(double x) {
    // Only used for vibrato, |x| <= 1/6: three terms are plenty.
    double y = x * 0.6931471805599453;
    return 1.0 + y + y * y * 0.5 + y * y * y * (1.0 / 6.0);
}

// A note's loudness: linear attack, a decay that eases into the sustain level, and a release
// that reaches silence exactly at the end of the note.
class Envelope {
public:
    Envelope(const Tone& tone, int64_t n, int rate) : n_(n) {
        const double edge = kMinEdgeSeconds * rate;
        release_ = std::min(std::max(tone.release * rate, edge), n / 2.0);
        releaseStart_ = n - release_;
        attack_ = std::min(std::max(tone.attack * rate, edge), releaseStart_);
        decay_ = tone.decay * rate;
        sustain_ = tone.sustain;
        releaseFrom_ = held(releaseStart_);
    }

    // Fills env[0..count) with the loudness of samples from .. from+count, segment by
    // segment, so the per-sample work is a multiply-add.
    void fill(int64_t from, int64_t count, float* env) const {
        const int64_t end = std::min(from + count, n_);
        const int64_t relFirst = static_cast<int64_t>(std::ceil(releaseStart_));
        const int64_t attackEnd = std::min(static_cast<int64_t>(std::ceil(attack_)), relFirst);
        const int64_t decayEnd = std::min(static_cast<int64_t>(std::ceil(attack_ + decay_)), relFirst);
        int64_t i = from;
        float* e = env - from;
        if (i < std::min(attackEnd, end)) {
            const double step = 1.0 / attack_;
            double v = i * step;
            for (const int64_t stop = std::min(attackEnd, end); i < stop; ++i, v += step) e[i] = static_cast<float>(v);
        }
        if (i < std::min(decayEnd, end)) {
            const double dx = 1.0 / decay_;
            double x = 1.0 - (i - attack_) * dx;
            for (const int64_t stop = std::min(decayEnd, end); i < stop; ++i, x -= dx) {
                e[i] = static_cast<float>(sustain_ + (1.0 - sustain_) * x * x);
            }
        }
        for (const int64_t stop = std::min(relFirst, end); i < stop; ++i) e[i] = static_cast<float>(sustain_);
        if (i < end) {
            const double dx = 1.0 / release_;
            double x = 1.0 - (i - releaseStart_) * dx;
            for (; i < end; ++i, x -= dx) e[i] = static_cast<float>(releaseFrom_ * x * x);
        }
        for (; i < from + count; ++i) e[i] = 0.0f;
    }

    // Samples until the note falls silent for good: a note that decays to a sustain of
    // zero (a drum, a pluck) is done long before its slot ends.
    int64_t audibleLength() const {
        if (sustain_ > 0.0 || attack_ + decay_ >= releaseStart_) return n_;
        return std::min(n_, static_cast<int64_t>(std::ceil(attack_ + decay_)));
    }

private:
    double held(double i) const {
        if (i < attack_) return i / attack_;
        double d = i - attack_;
        if (d < decay_) {
            double x = 1.0 - d / decay_;
            return sustain_ + (1.0 - sustain_) * x * x;
        }
        return sustain_;
    }

    int64_t n_;
    double attack_, decay_, sustain_, releaseStart_, release_, releaseFrom_;
};

// Pitch changes (vibrato, slides) are worked out once per short block rather than per
// sample: 32 samples is under a millisecond, far below what the ear can follow. Within a
// block the pitch is fixed, so each sample's phase follows from the block's start and the
// loop has no chain from one sample to the next.
constexpr int kControlBlock = 32;
// Notes are rendered a slice at a time so the working buffers stay in the cache.
constexpr int kSlice = 1024;
static_assert(kSlice % kControlBlock == 0);

// Four samples at a time. GCC's vector extensions keep this explicit rather than leaving it
// to the auto-vectoriser, which gives up on the conditionals below.
typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

inline F4 splat(float v) { return F4{v, v, v, v}; }
inline F4 select(I4 mask, F4 a, F4 b) { return mask ? a : b; }
inline F4 absF4(F4 x) { return select(x < 0.0f, -x, x); }
inline F4 fracF4(F4 p) { return p - __builtin_convertvector(__builtin_convertvector(p, I4), F4); }
inline F4 load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }

// sin(2 pi p) for p in [0, 1), by polynomial: good to about 4e-6, and unlike a table it
// needs no lookups.
inline F4 sinCycle(F4 p) {
    F4 x = p - 0.5f;                                          // sin(2 pi p) = -sin(2 pi x)
    F4 half = select(x < 0.0f, splat(-0.5f), splat(0.5f));
    x = select(absF4(x) > 0.25f, half - x, x);                // fold to [-0.25, 0.25]
    F4 y = x * 6.28318531f;
    F4 y2 = y * y;
    F4 s = y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880)))));
    return -s;
}

// Band-limiting correction at a jump of the wave (t is the phase past the jump); keeps high
// notes from turning into a buzz of aliases.
inline F4 blep(F4 t, float dt, float invDt) {
    F4 a = t * invDt;                                         // just after the jump
    F4 b = (t - 1.0f) * invDt;                                // just before the next one
    F4 after = a + a - a * a - 1.0f;
    F4 before = b * b + b + b + 1.0f;
    return select(t < dt, after, select(t > 1.0f - dt, before, splat(0.0f)));
}

// One oscillator of a note, carried from slice to slice.
struct Oscillator {
    double inc;          // phase step, cycles per sample, at the middle of the next block
    double blockSlide;   // inc is multiplied by this every block
    double vibDepth;     // octaves
    double vibInc;       // vibrato cycles per block
    float duty;
    double phase = 0.0;
    double vibPhase = 0.0;
    uint32_t noise;
    float held = 0.0f;

    float nextNoise() {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(static_cast<double>(noise) / 2147483648.0 - 1.0);
    }
};

// Adds `count` samples (whole blocks) of the oscillator's raw waveform into wave.
template <Wave W, bool Vib>
void oscillate(Oscillator& state, int64_t count, float* wave) {
    // A local copy: the state cannot then alias the buffer, so it stays in registers.
    Oscillator o = state;
    const float dc = 2.0f * o.duty - 1.0f;
    const F4 lane = {0.0f, 1.0f, 2.0f, 3.0f};
    for (int64_t block = 0; block < count; block += kControlBlock) {
        double dt = o.inc;
        o.inc *= o.blockSlide;
        if constexpr (Vib) {
            dt *= fastExp2(o.vibDepth * sineAt(sineTable(), o.vibPhase));
            o.vibPhase += o.vibInc;
            o.vibPhase -= std::floor(o.vibPhase);
        }
        if (dt > 1.0) dt = 1.0;
        float* w = wave + block;
        if constexpr (W == Wave::Noise) {
            for (int j = 0; j < kControlBlock; ++j) {
                w[j] += o.held;
                o.phase += dt;
                if (o.phase >= 1.0) {
                    o.phase -= std::floor(o.phase);
                    o.held = o.nextNoise();
                }
            }
            continue;
        }
        const float d = static_cast<float>(dt);
        const float invD = 1.0f / d;
        const float p0 = static_cast<float>(o.phase);
        for (int j = 0; j < kControlBlock; j += 4) {
            F4 p = fracF4(p0 + (lane + static_cast<float>(j)) * d);
            F4 v;
            if constexpr (W == Wave::Square) {
                F4 t2 = p + (1.0f - o.duty);
                t2 = select(t2 >= 1.0f, t2 - 1.0f, t2);
                v = select(p < o.duty, splat(1.0f), splat(-1.0f)) + blep(p, d, invD) - blep(t2, d, invD) - dc;
            } else if constexpr (W == Wave::Triangle) {
                v = 1.0f - 4.0f * absF4(p - 0.5f);
            } else if constexpr (W == Wave::Sine) {
                v = sinCycle(p);
            } else {
                v = 2.0f * p - 1.0f - blep(p, d, invD);
            }
            store(w + j, load(w + j) + v);
        }
        o.phase += dt * kControlBlock;
        o.phase -= std::floor(o.phase);
    }
    state = o;
}

template <Wave W>
void oscillateWave(Oscillator& o, bool vib, int64_t count, float* wave) {
    vib ? oscillate<W, true>(o, count, wave) : oscillate<W, false>(o, count, wave);
}

// Two one-pole stages, 12 dB per octave. The filter is linear, so a chord's notes are
// summed first and filtered once.
struct LowPass {
    float coeff;
    float y1 = 0.0f, y2 = 0.0f;

    void run(int64_t count, float* wave) {
        // Locals, not members: the buffer may belong to the same object, and the compiler
        // would otherwise reload the state after every store.
        const float keep = 1.0f - coeff, c = coeff;
        float a = y1, b = y2;
        for (int64_t i = 0; i < count; ++i) {
            a = a * keep + wave[i] * c;
            b = b * keep + a * c;
            wave[i] = b;
        }
        y1 = a;
        y2 = b;
    }
};

// One note being played: renders itself a slice at a time, so however long the note, its
// working buffers stay small and in the cache.
class Voice {
public:
    Voice(const Tone& tone, const Note& note, uint32_t seed, int rate, int64_t first, int64_t last)
        : tone_(tone), first_(first), last_(last), envelope_(tone, last - first, rate) {
        const int64_t n = last - first;
        const double slideStep = std::exp2(tone.slide / 12.0 / n);
        for (size_t k = 0; k < note.freqs.size(); ++k) {
            Oscillator o;
            // The pitch of a block is taken at its middle so a slide lands where it should.
            o.inc = note.freqs[k] / rate * std::pow(slideStep, kControlBlock / 2);
            o.blockSlide = std::pow(slideStep, kControlBlock);
            o.vibDepth = tone.vibrato / 12.0;
            o.vibInc = tone.vibratoRate / rate * kControlBlock;
            o.duty = static_cast<float>(tone.duty);
            o.noise = seed * 2654435761u + static_cast<uint32_t>(k) * 40503u + 1u;
            o.held = o.nextNoise();
            oscs_.push_back(o);
        }
        filter_.coeff = static_cast<float>(1.0 - std::exp(-2.0 * kPi * tone.lowpass / rate));
        gainL_ = static_cast<float>(tone.volume * std::min(1.0, 1.0 - tone.pan));
        gainR_ = static_cast<float>(tone.volume * std::min(1.0, 1.0 + tone.pan));
        last_ = first_ + envelope_.audibleLength();
    }

    int64_t first() const { return first_; }
    int64_t last() const { return last_; }

    // Adds the voice's frames from..to (within first()..last(), in order from one call to
    // the next) into out, the stereo frames starting at `from`.
    void mixInto(int64_t from, int64_t to, float* out) {
        int64_t local = from - first_;
        const int64_t stop = to - first_;
        while (local < stop) {
            if (local >= bufStart_ + bufCount_) renderNext();
            const int64_t count = std::min(stop, bufStart_ + bufCount_) - local;
            const float* src = buf_ + (local - bufStart_);
            int64_t i = 0;
            for (; i + 4 <= count; i += 4) {
                const F4 s = load(src + i);
                const F4 left = s * gainL_, right = s * gainR_;
                store(out + 2 * i, load(out + 2 * i) + __builtin_shuffle(left, right, I4{0, 4, 1, 5}));
                store(out + 2 * i + 4, load(out + 2 * i + 4) + __builtin_shuffle(left, right, I4{2, 6, 3, 7}));
            }
            for (; i < count; ++i) {
                out[2 * i] += src[i] * gainL_;
                out[2 * i + 1] += src[i] * gainR_;
            }
            out += 2 * count;
            local += count;
        }
    }

private:
    void renderNext() {
        bufStart_ += bufCount_;
        bufCount_ = std::min<int64_t>(kSlice, (last_ - first_) - bufStart_);
        const int64_t blocks = (bufCount_ + kControlBlock - 1) / kControlBlock * kControlBlock;
        const bool vib = tone_.vibrato > 0.0;
        std::fill(buf_, buf_ + blocks, 0.0f);
        for (Oscillator& o : oscs_) {
            switch (tone_.wave) {
                case Wave::Square: oscillateWave<Wave::Square>(o, vib, blocks, buf_); break;
                case Wave::Triangle: oscillateWave<Wave::Triangle>(o, vib, blocks, buf_); break;
                case Wave::Sine: oscillateWave<Wave::Sine>(o, vib, blocks, buf_); break;
                case Wave::Saw: oscillateWave<Wave::Saw>(o, vib, blocks, buf_); break;
                case Wave::Noise: oscillateWave<Wave::Noise>(o, vib, blocks, buf_); break;
            }
        }
        // Filtered before the envelope, so the envelope alone decides the edges: a note
        // always begins and ends at silence.
        if (tone_.lowpass > 0.0) filter_.run(bufCount_, buf_);
        alignas(16) float env[kSlice];
        envelope_.fill(bufStart_, bufCount_, env);
        for (int64_t i = 0; i + 4 <= blocks; i += 4) store(buf_ + i, load(buf_ + i) * load(env + i));
    }

    const Tone& tone_;
    int64_t first_, last_;
    Envelope envelope_;
    std::vector<Oscillator> oscs_;
    LowPass filter_;
    float gainL_ = 0.0f, gainR_ = 0.0f;
    alignas(16) float buf_[kSlice];
    int64_t bufStart_ = 0, bufCount_ = 0;   // buf_ holds the note's samples bufStart_..+bufCount_
};

void render(const std::string& text, int rate, std::vector<int16_t>& samples) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        size_t cut = what.find("] ");
        throw SoundError("not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
    Fields top(doc, "", {"gain", "tempo", "beatsPerBar", "bars", "loop", "voices", "tracks"});
    const double gain = top.number("gain", 1.0, 0.0, 4.0);
    Grid grid;
    grid.tempo = top.number("tempo", 0.0, 20.0, 1000.0);
    grid.beatsPerBar = static_cast<int>(top.number("beatsPerBar", 4, 1, 16));
    if (top.number("beatsPerBar", 4, 1, 16) != grid.beatsPerBar) top.fail("\"beatsPerBar\" must be a whole number");
    grid.bars = top.number("bars", 0.0, 1.0, 256.0);
    if (grid.bars != std::floor(grid.bars)) top.fail("\"bars\" must be a whole number");
    const bool loop = top.flag("loop", false);
    if ((top.has("bars") || top.has("beatsPerBar")) && !top.has("tempo")) {
        top.fail("\"bars\" and \"beatsPerBar\" need a \"tempo\"");
    }
    // A loop that is not whole bars would drift against its own beat at every repeat.
    if (loop && grid.bars == 0.0) top.fail("a looping piece needs \"tempo\" and \"bars\"");

    std::vector<Part> parts;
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

    double length = 0.0;
    for (const Part& p : parts) {
        for (const Note& n : p.notes) length = std::max(length, n.end);
    }
    if (grid.bars > 0.0) {
        double piece = grid.bars * grid.beatsPerBar * grid.secondsPerBeat();
        if (length > piece + 1e-9) {
            top.fail("a voice ends at " + fmt(length) + " s, after the piece's " + fmt(piece) + " s");
        }
        length = piece;
    }
    if (length <= 0.0) top.fail("there is nothing to play: no voices or notes");
    if (length > kMaxSeconds) top.fail("lasts " + fmt(length) + " s, more than " + fmt(kMaxSeconds));

    auto frameOf = [rate](double seconds) { return static_cast<int64_t>(std::llround(seconds * rate)); };
    const int64_t frames = frameOf(length);

    struct Start {
        int64_t first, last;
        const Tone* tone;
        const Note* note;
    };
    std::vector<Start> starts;
    for (const Part& p : parts) {
        for (const Note& n : p.notes) {
            int64_t first = frameOf(n.start), last = std::min(frameOf(n.end), frames);
            if (last > first) starts.push_back({first, last, &p.tone, &n});
        }
    }
    std::stable_sort(starts.begin(), starts.end(),
                     [](const Start& a, const Start& b) { return a.first < b.first; });

    const float scale = static_cast<float>(gain * 32767.0);
    auto toPcm = [scale](F4 v) {
        typedef int16_t S4 __attribute__((vector_size(8)));
        v *= scale;
        v = select(v > 32767.0f, splat(32767.0f), select(v < -32768.0f, splat(-32768.0f), v));
        return __builtin_convertvector(__builtin_convertvector(v + select(v < 0.0f, splat(-0.5f), splat(0.5f)), I4), S4);
    };

    // The piece is mixed one slice at a time and turned into PCM straight away, so the
    // whole-length buffer is the 16-bit output alone.
    samples.assign(static_cast<size_t>(frames) * 2, 0);
    std::vector<std::unique_ptr<Voice>> playing;
    size_t next = 0;
    uint32_t seed = 1;
    alignas(16) float slice[2 * kSlice];
    for (int64_t from = 0; from < frames; from += kSlice) {
        const int64_t to = std::min<int64_t>(frames, from + kSlice);
        for (; next < starts.size() && starts[next].first < to; ++next) {
            const Start& st = starts[next];
            playing.push_back(std::make_unique<Voice>(*st.tone, *st.note, seed++, rate, st.first, st.last));
        }
        std::fill(slice, slice + 2 * kSlice, 0.0f);
        for (auto& v : playing) {
            const int64_t a = std::max(from, v->first()), b = std::min(to, v->last());
            if (a < b) v->mixInto(a, b, slice + 2 * (a - from));
        }
        std::erase_if(playing, [to](const std::unique_ptr<Voice>& v) { return v->last() <= to; });
        const int64_t values = 2 * (to - from);
        int16_t* out = samples.data() + 2 * from;
        int64_t i = 0;
        for (; i + 4 <= values; i += 4) {
            const auto q = toPcm(load(slice + i));
            std::memcpy(out + i, &q, sizeof q);
        }
        for (; i < values; ++i) out[i] = toPcm(splat(slice[i]))[0];
    }
}

}  // namespace

bool synthesizeClip(const std::string& text, int rate, Clip& out, std::string& error) {
    if (rate < 8000 || rate > 192000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    std::vector<int16_t> samples;
    try {
        render(text, rate, samples);
    } catch (const SoundError& e) {
        error = e.what();
        return false;
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
    out.samples = std::move(samples);
    out.rate = rate;
    return true;
}

}  // namespace eng
