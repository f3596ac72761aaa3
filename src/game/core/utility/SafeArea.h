#pragma once

#include "engine/ui/Widget.h"

namespace greenhold {

// Keeps its rectangle, which should fill a canvas, to the part of the screen that nothing covers. The game's window has
// no notch, so only the additional border takes any of it away.
class SafeArea : public Widget {
public:
    // In pixels; the cheat panel raises it to make room for its button.
    static float& AdditionalBottomBorder();

private:
    void OnCreate() override { _authoredInset = GetRect().Inset(); }
    void OnLateUpdate() override;

    Insets _authoredInset;
    float _lastBorder = 0;

    DESCRIBE(SafeArea, (Widget));
};

} // namespace greenhold
