#pragma once

#include "engine/base/Event.h"

namespace greenhold::battle {

// A squad member's shields, which take their share of each hit before its health does.
class UnitShield {
public:
    // Whether any shield was there; `remaining` is what reaches health.
    bool ModifyDamage(float damage, float& remaining) {
        remaining = damage;
        return false;
    }
    bool IsActive() const { return false; }

    Event<> FirstShieldAdded;
    Event<> AllShieldsDestroyed;
};

} // namespace greenhold::battle
