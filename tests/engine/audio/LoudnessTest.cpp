#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Loudness.h"

namespace greenhold {
namespace {

constexpr int Rate = 48000;

// A tone of 997 Hz on both channels, `amplitude` of full scale, for that many seconds; then as long a silence.
std::vector<float> Tone(float amplitude, double seconds, double silence = 0) {
    std::vector<float> samples;
    const auto frames = static_cast<std::size_t>(seconds * Rate);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto x =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 997 * static_cast<double>(i) / Rate));
        samples.insert(samples.end(), {x, x});
    }
    samples.resize(samples.size() + static_cast<std::size_t>(silence * Rate) * 2);
    return samples;
}

// The meter's own reference: a full-scale tone of 1 kHz on one channel reads -3 LUFS, so on two it reads 0.
TEST(Loudness, AToneReadsAsTheStandardMeterReadsIt) {
    for (const auto& [amplitude, lufs] : {std::pair{1.f, 0.0}, {0.1f, -20.0}, {0.01f, -40.0}}) {
        const LoudnessFigures figures = MeasureLoudness(Tone(amplitude, 5), 2, Rate);
        EXPECT_NEAR(figures.Integrated, lufs, 0.1) << amplitude;
        EXPECT_NEAR(figures.MomentaryMax, lufs, 0.1) << amplitude;
        EXPECT_NEAR(figures.PeakDbfs, 20 * std::log10(amplitude), 0.01) << amplitude;
    }
}

TEST(Loudness, SilencesAndFarQuieterStretchesDoNotLowerTheWhole) {
    std::vector<float> samples = Tone(0.1f, 4, 6);
    const std::vector<float> whisper = Tone(0.001f, 4);
    samples.insert(samples.end(), whisper.begin(), whisper.end());
    const LoudnessFigures figures = MeasureLoudness(samples, 2, Rate);
    // Only the moments that straddle the tone's ends are heard below it.
    EXPECT_NEAR(figures.Integrated, -20, 0.3);
    EXPECT_NEAR(figures.Seconds, 14, 0.01);
}

TEST(Loudness, ShortLoudSoundsShowInTheMomentButHardlyInTheWhole) {
    std::vector<float> samples = Tone(0.05f, 10);
    // A blast of 0.4 s, 12 dB over the rest.
    for (std::size_t i = 4 * Rate * 2; i < static_cast<std::size_t>(4.4 * Rate) * 2; ++i) samples[i] *= 4;
    const LoudnessFigures figures = MeasureLoudness(samples, 2, Rate);
    EXPECT_NEAR(figures.MomentaryMax, -14, 0.3);
    // Sixteen times the energy for a twenty-fifth of the time lifts the whole by 2 dB.
    EXPECT_NEAR(figures.Integrated, -24, 0.3);
}

TEST(Loudness, SilenceHasNoLoudness) {
    const LoudnessFigures figures = MeasureLoudness(std::vector<float>(Rate * 2, 0.f), 1, Rate);
    EXPECT_TRUE(std::isinf(figures.Integrated));
    EXPECT_TRUE(std::isinf(figures.PeakDbfs));
}

} // namespace
} // namespace greenhold
