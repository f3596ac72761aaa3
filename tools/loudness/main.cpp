// Reads a recording of the game and prints how loud it is, as one line of JSON: the loudness over the whole recording
// and at its loudest moment, in LUFS, and its peak in dB of full scale. It reads the WAV files that a sound driver
// writes: 16-bit or float samples, one or two channels.
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Loudness.h"
#include "engine/base/Error.h"

using namespace greenhold;

namespace {

struct Recording {
    std::vector<float> Samples;
    int Channels = 0;
    int Rate = 0;
};

template <class T>
T Read(const std::string& bytes, std::size_t at) {
    if (at + sizeof(T) > bytes.size()) throw Error("the file ends inside its header");
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

Recording ReadWave(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error("cannot read {}", path);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw Error("{} is no WAV file", path);

    Recording recording;
    int format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        auto size = static_cast<std::size_t>(Read<std::uint32_t>(bytes, at + 4));
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            format = Read<std::uint16_t>(bytes, body);
            recording.Channels = Read<std::uint16_t>(bytes, body + 2);
            recording.Rate = static_cast<int>(Read<std::uint32_t>(bytes, body + 4));
            bits = Read<std::uint16_t>(bytes, body + 14);
            // An extensible format names its samples' kind in the first two bytes of its subformat.
            if (format == 0xFFFE) format = Read<std::uint16_t>(bytes, body + 24);
        } else if (id == "data") {
            // A recording that was not closed has no size yet: it runs to the end of the file.
            if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;
            const bool isFloat = format == 3 && bits == 32;
            if (!isFloat && !(format == 1 && bits == 16)) throw Error("{}: only 16-bit or float samples", path);
            const std::size_t width = isFloat ? 4 : 2;
            recording.Samples.reserve(size / width);
            for (std::size_t i = body; i + width <= body + size; i += width)
                recording.Samples.push_back(isFloat ? Read<float>(bytes, i)
                                                    : static_cast<float>(Read<std::int16_t>(bytes, i)) / 32768.f);
            return recording;
        }
        at = body + size + (size & 1);
    }
    throw Error("{} holds no samples", path);
}

std::string Figure(double value) {
    return std::isfinite(value) ? fmt::format("{:.1f}", value) : "null";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fmt::print(stderr, "usage: loudness RECORDING.wav\n");
        return 2;
    }
    try {
        const Recording recording = ReadWave(argv[1]);
        const LoudnessFigures figures = MeasureLoudness(recording.Samples, recording.Channels, recording.Rate);
        fmt::print(
            "{{\"seconds\": {:.1f}, \"integrated_lufs\": {}, \"momentary_max_lufs\": {}, "
            "\"short_term_max_lufs\": {}, \"peak_dbfs\": {}}}\n",
            figures.Seconds, Figure(figures.Integrated), Figure(figures.MomentaryMax), Figure(figures.ShortTermMax),
            Figure(figures.PeakDbfs));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "loudness: {}\n", error.what());
        return 1;
    }
}
