#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Describe.h"

namespace greenhold {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
DESCRIBE_ENUM(Wave, Sine, Triangle, Square, Saw, Noise)

enum class ToneFilter { None, Low, High, Band };
DESCRIBE_ENUM(ToneFilter, None, Low, High, Band)

// One oscillator behind one filter and one envelope: what every sound is built of. Times are in seconds.
struct Tone {
    greenhold::Wave Wave = Wave::Sine;
    float Pitch = 0; // Hz; in an instrument 0 stands for the note's pitch times Ratio
    float Ratio = 1;
    float Slide = 1;     // the factor that the pitch has reached after SlideTime
    float SlideTime = 0; // 0 is the whole length
    Vec2 Vibrato{0};     // rate, semitones
    Vec2 Fm{0};          // the modulator's pitch as a factor of the tone's, and its depth, which fades with the tone

    float Length = 0; // in an instrument 0 stands for the note's length
    float Attack = 0.003f;
    float Fade = 3;    // 0 holds the level to the end, 1 falls evenly, more is a pluck
    float Release = 0; // rings on after Length
    Vec2 Tremolo{0};   // rate, depth 0..1
    float Volume = 1;

    ToneFilter Filter = ToneFilter::None;
    float Cutoff = 1000;
    float Sweep = 1; // the factor that the cutoff has reached at the end
    float Resonance = 0.7f;

    float At = 0;
    int Repeat = 1;
    float Every = 0.1f;
    float Spread = 1; // each pause between repeats is this much longer than the last
    float Damp = 1;   // and each repeat this much softer

    float Duration() const { return Length + Release; }
    void Validate() const;
    bool operator==(const Tone&) const = default;

    DESCRIBE(Tone, (), Wave, Pitch, Ratio, Slide, SlideTime, Vibrato, Fm, Length, Attack, Fade, Release, Tremolo,
             Volume, Filter, Cutoff, Sweep, Resonance, At, Repeat, Every, Spread, Damp);
};

// A sound laid out in time. It refers to nothing else, so that it can be synthesized on another thread.
struct Score {
    struct Strike {
        size_t Tone = 0;
        float Time = 0;
        float Volume = 1;
    };

    // Adds the tone with all its repeats. Equal tones are kept once, and so synthesized once.
    void Add(const Tone& tone, float time, float volume);
    float Length() const;

    std::vector<Tone> Tones;
    std::vector<Strike> Strikes;
    float Reverb = 0;
    float Loudness = 1;
    // When set, the sound is exactly this long, and what rings past the end is heard at the start.
    float LoopLength = 0;
};

inline constexpr int SampleRate = 32000;

// Mono samples. Sounds of equal Loudness come out about equally loud, and none reaches full scale.
std::vector<int16_t> Synthesize(const Score& score);

} // namespace greenhold
