#pragma once

#include <optional>

#include "engine/input/Input.h"

namespace greenhold {

enum class GestureState { Possible, Began, Executing, Ended };

// Gestures measure in a unit that is about an inch on a phone, whatever its pixels. This is its length on screen.
float PixelsPerGestureUnit();

// Watches the touches for one kind of gesture, from `SetEnabled(true)` on. Owned by whoever listens to it.
// Recognisers know nothing of each other: one drag may feed several.
class GestureRecognizer {
public:
    virtual ~GestureRecognizer() = default;

    // Switching off forgets a gesture under way without reporting its end.
    void SetEnabled(bool enabled);
    GestureState State() const { return _state; }
    // The middle of the gesture's fingers, in screen pixels.
    Vec2 Focus() const { return _focus; }

    // Raised on `Began`, in every frame of `Executing` and on `Ended`.
    Event<const GestureRecognizer&> StateUpdated;

protected:
    bool IsUnderWay() const { return _state == GestureState::Began || _state == GestureState::Executing; }
    void Report(GestureState state, Vec2 focus);

private:
    virtual void Recognize(const Input& input) = 0;
    virtual void Forget() = 0;

    GestureState _state = GestureState::Possible;
    Vec2 _focus{};
    std::optional<Scope> _listening;
};

// A gesture of one finger that landed on an empty screen. A second finger ends it.
class OneFingerRecognizer : public GestureRecognizer {
protected:
    struct Stroke {
        Vec2 Start{};
        Vec2 Position{};
        float Seconds = 0;
        // The farthest that the finger has been from its start, in gesture units.
        float Strayed = 0;
    };

private:
    virtual void OnHeld(const Stroke&) {}
    virtual void OnLifted(const Stroke&) {}

    void Recognize(const Input& input) final;
    void Forget() final { _stroke.reset(); }

    std::optional<Stroke> _stroke;
};

// Reports only `Ended`, when a finger lifts soon after and close to where it landed.
class TapRecognizer : public OneFingerRecognizer {
    void OnLifted(const Stroke& stroke) override;
};

class LongPressRecognizer : public OneFingerRecognizer {
public:
    explicit LongPressRecognizer(float minimumSeconds) : _minimumSeconds(minimumSeconds) {}

private:
    void OnHeld(const Stroke& stroke) override;

    float _minimumSeconds;
};

// Begins, at the point where the finger landed, once it has moved by the threshold (in gesture units).
class PanRecognizer : public OneFingerRecognizer {
public:
    explicit PanRecognizer(float threshold) : _threshold(threshold) {}

private:
    void OnHeld(const Stroke& stroke) override;

    float _threshold;
};

// Two fingers, or the mouse wheel over the world: each notch is eased into a pinch of several frames.
class PinchRecognizer : public GestureRecognizer {
public:
    // How far the fingers have spread since the previous report, in gesture units; negative when they close.
    float DistanceDelta() const { return _distanceDelta; }

private:
    void Recognize(const Input& input) override;
    void Forget() override;
    void FollowFingers(Vec2 first, Vec2 second);
    void FollowWheel(Vec2 pointer);

    float _distanceDelta = 0;
    std::optional<float> _fingerDistance;
    float _wheelDistanceLeft = 0;
    float _wheelSecondsLeft = 0;
};

} // namespace greenhold
