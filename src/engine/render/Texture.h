#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Census.h"

namespace greenhold {

// A picture that can be drawn: either pixels held here, or a target that a camera draws into.
// Shared by those who show it. Making one needs no graphics device: the device copies it when it is first drawn, and
// again whenever the version has moved on.
class Texture {
public:
    // Sampled between texels in every case. `Mipmapped` suits pictures that are shown much smaller than they are. A
    // `Field` holds numbers for a shader: it tiles, and is blended finely enough for contours to stay smooth.
    enum class Sampling { Clamped, Mipmapped, Field };

    // Transparent until written.
    Texture(int width, int height, Sampling sampling = Sampling::Clamped);
    // A mipmapped target is a picture, drawn with smooth edges; any other is a map that a shader reads texel by texel.
    static std::shared_ptr<Texture> MakeTarget(int width, int height, Sampling sampling = Sampling::Mipmapped);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Sampling SamplingMode() const { return _sampling; }
    bool IsTarget() const { return _pixels.empty(); }

    // Four bytes a pixel (red, green, blue, straight alpha), top row first; texture coordinate (0, 0) is the top left.
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    // Replaces a rectangle, whose corner is counted from the top left.
    void Write(int x, int y, int width, int height, std::span<const std::uint8_t> pixels);
    int Version() const { return _version; }
    // The first of the rows written after that version, and how many there are from it to the last of them.
    std::pair<int, int> RowsChangedSince(int version) const;

private:
    int _width;
    int _height;
    Sampling _sampling;
    std::vector<std::uint8_t> _pixels;
    std::vector<int> _rowVersions;
    int _version = 0;
    Counted _counted;
};

} // namespace greenhold
