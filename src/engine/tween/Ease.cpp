/*
 * Turns an ease and a progress from 0 to 1 into eased progress, deriving the Out and InOut shapes
 * from their family's In formula, and reads and writes an `Easing` as a named ease or a curve.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace greenhold {
namespace {

// Four parabolas that meet at a height of 1. `Steepness` is `Span` squared, so the first, which
// starts at 0, is at 1 when t = 1 / 2.75, where the second takes over and dips to 0.75.
float BounceOut(float t) {
    constexpr float Steepness = 7.5625f;
    constexpr float Span = 2.75f;
    const auto hop = [t](float middle, float lowest) {
        const float x = t - middle / Span;
        return Steepness * x * x + lowest;
    };
    if (t < 1 / Span) return hop(0, 0);
    if (t < 2 / Span) return hop(1.5f, 0.75f);
    if (t < 2.5f / Span) return hop(2.25f, 0.9375f);
    return hop(2.625f, 0.984375f);
}

// The other two eases of a family are mirror images of its "in" one.
float EaseIn(Ease family, float t, float overshoot) {
    switch (family) {
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * 2 * Pi / 3);
        case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::InBounce: return 1 - BounceOut(1 - t);
        default: return t;
    }
}

} // namespace

float Eased(Ease ease, float t, float overshoot) {
    t = Clamp01(t);
    // Some formulas miss the ends: `InExpo` would give 2^-10 at 0.
    if (ease == Ease::Linear || t == 0 || t == 1) return t;

    // Relies on the enum listing each family as In, Out, InOut, right after `Linear`. `OutQuad` is
    // 5: (5 - 1) % 3 is variant 1, and 5 - 1 is `InQuad`.
    const int variant = (static_cast<int>(ease) - static_cast<int>(Ease::InSine)) % 3;
    const auto family = static_cast<Ease>(static_cast<int>(ease) - variant);
    if (variant == 0) return EaseIn(family, t, overshoot);
    if (variant == 1) return 1 - EaseIn(family, 1 - t, overshoot);
    // Each half covers half the way, so it must swing wider to overshoot as far.
    overshoot *= 1.525f;
    return t < 0.5f ? EaseIn(family, 2 * t, overshoot) / 2 : 1 - EaseIn(family, 2 - 2 * t, overshoot) / 2;
}

void Easing::Read(const Value& value, Reader&) {
    *this = value.IsText() ? Easing(FromValue<Ease>(value)) : Easing(FromValue<Curve>(value));
}

Value Easing::Write(Writer&) const {
    return _curve ? ToValue(*_curve) : ToValue(_ease);
}

} // namespace greenhold
