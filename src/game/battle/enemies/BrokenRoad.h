#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace greenhold::battle {

// Where the road lies broken, which the road boss leaps at when it falls; the bridge's generator answers.
class IBrokenRoad {
public:
    virtual ~IBrokenRoad() = default;

    virtual std::optional<Vec3> BrokenTilePosition() const = 0;
};

} // namespace greenhold::battle
