#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"

namespace greenhold {
namespace {

using Samples = std::vector<float>;

constexpr float Turn = 2 * Pi;
constexpr float SampleTime = 1.f / SampleRate;
constexpr float ReverbTail = 0.7f;
constexpr float ShortestRelease = 0.004f;
// The level of a sound of loudness 1, as the root mean square of its loudest tenth of a second: about -5 dB of full
// scale, which puts the game's effects a few LU over its music (docs/budgets.md).
constexpr float FullLoudness = 0.55f;
// No sound's peak goes higher, so that a few of them at once stay under full scale. Above the knee its peaks are
// rounded off softly rather than the whole sound turned down, by at most half.
constexpr float HighestPeak = 0.55f;
constexpr float Knee = 0.3f;
constexpr float MostRounding = 2;

size_t SampleCount(float seconds) {
    return static_cast<size_t>(RoundToInt(std::max(seconds, 0.f) * SampleRate));
}

class Oscillator {
public:
    float Next(Wave wave, float step, float offset) {
        _phase = glm::fract(_phase + step);
        const float phase = glm::fract(_phase + offset);
        switch (wave) {
            case Wave::Sine: return std::sin(Turn * phase);
            case Wave::Triangle: return 4 * std::abs(glm::fract(phase + 0.75f) - 0.5f) - 1;
            case Wave::Square: return Saw(phase, step) - Saw(glm::fract(phase + 0.5f), step);
            case Wave::Saw: return Saw(phase, step);
            case Wave::Noise: return Noise();
        }
        return 0;
    }

private:
    // The jump is rounded over one sample on either side; a sharp one would alias into a whistle.
    static float Saw(float phase, float step) {
        const float after = std::max(1 - phase / step, 0.f);
        const float before = std::max(1 - (1 - phase) / step, 0.f);
        return 2 * phase - 1 + after * after - before * before;
    }

    // Not the game's generator: hearing a sound must not change the game.
    float Noise() {
        _noise = _noise * 1664525u + 1013904223u;
        return static_cast<float>(_noise >> 8) / (1 << 23) - 1;
    }

    float _phase = 0;
    uint32_t _noise = 1;
};

// Two poles, in the trapezoidal form that stays stable while its cutoff moves.
class StateVariableFilter {
public:
    float Next(ToneFilter kind, float input, float cutoff, float resonance) {
        const float gain = std::tan(Turn / 2 * std::min(cutoff * SampleTime, 0.45f));
        const float damping = 1 / std::max(resonance, 0.1f);
        const float band = (_band + gain * (input - _low)) / (1 + gain * (gain + damping));
        const float low = _low + gain * band;
        _band = 2 * band - _band;
        _low = 2 * low - _low;
        if (kind == ToneFilter::Low) return low;
        return kind == ToneFilter::Band ? band * std::sqrt(damping) : input - damping * band - low;
    }

private:
    float _band = 0;
    float _low = 0;
};

float Envelope(const Tone& tone, float time) {
    const float left = tone.Duration() - time;
    const float rise = std::min(time / std::max(tone.Attack, SampleTime), 1.f);
    const float fall = std::pow(std::min(left / std::max(tone.Duration() - tone.Attack, SampleTime), 1.f), tone.Fade);
    return rise * fall * std::min(left / std::max(tone.Release, ShortestRelease), 1.f);
}

Samples Render(const Tone& tone) {
    Samples samples(SampleCount(tone.Duration()));
    const float slideTime = tone.SlideTime > 0 ? tone.SlideTime : tone.Duration();
    Oscillator carrier;
    Oscillator modulator;
    StateVariableFilter filter;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float time = static_cast<float>(i) * SampleTime;
        const float level = Envelope(tone, time);
        const float bend = std::exp2(std::sin(Turn * tone.Vibrato.x * time) * tone.Vibrato.y / 12);
        const float step = tone.Pitch * std::pow(tone.Slide, std::min(time / slideTime, 1.f)) * bend * SampleTime;
        const float offset = modulator.Next(Wave::Sine, step * tone.Fm.x, 0) * tone.Fm.y * level / Turn;
        float sample = carrier.Next(tone.Wave, step, offset);
        if (tone.Filter != ToneFilter::None) {
            const float cutoff = tone.Cutoff * std::pow(tone.Sweep, time / tone.Duration());
            sample = filter.Next(tone.Filter, sample, cutoff, tone.Resonance);
        }
        const float flutter = 1 - tone.Tremolo.y * (0.5f - 0.5f * std::cos(Turn * tone.Tremolo.x * time));
        samples[i] = sample * level * flutter * tone.Volume;
    }
    return samples;
}

// Dulled echoes of unrelated lengths, smeared by all-pass filters until no single one is heard.
void AddReverb(Samples& samples, float amount) {
    Samples wet(samples.size());
    for (const size_t delay : {809, 941, 1031, 1129, 1237, 1361}) {
        Samples line(delay);
        float dulled = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            float& echo = line[i % delay];
            wet[i] += echo;
            dulled += (echo - dulled) * 0.55f;
            echo = samples[i] + dulled * 0.78f;
        }
    }
    for (const size_t delay : {401, 251, 163}) {
        Samples line(delay);
        for (size_t i = 0; i < wet.size(); ++i) {
            float& echo = line[i % delay];
            const float fed = wet[i] + echo * 0.5f;
            wet[i] = echo - fed * 0.5f;
            echo = fed;
        }
    }
    const auto fadeLength = static_cast<float>(SampleCount(ReverbTail / 2));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] += wet[i] * amount * 0.3f * std::min(static_cast<float>(samples.size() - i) / fadeLength, 1.f);
    }
}

