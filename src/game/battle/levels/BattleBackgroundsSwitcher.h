#pragma once

#include "engine/base/Scope.h"
#include "game/battle/BattleTypes.h"

namespace greenhold::battle {

// Shows the backdrop of the road's kind. Owned by the battle's context.
class BattleBackgroundsSwitcher : public Service {
public:
    void Setup(RoadType) {}
};

} // namespace greenhold::battle
