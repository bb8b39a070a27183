// Renders sound descriptions to 16-bit stereo PCM.
#include "platform/audio/Audio.h"
#include "platform/audio/SoundDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace eng {

namespace {

using namespace synth;

constexpr double kPi = 3.14159265358979323846;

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

inline F4 splat(float v) {
    return F4{v, v, v, v};
}
inline F4 select(I4 mask, F4 a, F4 b) {
    return mask ? a : b;
}
inline F4 absF4(F4 x) {
    return select(x < 0.0f, -x, x);
}
inline F4 fracF4(F4 p) {
    return p - __builtin_convertvector(__builtin_convertvector(p, I4), F4);
}
inline F4 load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(float* p, F4 v) {
    std::memcpy(p, &v, sizeof v);
}

// sin(2 pi p) for p in [0, 1), by polynomial: good to about 4e-6, and unlike a table it
// needs no lookups.
inline F4 sinCycle(F4 p) {
    F4 x = p - 0.5f;  // sin(2 pi p) = -sin(2 pi x)
    F4 half = select(x < 0.0f, splat(-0.5f), splat(0.5f));
    x = select(absF4(x) > 0.25f, half - x, x);  // fold to [-0.25, 0.25]
    F4 y = x * 6.28318531f;
    F4 y2 = y * y;
    F4 s = y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880)))));
    return -s;
}

// Band-limiting correction at a jump of the wave (t is the phase past the jump); keeps high
// notes from turning into a buzz of aliases.
inline F4 blep(F4 t, float dt, float invDt) {
    F4 a = t * invDt;           // just after the jump
    F4 b = (t - 1.0f) * invDt;  // just before the next one
    F4 after = a + a - a * a - 1.0f;
    F4 before = b * b + b + b + 1.0f;
    return select(t < dt, after, select(t > 1.0f - dt, before, splat(0.0f)));
}

// One oscillator of a note, carried from slice to slice.
struct Oscillator {
    double inc;         // phase step, cycles per sample, at the middle of the next block
    double blockSlide;  // inc is multiplied by this every block
    double vibDepth;    // octaves
    double vibInc;      // vibrato cycles per block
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
            dt *= std::exp2(o.vibDepth * std::sin(2.0 * kPi * o.vibPhase));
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
#ifdef __clang__
                store(out + 2 * i, load(out + 2 * i) + __builtin_shufflevector(left, right, 0, 4, 1, 5));
                store(out + 2 * i + 4, load(out + 2 * i + 4) + __builtin_shufflevector(left, right, 2, 6, 3, 7));
#else
                store(out + 2 * i, load(out + 2 * i) + __builtin_shuffle(left, right, I4{0, 4, 1, 5}));
                store(out + 2 * i + 4, load(out + 2 * i + 4) + __builtin_shuffle(left, right, I4{2, 6, 3, 7}));
#endif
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
                case Wave::Square:
                    oscillateWave<Wave::Square>(o, vib, blocks, buf_);
                    break;
                case Wave::Triangle:
                    oscillateWave<Wave::Triangle>(o, vib, blocks, buf_);
                    break;
                case Wave::Sine:
                    oscillateWave<Wave::Sine>(o, vib, blocks, buf_);
                    break;
                case Wave::Saw:
                    oscillateWave<Wave::Saw>(o, vib, blocks, buf_);
                    break;
                case Wave::Noise:
                    oscillateWave<Wave::Noise>(o, vib, blocks, buf_);
                    break;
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
    int64_t bufStart_ = 0, bufCount_ = 0;  // buf_ holds the note's samples bufStart_..+bufCount_
};

void render(const Description& desc, int rate, std::vector<int16_t>& samples) {
    auto frameOf = [rate](double seconds) { return static_cast<int64_t>(std::llround(seconds * rate)); };
    const int64_t frames = frameOf(desc.seconds);

    struct Start {
        int64_t first, last;
        const Tone* tone;
        const Note* note;
    };
    std::vector<Start> starts;
    for (const Part& p : desc.parts) {
        for (const Note& n : p.notes) {
            int64_t first = frameOf(n.start), last = std::min(frameOf(n.end), frames);
            if (last > first) starts.push_back({first, last, &p.tone, &n});
        }
    }
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.first < b.first; });

    const float scale = static_cast<float>(desc.gain * 32767.0);
    auto toPcm = [scale](F4 v) {
        typedef int16_t S4 __attribute__((vector_size(8)));
        v *= scale;
        v = select(v > 32767.0f, splat(32767.0f), select(v < -32768.0f, splat(-32768.0f), v));
        return __builtin_convertvector(__builtin_convertvector(v + select(v < 0.0f, splat(-0.5f), splat(0.5f)), I4),
                                       S4);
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

// Raise this with any change to what a description renders to: the clip cache keeps the
// samples of older builds and trusts this number to tell them apart.
uint32_t synthesizerVersion() {
    return 1;
}

bool synthesizeClip(const std::string& text, int rate, Clip& out, std::string& error) {
    if (rate < 8000 || rate > 192000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    Description desc;
    if (!parseDescription(text, desc, error)) return false;
    render(desc, rate, out.samples);
    out.rate = rate;
    return true;
}

}  // namespace eng
