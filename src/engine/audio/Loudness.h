#pragma once

#include <span>

namespace greenhold {

// How loud a recording is, as a phone's loudness meter reads it: in LUFS, with the ear's weighting of pitches, and
// its peak in dB of full scale. Figures of a silent recording are -inf.
struct LoudnessFigures {
    // Over the whole recording, leaving out its silences and what is far quieter than the rest.
    double Integrated = 0;
    // The loudest 0.4 s, where a single sound is heard, and the loudest 3 s.
    double MomentaryMax = 0;
    double ShortTermMax = 0;
    double PeakDbfs = 0;
    double Seconds = 0;
};

// Samples interleaved by channel; one or two channels, weighted alike.
LoudnessFigures MeasureLoudness(std::span<const float> samples, int channels, int sampleRate);

} // namespace greenhold
