#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/base/Error.h"
#include "engine/base/Math.h"

namespace greenhold {

// A seeded stream of numbers. Whatever is only drawn or heard keeps one of its own, so that the game's numbers are
// the same with and without a display.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0) : _state(seed) {}

    std::uint64_t Next();
    // Both ends included.
    float Value() { return static_cast<float>(Next() >> 40) / 16777215.f; }
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // `max` is excluded; an empty range gives `min`.
    int Range(int min, int max);
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    std::uint64_t _state;
};

// The game's one generator.
namespace Random {

RandomStream& Stream();
inline void Seed(std::uint64_t seed) {
    Stream() = RandomStream(seed);
}
inline float Value() {
    return Stream().Value();
}
inline float Range(float min, float max) {
    return Stream().Range(min, max);
}
inline int Range(int min, int max) {
    return Stream().Range(min, max);
}
inline Vec2 InsideUnitCircle() {
    return Stream().InsideUnitCircle();
}
inline Vec3 InsideUnitSphere() {
    return Stream().InsideUnitSphere();
}
inline Vec3 OnUnitSphere() {
    return Stream().OnUnitSphere();
}

template <class List>
decltype(auto) Pick(List& list) {
    if (std::empty(list)) throw Error("Cannot pick from an empty list");
    return *std::next(std::begin(list), Range(0, static_cast<int>(std::size(list))));
}

template <class List>
void Shuffle(List& list) {
    for (int i = static_cast<int>(std::size(list)) - 1; i > 0; --i) std::swap(list[i], list[Range(0, i + 1)]);
}

} // namespace Random
} // namespace greenhold
