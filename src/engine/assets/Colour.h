#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Describe.h"

namespace greenhold {

// Red, green, blue and opacity in 0..1, as shown on screen. In content: a name from "settings/palette", "#RRGGBB",
// "#RRGGBBAA", `[r, g, b]` or `[r, g, b, a]`. A name may be shaded and faded: `wood*0.8`, `ink/0.5`, `wood*1.2/0.5`.
struct Colour {
    float R = 1;
    float G = 1;
    float B = 1;
    float A = 1;

    static constexpr Colour White() { return {1, 1, 1, 1}; }
    static constexpr Colour Black() { return {0, 0, 0, 1}; }
    static constexpr Colour Clear() { return {0, 0, 0, 0}; }
    static Colour From(Vec4 v) { return {v.r, v.g, v.b, v.a}; }
    // Any of the text forms. Throws `DataError`.
    static Colour Parse(std::string_view text);

    Vec4 ToVec4() const { return {R, G, B, A}; }
    Vec3 ToVec3() const { return {R, G, B}; }
    constexpr Colour WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    constexpr Colour Shaded(float factor) const { return {R * factor, G * factor, B * factor, A}; }

    constexpr Colour operator+(Colour o) const { return {R + o.R, G + o.G, B + o.B, A + o.A}; }
    constexpr Colour operator-(Colour o) const { return {R - o.R, G - o.G, B - o.B, A - o.A}; }
    constexpr Colour operator*(Colour o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
    constexpr Colour operator*(float f) const { return {R * f, G * f, B * f, A * f}; }
    bool operator==(const Colour&) const = default;

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;
};

// Colours along 0..1. In content: one colour, or `[[0, reward], [1, rust/0]]`.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::initializer_list<std::pair<float, Colour>> stops) : _stops(stops) {}

    // A gradient without stops is white.
    Colour Evaluate(float position) const;

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;

private:
    std::vector<std::pair<float, Colour>> _stops;
};

} // namespace greenhold
