#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/base/Error.h"

namespace greenhold {
namespace {

constexpr double Silent = -std::numeric_limits<double>::infinity();
constexpr double AbsoluteGate = -70;
constexpr double RelativeGate = -10;
constexpr double Offset = -0.691;
// Blocks are summed from steps of 0.1 s: four to a moment, thirty to a short term.
constexpr int StepsPerMoment = 4;
constexpr int StepsPerShortTerm = 30;

// One second-order section, in the direct form.
struct Biquad {
    double B0, B1, B2, A1, A2;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;

    double operator()(double x) {
        const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1, X1 = x, Y2 = Y1, Y1 = y;
        return y;
    }
};

// The ear's weighting: a shelf that lifts the highs by 4 dB, then a cut of the lowest rumble. The sections are
// worked out for the recording's own rate.
std::pair<Biquad, Biquad> Weighting(int rate) {
    const double pi = std::numbers::pi;
    double k = std::tan(pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    const Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                       2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1 + k / q2 + k * k;
    const Biquad cut{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q2 + k * k) / a0};
    return {shelf, cut};
}

double Lufs(double meanSquare) {
    return meanSquare > 0 ? Offset + 10 * std::log10(meanSquare) : Silent;
}

} // namespace

LoudnessFigures MeasureLoudness(std::span<const float> samples, int channels, int sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) throw Error("one or two channels at a rate above 0");
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const auto step = static_cast<std::size_t>(sampleRate / 10);

    // The weighted energy of each step of 0.1 s, summed over the channels.
    std::vector<double> steps;
    double peak = 0;
    for (int channel = 0; channel < channels; ++channel) {
        auto [shelf, cut] = Weighting(sampleRate);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const double x = samples[frame * channels + channel];
            peak = std::max(peak, std::abs(x));
            const double y = cut(shelf(x));
            const std::size_t index = frame / step;
            if (index >= steps.size()) steps.resize(index + 1);
            steps[index] += y * y;
        }
    }
    // A last step that is not whole is left out.
    if (frames % step != 0 && !steps.empty()) steps.pop_back();

    const auto windows = [&](int length) {
        std::vector<double> means;
        for (std::size_t end = length; end <= steps.size(); ++end) {
            double sum = 0;
            for (std::size_t i = end - length; i < end; ++i) sum += steps[i];
            means.push_back(sum / static_cast<double>(length * step));
        }
        return means;
    };
    const std::vector<double> moments = windows(StepsPerMoment);
    const std::vector<double> shortTerms = windows(StepsPerShortTerm);

    LoudnessFigures figures;
    figures.Seconds = static_cast<double>(frames) / sampleRate;
    figures.PeakDbfs = peak > 0 ? 20 * std::log10(peak) : Silent;
    figures.MomentaryMax = moments.empty() ? Silent : Lufs(*std::ranges::max_element(moments));
    figures.ShortTermMax = shortTerms.empty() ? Silent : Lufs(*std::ranges::max_element(shortTerms));

    const auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (const double moment : moments)
            if (Lufs(moment) > gate) sum += moment, ++count;
        return count ? sum / count : 0.0;
    };
    const double ungated = Lufs(gatedMean(AbsoluteGate));
    figures.Integrated = ungated == Silent ? Silent : Lufs(gatedMean(std::max(AbsoluteGate, ungated + RelativeGate)));
    return figures;
}

} // namespace greenhold
