#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/base/Global.h"

namespace greenhold {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// The calendar that the engine is given.
struct WallClock {
    std::function<DateTime()> UtcNow;
    std::chrono::seconds LocalOffset{};
};

// The frame's clocks, in seconds. Owned and advanced by the engine.
class Time {
public:
    static constexpr float FixedStep = 0.02f;

    // Scaled; inside a fixed step it is the step.
    static float Delta() { return Get()._inFixedStep ? FixedStep : Get()._delta; }
    static float UnscaledDelta() { return Get()._unscaledDelta; }
    // Scaled, but not cut short after a stall as `Delta` is: for clocks that count the seconds that really passed.
    static float WholeDelta() { return Get()._wholeDelta; }
    // Scaled time since the run began.
    static float Now() { return static_cast<float>(PreciseNow()); }
    static float UnscaledNow() { return static_cast<float>(PreciseUnscaledNow()); }
    static double PreciseNow() { return Get()._inFixedStep ? Get()._fixedNow : Get()._now; }
    static double PreciseUnscaledNow() { return Get()._unscaledNow; }
    static std::int64_t FrameCount() { return Get()._frameCount; }
    static float Scale() { return Get()._scale; }
    static void SetScale(float scale) { Get()._scale = scale > 0 ? scale : 0; }

    static DateTime UtcNow() { return Get()._wallClock.UtcNow(); }
    static DateTime LocalNow() { return UtcNow() + Get()._wallClock.LocalOffset; }

private:
    friend class Engine;

    static Time& Get() { return Global<Time>(); }

    WallClock _wallClock;
    double _now = 0;
    double _fixedNow = 0;
    double _unscaledNow = 0;
    std::int64_t _frameCount = 0;
    float _delta = 0;
    float _wholeDelta = 0;
    float _unscaledDelta = 0;
    float _scale = 1;
    bool _inFixedStep = false;
};

} // namespace greenhold
