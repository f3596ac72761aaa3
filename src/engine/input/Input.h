#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"

namespace greenhold {

// A finger that rests is `Moved` with a zero delta. `Cancelled` is a finger that was taken away, as by a pause.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger in one frame, in screen pixels from the bottom left. The mouse is a finger while its button is held.
struct Touch {
    int Id = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vec2 Position{};
    Vec2 Delta{};

    bool IsDown() const { return Phase == TouchPhase::Began || Phase == TouchPhase::Moved; }
};

// A key that types a character is that character in lower case: `Key{'c'}`.
enum class Key : int {
    Backspace = '\b',
    Tab = '\t',
    Enter = '\r',
    Escape = 27,
    Space = ' ',
    Left = 256,
    Right,
    Down,
    Up
};

// What the player is doing in this frame. One for the run, behind `Global<Input>()`.
// The window or a script reports what happens at any time; the game sees it from the start of the next frame.
class Input : public Service {
public:
    Input();

    // In the order in which the fingers landed.
    std::span<const Touch> Touches() const { return _touches; }
    // The first finger has just landed, in this frame.
    bool FirstTouchBegan() const { return !_touches.empty() && _touches.front().Phase == TouchPhase::Began; }
    // The touches for use inside a physics step. Not every frame has a step, so a phase stays here until one has run.
    std::span<const Touch> StepTouches() const { return _unseenBySteps.empty() ? _touches : _unseenBySteps.front(); }
    // Where the mouse or the last finger was seen.
    Vec2 PointerPosition() const { return _frame.Pointer; }
    // Notches of the mouse wheel, positive away from the player.
    float Wheel() const { return _frame.Wheel; }
    bool WasPressed(Key key) const;
    const std::string& TypedText() const { return _frame.Text; }

    // Gestures hear of a frame first, while the interface that a release may close is still under the finger.
    Event<> Recognizing;
    Event<> Updated;

    void Press(int finger, Vec2 position);
    // Of a finger that is not down, this moves only the pointer.
    void Move(int finger, Vec2 position);
    void Release(int finger, Vec2 position);
    // Ends every touch without a tap or a click, and lets go of every key.
    void Cancel();
    void TurnWheel(float notches);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void Type(std::string_view text);

private:
    struct Report {
        int Finger;
        TouchPhase Phase;
        Vec2 Position;
    };
    struct Controls {
        Vec2 Pointer{};
        float Wheel = 0;
        std::vector<Key> Pressed;
        std::vector<Key> Held;
        std::string Text;
    };

    void BeginFrame();
    void EndStep();
    // False when the report must wait for the next frame, so that no phase of its finger is skipped.
    bool Apply(const Report& report);
    void KeepForSteps();

    std::deque<Report> _reports;
    std::vector<Touch> _touches;
    std::deque<std::vector<Touch>> _unseenBySteps;
    Controls _frame;
    Controls _next;
};

} // namespace greenhold
