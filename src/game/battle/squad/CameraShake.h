#pragma once

#include "engine/scene/Component.h"

namespace greenhold::battle {

// Shakes the battle camera for a moment.
class CameraShake : public Component {
public:
    virtual void Activate() {}

    DESCRIBE(CameraShake, (Component));
};

} // namespace greenhold::battle
