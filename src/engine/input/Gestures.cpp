/*
 * Turns touches and the mouse wheel into gesture reports. While a recogniser is enabled,
 * `Input::Recognizing` runs its `Recognize` once a frame. The one-finger kinds share a stroke,
 * which is handed to `OnHeld` while the finger is down and to `OnLifted` at a plain lift; the
 * pinch follows two fingers or an eased wheel. All of them end in `Report`, which stores state and
 * focus before it raises the event, so listeners can read both from the recogniser.
 */
#include "engine/input/Gestures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/input/PointerRaycaster.h"
#include "engine/render/Screen.h"

namespace greenhold {
namespace {

constexpr float UnitsAcrossScreen = 2.5f;
// No finger is quite still.
constexpr float Wobble = 0.1f;
constexpr float LongestTapSeconds = 0.6f;
constexpr float UnitsPerNotch = 0.14f;
constexpr float WheelEaseRate = 18.f;
// Outlasts the easing, because listeners that smooth their answer do so only while reports come.
constexpr float WheelPinchSeconds = 0.4f;

bool IsOverInterface(Vec2 point) {
    const std::vector<PointerHit> hits = Global<PointerRaycaster>().RaycastAll(point);
    return !hits.empty() && hits.front().IsInterface();
}

} // namespace

float PixelsPerGestureUnit() {
    // A screen 1080 pixels wide gives 432 pixels to the unit, so `Wobble` allows about 43 pixels.
    return Global<Screen>().Size.x / UnitsAcrossScreen;
}

void GestureRecognizer::SetEnabled(bool enabled) {
    // `_listening` is both the subscription's scope and the on/off flag; a repeated call must not
    // subscribe twice.
    if (enabled == _listening.has_value()) return;
    if (enabled) {
        Input& input = Global<Input>();
        input.Recognizing.Subscribe(&_listening.emplace(), [this, &input] { Recognize(input); });
    } else {
        _listening.reset();
        _state = GestureState::Possible;
        Forget();
    }
}

void GestureRecognizer::Report(GestureState state, Vec2 focus) {
    _state = state;
    _focus = focus;
    StateUpdated.Raise(*this);
}

void OneFingerRecognizer::Recognize(const Input& input) {
    const std::span<const Touch> touches = input.Touches();
    const bool alone = touches.size() == 1;
    // Only a lone finger that lands starts a stroke. Once a second finger has ended one, the
    // finger that stays down cannot start another until it lands anew.
    if (alone && touches[0].Phase == TouchPhase::Began) {
        _stroke = Stroke{.Start = touches[0].Position, .Position = touches[0].Position};
        return;
    }
    if (!_stroke) return;

    Stroke stroke = *_stroke;
    if (alone) stroke.Position = touches[0].Position;
    stroke.Seconds += Time::UnscaledDelta();
    // The maximum is kept, so a finger that wanders off and comes back is still no tap.
    stroke.Strayed = std::max(stroke.Strayed, glm::distance(stroke.Start, stroke.Position) / PixelsPerGestureUnit());
    if (alone && touches[0].IsDown()) {
        _stroke = stroke;
        OnHeld(stroke);
        return;
    }

    _stroke.reset();
    // A gesture under way ends however the finger was lost, at its last lone position. Without
    // one, only a real lift goes on to `OnLifted`; a cancelled touch or a second finger is dropped
    // silently.
    if (IsUnderWay()) {
        Report(GestureState::Ended, stroke.Position);
    } else if (alone && touches[0].Phase == TouchPhase::Ended) {
        OnLifted(stroke);
    }
}

void TapRecognizer::OnLifted(const Stroke& stroke) {
    if (stroke.Strayed <= Wobble && stroke.Seconds < LongestTapSeconds) Report(GestureState::Ended, stroke.Position);
}

void LongPressRecognizer::OnHeld(const Stroke& stroke) {
    // Once begun, the press goes on however far the finger moves; `Wobble` counts only until then.
    if (IsUnderWay()) {
        Report(GestureState::Executing, stroke.Position);
    } else if (stroke.Strayed <= Wobble && stroke.Seconds >= _minimumSeconds) {
        Report(GestureState::Began, stroke.Position);
    }
}

void PanRecognizer::OnHeld(const Stroke& stroke) {
    if (IsUnderWay()) {
        Report(GestureState::Executing, stroke.Position);
    } else if (stroke.Strayed >= _threshold) {
        // The next report carries the current position, so the way covered before the threshold is
        // not lost to the listener.
        Report(GestureState::Began, stroke.Start);
    }
}

void PinchRecognizer::Recognize(const Input& input) {
    const std::span<const Touch> touches = input.Touches();
    if (touches.size() >= 2 && touches[0].IsDown() && touches[1].IsDown()) {
        FollowFingers(touches[0].Position, touches[1].Position);
        return;
    }
    _fingerDistance.reset();

    if (input.Wheel() != 0 && !IsOverInterface(input.PointerPosition())) {
        _wheelDistanceLeft += input.Wheel() * UnitsPerNotch;
        _wheelSecondsLeft = WheelPinchSeconds;
    }
    // A finger that lands means to pan, and must not have to wait for the wheel's pinch to run out.
    const bool fingerLanded = !touches.empty() && touches[0].Phase == TouchPhase::Began;
    if (_wheelSecondsLeft > 0 && !fingerLanded) {
        FollowWheel(input.PointerPosition());
    } else if (IsUnderWay()) {
        // Comes before the report, so that listeners read a `DistanceDelta` of 0 at the end, and
        // drops any wheel distance still to be eased.
        Forget();
        Report(GestureState::Ended, Focus());
    }
}

void PinchRecognizer::Forget() {
    _fingerDistance.reset();
    _distanceDelta = _wheelDistanceLeft = _wheelSecondsLeft = 0;
}

void PinchRecognizer::FollowFingers(Vec2 first, Vec2 second) {
    const float distance = glm::distance(first, second) / PixelsPerGestureUnit();
    // The first frame has no earlier distance and yields 0. On a screen 1080 pixels wide, fingers
    // going from 432 to 648 pixels apart give 1.5 - 1 = 0.5.
    _distanceDelta = distance - _fingerDistance.value_or(distance);
    _fingerDistance = distance;
    Report(IsUnderWay() ? GestureState::Executing : GestureState::Began, (first + second) / 2.f);
}

void PinchRecognizer::FollowWheel(Vec2 pointer) {
    // The first frame takes no time, so `Began` is reported with a delta of 0 and the easing
    // starts in the next one.
    const float seconds = IsUnderWay() ? Time::UnscaledDelta() : 0.f;
    // Takes a share of what is left that depends on the time passed, not on the frame rate. One
    // notch leaves 0.14; a frame of 1/60 s takes 1 - exp(-0.3), about 26%, or 0.036, and leaves
    // 0.104.
    _distanceDelta = _wheelDistanceLeft * (1 - std::exp(-WheelEaseRate * seconds));
    _wheelDistanceLeft -= _distanceDelta;
    _wheelSecondsLeft -= seconds;
    Report(IsUnderWay() ? GestureState::Executing : GestureState::Began, pointer);
}

} // namespace greenhold
