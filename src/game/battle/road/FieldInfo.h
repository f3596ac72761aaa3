#pragma once

#include "engine/base/Scope.h"

namespace greenhold::battle {

// The playing field's size. Owned by the battle scene's context.
class FieldInfo : public Service {
public:
    // Along the road.
    float Distance() const { return Length; }

    float Length = 40;
    float Width = 12;
};

} // namespace greenhold::battle
