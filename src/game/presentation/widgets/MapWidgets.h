#pragma once

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace greenhold {

class Animator;
class Canvas;
class Image;
class Rect;
class Sprite;
class Text;

// The hero figure that walks on a map. Its animator, on a child, runs while "IsRunning" is set.
class MapHero : public Component {
public:
    void StartRunAnimation();
    void StopRunAnimation();
    // Starts running; the caller stops the run, or goes on, when the walk ends.
    Tween MoveTo(Vec3 position);

private:
    float _moveDuration = 2;

    DESCRIBE(MapHero, (Component), _moveDuration);
};

// A pointing hand, shown and hidden with its object; its look and its tapping live in its template.
class TutorialHand : public Component {
public:
    void ActivateClick() {}
    void ActivateHold() {}
    void Deactivate() {}

    DESCRIBE(TutorialHand, (Component));
};

// Keeps a pointing hand whole on screen. Where the finger, as its template leans it, would pass an edge, its side is
// mirrored across to lean the other way, or turned to point down from above at the foot; the fingertip stays where it
// points. The finger's tapping, on the side, is mirrored with it.
class HandOnScreen : public Component {
public:
    // Of the side: 1 as the template has it, -1 on an axis where it is mirrored.
    Vec2 Facing() const { return _facing; }

private:
    void OnLateUpdate() override;
    // How far, in pixels, the finger's rectangle would pass the screen's edges with the side so faced.
    float Overflow(const Canvas& canvas, Vec2 facing) const;

    Ref<Object> _side;
    Ref<Rect> _finger;
    // A hand with a note over its fingertip is not turned over onto it.
    bool _turnsOver = true;
    Vec2 _facing{1};

    DESCRIBE(HandOnScreen, (Component), _side, _finger, _turnsOver);
};

// A hand that swings from side to side, to show that a drag steers. A press of the right arrow starts it over, for
// those who try it on a keyboard.
class MovementTutorial : public Component {
private:
    void OnStart() override { Swing(); }
    void OnUpdate() override;
    void Swing();

    float _moveBound = 200;
    float _moveDuration = 0.8f;
    Ref<Object> _hand;
    Tween _running;

    DESCRIBE(MovementTutorial, (Component), _moveBound, _moveDuration, _hand);
};

// An icon beside a number.
class CounterView : public Component {
public:
    void SetIcon(Sprite* sprite);
    void SetValue(std::string text);

private:
    Ref<Text> _value;
    Ref<Image> _icon;

    DESCRIBE(CounterView, (Component), _value, _icon);
};

} // namespace greenhold
