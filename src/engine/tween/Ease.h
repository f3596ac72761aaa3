#pragma once

#include <optional>

#include "engine/base/Curve.h"

namespace greenhold {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on
DESCRIBE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
              InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
              InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce,
              InOutBounce)

// Makes a back ease pass its end by a tenth.
inline constexpr float DefaultOvershoot = 1.70158f;

// `t` is clamped to 0..1. Only the back eases use `overshoot`.
float Eased(Ease ease, float t, float overshoot = DefaultOvershoot);

// A standard ease or an authored curve. In content: `OutBack`, or anything that a `Curve` reads.
class Easing {
public:
    Easing(Ease ease = Ease::OutQuad, float overshoot = DefaultOvershoot) : _ease(ease), _overshoot(overshoot) {}
    Easing(Curve curve) : _curve(std::move(curve)) {}

    float Evaluate(float t) const { return _curve ? _curve->Evaluate(t) : Eased(_ease, t, _overshoot); }

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;

private:
    Ease _ease = Ease::Linear;
    float _overshoot = DefaultOvershoot;
    std::optional<Curve> _curve;
};

} // namespace greenhold
