#pragma once
// A sound description (content/Sounds/*.json, see docs/sounds.md) read into parts: each part
// is one tone (waveform, envelope, filter, ...) and the notes it plays, laid out in seconds
// ("voices") or on a beat grid ("tracks"). The renderer in Synth.cpp turns it into PCM.
#include <string>
#include <vector>

namespace eng::synth {

// Every note fades in and out over at least this long, so no note can start or end with a
// step in the waveform, whatever the description says.
constexpr double kMinEdgeSeconds = 0.002;
// Longer than any sound the game needs; guards against a typo asking for an hour of music.
constexpr double kMaxSeconds = 120.0;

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

struct Description {
    double gain = 1.0;
    double seconds = 0.0;  // the length of the sound: whole bars when bars are given
    std::vector<Part> parts;
};

// Reads and checks a description. On a mistake returns false with error saying where
// ("track 2 (\"bass\"): lasts 31 beats, the piece has 32 (8 bars)").
bool parseDescription(const std::string& text, Description& out, std::string& error);

}  // namespace eng::synth
