#pragma once

#include "engine/base/Global.h"
#include "engine/base/Math.h"

namespace greenhold {

// The part of the window that shows the game, in pixels from its bottom left.
// One for the run, behind `Global<Screen>()`; the application keeps it up to date, also when nothing is drawn.
struct Screen {
    Vec2 Size{1080, 1920};
};

} // namespace greenhold