void WrapAround(Samples& samples, size_t length) {
    for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length);
}

// The ear judges a sound by its loudest tenth of a second.
float LevelOf(const Samples& samples) {
    const size_t window = SampleCount(0.1f);
    double energy = 0;
    double most = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        energy += samples[i] * samples[i];
        if (i >= window) energy -= samples[i - window] * samples[i - window];
        most = std::max(most, energy);
    }
    return static_cast<float>(std::sqrt(most / static_cast<double>(window)));
}

// Peaks above the knee bend towards the highest peak and never reach it.
float Rounded(float sample) {
    const float size = std::abs(sample);
    if (size <= Knee) return sample;
    const float room = HighestPeak - Knee;
    return std::copysign(Knee + room * std::tanh((size - Knee) / room), sample);
}

std::vector<int16_t> Master(const Samples& samples, float loudness) {
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    const float gain =
        peak > 0 ? std::min(loudness * FullLoudness / LevelOf(samples), MostRounding * HighestPeak / peak) : 0;
    std::vector<int16_t> mastered(samples.size());
    std::ranges::transform(samples, mastered.begin(), [gain](float sample) {
        return static_cast<int16_t>(RoundToInt(Rounded(sample * gain) * 32767));
    });
    return mastered;
}

float RingingTime(const Score& score) {
    float end = 0;
    for (const auto& strike : score.Strikes) end = std::max(end, strike.Time + score.Tones[strike.Tone].Duration());
    return score.Reverb > 0 ? end + ReverbTail : end;
}

} // namespace

void Tone::Validate() const {
    if (std::min({Ratio, Slide, Cutoff, Sweep}) <= 0) throw Error("ratio, slide, cutoff and sweep must be above 0");
    if (std::min({Pitch, Length, Fade, Release, At, Every}) < 0) throw Error("a pitch, time or fade is negative");
}

void Score::Add(const Tone& tone, float time, float volume) {
    const auto index = static_cast<size_t>(std::ranges::find(Tones, tone) - Tones.begin());
    if (index == Tones.size()) Tones.push_back(tone);
    time += tone.At;
    float pause = tone.Every;
    for (int i = 0; i < tone.Repeat; ++i) {
        Strikes.push_back({index, time, volume});
        time += pause;
        pause *= tone.Spread;
        volume *= tone.Damp;
    }
}

float Score::Length() const {
    return LoopLength > 0 ? LoopLength : RingingTime(*this);
}

std::vector<int16_t> Synthesize(const Score& score) {
    std::vector<Samples> tones;
    for (const Tone& tone : score.Tones) tones.push_back(Render(tone));

    Samples mix(SampleCount(RingingTime(score)));
    for (const auto& strike : score.Strikes) {
        const Samples& tone = tones[strike.Tone];
        const size_t start = SampleCount(strike.Time);
        for (size_t i = 0; i < tone.size() && start + i < mix.size(); ++i) mix[start + i] += tone[i] * strike.Volume;
    }
    if (score.Reverb > 0) AddReverb(mix, score.Reverb);
    if (const size_t loop = SampleCount(score.LoopLength)) WrapAround(mix, loop);
    return Master(mix, score.Loudness);
}

} // namespace greenhold
