#pragma once

#include "engine/scene/Component.h"

namespace greenhold::battle {

// Flashes a unit's renderers for a moment when it is hit.
class DamagedPainter : public Component {
public:
    void PaintDamaged() {}

    DESCRIBE(DamagedPainter, (Component));
};

} // namespace greenhold::battle
