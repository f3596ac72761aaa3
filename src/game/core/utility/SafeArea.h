#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/ui/Widget.h"

namespace greenhold {

// What the game itself covers along the foot of the screen, in pixels: the cheat panel raises it to make room for its
// button. Owned by the project context.
struct SafeAreaBorders : Service {
    float Bottom = 0;
};

// Keeps its rectangle, which should fill a canvas, to the part of the screen that nothing covers. The game's window has
// no notch, so only the game's own borders take any of it away.
class SafeArea : public Widget {
public:
    void Inject(SafeAreaBorders* borders) { _borders = borders; }

private:
    void OnCreate() override { _authoredInset = GetRect().Inset(); }
    void OnLateUpdate() override;

    SafeAreaBorders* _borders = nullptr;
    Insets _authoredInset;
    float _lastBorder = 0;

    DESCRIBE(SafeArea, (Widget));
};

} // namespace greenhold
