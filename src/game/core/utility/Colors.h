#pragma once

#include <string_view>

#include "engine/assets/Colour.h"

// The few colours that code, rather than content, applies.
namespace greenhold {

// For colour markup in texts.
namespace ColorHex {
inline constexpr std::string_view Green = "#2BE92D";
inline constexpr std::string_view SkillGreen = "#17CB19";
inline constexpr std::string_view Red = "#F15A5A";
} // namespace ColorHex

namespace Colors {
inline constexpr Colour BossShieldBlue{42 / 255.f, 107 / 255.f, 237 / 255.f, 1};
inline constexpr Colour BossRed{237 / 255.f, 63 / 255.f, 42 / 255.f, 1};
} // namespace Colors

// Not clamped.
constexpr Colour AddAlpha(Colour colour, float alpha) {
    return colour.WithAlpha(colour.A + alpha);
}

} // namespace greenhold
