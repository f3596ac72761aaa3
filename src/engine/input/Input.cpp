/*
 * Gathers what the window or a script reports between frames and publishes it once a frame. Finger
 * reports queue in `_reports` and the rest collects in `_next`; `BeginFrame` moves both into the
 * visible state, then raises `Recognizing` and `Updated`. Physics steps read a separate queue of
 * touch lists, from which `EndStep` takes one after a step.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/base/Frame.h"
#include "engine/base/Time.h"

namespace greenhold {

Input::Input() {
    Frame::On(Phase::Input).Subscribe(this, &Input::BeginFrame);
    Frame::On(Phase::AfterPhysics).Subscribe(this, &Input::EndStep);
}

bool Input::WasPressed(Key key) const {
    return std::ranges::count(_frame.Pressed, key) > 0;
}

void Input::Press(int finger, Vec2 position) {
    _reports.push_back({finger, TouchPhase::Began, position});
    _next.Pointer = position;
}

void Input::Move(int finger, Vec2 position) {
    _reports.push_back({finger, TouchPhase::Moved, position});
    _next.Pointer = position;
}

void Input::Release(int finger, Vec2 position) {
    _reports.push_back({finger, TouchPhase::Ended, position});
    _next.Pointer = position;
}

void Input::Cancel() {
    _reports.clear();
    // A press still waiting in the queue is dropped with it, so that finger never appears at all.
    for (const Touch& touch : _touches) _reports.push_back({touch.Id, TouchPhase::Cancelled, touch.Position});
    _next.Held.clear();
}

void Input::TurnWheel(float notches) {
    _next.Wheel += notches;
}

void Input::PressKey(Key key) {
    _next.Pressed.push_back(key);
    // Key repeats may press a held key again; this keeps it in `Held` only once.
    ReleaseKey(key);
    _next.Held.push_back(key);
}

void Input::ReleaseKey(Key key) {
    std::erase(_next.Held, key);
}

void Input::Type(std::string_view text) {
    _next.Text += text;
}

void Input::BeginFrame() {
    // The pointer and the held keys carry over; wheel, pressed keys and text start empty, so they
    // last one frame.
    _frame = std::exchange(_next, Controls{.Pointer = _next.Pointer, .Held = _next.Held});

    std::erase_if(_touches, [](const Touch& touch) { return !touch.IsDown(); });
    for (Touch& touch : _touches) {
        touch.Phase = TouchPhase::Moved;
        touch.Delta = {};
    }
    while (!_reports.empty() && Apply(_reports.front())) _reports.pop_front();
    KeepForSteps();

    Recognizing.Raise();
    Updated.Raise();
}

void Input::EndStep() {
    if (!_unseenBySteps.empty()) _unseenBySteps.pop_front();
}

bool Input::Apply(const Report& report) {
    const auto touch = std::ranges::find(_touches, report.Finger, &Touch::Id);
    if (touch == _touches.end()) {
        if (report.Phase == TouchPhase::Began) _touches.push_back({report.Finger, TouchPhase::Began, report.Position});
        return true;
    }
    // A finger that has changed phase in this frame takes no more reports. Pressed and released
    // between two frames, it shows `Began` in the first and `Ended` in the second. The reports
    // behind it wait too, which keeps their order.
    if (touch->Phase != TouchPhase::Moved) return false;

    touch->Delta += report.Position - touch->Position;
    touch->Position = report.Position;
    // A second press of a finger that is already down counts as a move.
    if (report.Phase != TouchPhase::Began) touch->Phase = report.Phase;
    return true;
}

void Input::KeepForSteps() {
    // No step runs while time stands still, and what was touched meanwhile must not be played back afterwards.
    if (Time::Scale() == 0) _unseenBySteps.clear();

    const auto merelyMoved = [](const Touch& touch) { return touch.Phase == TouchPhase::Moved; };
    // A list without a phase change is replaced by the newer one, so the queue grows only by lists
    // with news. After `Began`, `Moved`, `Moved` without a step, it holds `Began` and the latest
    // `Moved`.
    if (!_unseenBySteps.empty() && std::ranges::all_of(_unseenBySteps.back(), merelyMoved)) _unseenBySteps.pop_back();
    _unseenBySteps.push_back(_touches);
}

} // namespace greenhold
