#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace greenhold {

struct ComicsAnimationSettings;

// Where a slide comes into its frame from.
enum class AnimationType { Left = 0, Right = 1, Up = 2 };
DESCRIBE_ENUM(AnimationType, Left, Right, Up);

// One page of the comics. Each child is a slide's frame, whose first child is the picture that slides in; the page
// lists one way in for each of them. Owned by its scene.
class ComicsPage : public Component {
public:
    // Places every slide just off the screen on its side. `scale` is the comics canvas's, which the slides are in.
    void Show(float scale);
    Task<> Animate(const ComicsAnimationSettings* settings, int slide);
    Task<> Hide();
    int Count() const { return static_cast<int>(_animations.size()); }

    // The start of a slide of that size on a screen of that size, in the units of a canvas scaled by `scale`. A canvas
    // that is scaled up keeps the screen's units, so a slide never starts on screen.
    static Vec2 GetFrom(Vec2 slide, AnimationType type, float scale, Vec2 screen);

    void CheckContent() const override;

private:
    Object& Slide(int index) const;

    std::vector<AnimationType> _animations;

    DESCRIBE(ComicsPage, (Component), _animations);
};

} // namespace greenhold
