/*
 * Computes noise from hashes of whole-numbered lattice cells and keeps no state. `SmoothNoise`
 * blends the hashes at a cell's four corners, and `CrackDistance` measures to one hashed point in
 * each nearby cell; both wrap the cell by a period, which makes their patterns tile.
 * `MakeNoiseTexture` samples them for each pixel and packs the results into the colour channels.
 */
#include "engine/render/Noise.h"

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace greenhold {
namespace {

// `%` keeps the sign of its left side, hence the second round: for -1 and a period of 7 it gives
// -1, then 6. The period must be above 0.
int Wrap(int value, int period) {
    return (value % period + period) % period;
}

// How much nearer the nearest of some scattered points is than the next: 0 on the borders between their cells.
float CrackDistance(Vec2 point, int period) {
    const glm::ivec2 home = glm::floor(point);
    float nearest = 9;
    float next = 9;
    for (int y = home.y - 1; y <= home.y + 1; ++y) {
        for (int x = home.x - 1; x <= home.x + 1; ++x) {
            // The hash takes the wrapped cell but the distance takes the unwrapped one, so a
            // neighbour past the edge stands in its right place with the offset of the cell at the
            // far side.
            const glm::ivec2 cell(Wrap(x, period), Wrap(y, period));
            const float distance =
                glm::distance(point, Vec2(x, y) + Vec2(Hash(5, cell.x, cell.y), Hash(6, cell.x, cell.y)));
            // `next` must be updated first, while `nearest` still holds the old value. With 0.5
            // and 0.8 so far, a distance of 0.3 moves 0.5 into `next` and then becomes `nearest`.
            next = std::min(next, std::max(nearest, distance));
            nearest = std::min(nearest, distance);
        }
    }
    return next - nearest;
}

} // namespace

float Hash(std::uint32_t seed, int x, int y) {
    std::uint32_t bits =
        seed * 0x9E3779B9u + static_cast<std::uint32_t>(x) * 0x85EBCA6Bu + static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    bits = (bits ^ bits >> 16) * 0x7FEB352Du;
    bits = (bits ^ bits >> 15) * 0x846CA68Bu;
    // Keeps the top 24 bits, which a float holds exactly; with more bits, rounding could give 1.
    return static_cast<float>((bits ^ bits >> 16) >> 8) / (1 << 24);
}

float SmoothNoise(std::uint32_t seed, Vec2 point, int period) {
    const glm::ivec2 cell = glm::floor(point);
    // The blend is flat at both ends, so no crease shows along the lattice: 0.25 becomes about
    // 0.16, and 0.5 stays.
    const Vec2 blend = glm::smoothstep(Vec2(0), Vec2(1), glm::fract(point));
    const auto corner = [&](int x, int y) { return Hash(seed, Wrap(cell.x + x, period), Wrap(cell.y + y, period)); };
    return glm::mix(glm::mix(corner(0, 0), corner(1, 0), blend.x), glm::mix(corner(0, 1), corner(1, 1), blend.x),
                    blend.y);
}

std::shared_ptr<Texture> MakeNoiseTexture() {
    constexpr int Size = 256;
    constexpr int CracksAcross = 11;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const Vec2 point = Vec2(x, y) / float{Size};
            // Each octave is shifted, or their lattices would line up and show.
            const auto octave = [&](int period) {
                // The period serves as the seed too. It must be whole for the texture's edges to
                // meet; the shift does not disturb that.
                return SmoothNoise(period, point * static_cast<float>(period) + Hash(period, 0), period);
            };
            // The shares add up to 1, which keeps the sum within 0..1.
            const float cloud = 0.5f * octave(7) + 0.33f * octave(12) + 0.17f * octave(25);
            const float crack = CrackDistance(point * float{CracksAcross}, CracksAcross);
            const PackedColour texel = Pack({octave(4), cloud, crack, 1});
            pixels.insert(pixels.end(), texel.begin(), texel.end());
        }
    }
    auto texture = std::make_shared<Texture>(Size, Size, Texture::Sampling::Field);
    texture->Write(0, 0, Size, Size, pixels);
    return texture;
}

} // namespace greenhold
