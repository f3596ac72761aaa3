#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Math.h"

// Randomness that is a function of its arguments. Scenery uses it and not the game's generator, so that the land looks
// the same in every run and drawing it changes no rule.
namespace greenhold {

class Texture;

// Evenly spread over 0..1, 1 excluded.
float Hash(std::uint32_t seed, int x, int y = 0);
// Rolls smoothly between 0 and 1, about once a unit; repeats after `period` units.
float SmoothNoise(std::uint32_t seed, Vec2 point, int period = 1 << 16);

// Tiles. Red rolls gently, green is cloudy, and blue is the distance from a net of cracks.
std::shared_ptr<Texture> MakeNoiseTexture();

} // namespace greenhold
