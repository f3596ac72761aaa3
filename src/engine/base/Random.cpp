/*
 * Draws numbers and points from a 64-bit state that Next advances, so the same seed and the same
 * calls give the same results.
 */
#include "engine/base/Random.h"

#include "engine/base/Global.h"

namespace greenhold {

// SplitMix64.
std::uint64_t RandomStream::Next() {
    std::uint64_t bits = _state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

int RandomStream::Range(int min, int max) {
    // The widest int range needs 64 bits. With min 5 and max 2 the span is -3, and the result is
    // 5, 4 or 3.
    const std::int64_t span = std::int64_t{max} - min;
    if (span == 0) return min;
    const auto offset = static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(std::abs(span)));
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

Vec2 RandomStream::InsideUnitCircle() {
    const float angle = Range(0.f, 2 * Pi);
    // Without the square root, points would crowd towards the centre.
    return Vec2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vec3 RandomStream::InsideUnitSphere() {
    const Vec3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vec3 RandomStream::OnUnitSphere() {
    // Slices of equal height have equal area on a sphere, so an even y spreads points evenly.
    const float y = Range(-1.f, 1.f);
    const float angle = Range(0.f, 2 * Pi);
    const float radius = std::sqrt(1 - y * y);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

RandomStream& Random::Stream() {
    return Global<RandomStream>();
}

} // namespace greenhold
