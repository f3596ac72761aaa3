#pragma once

#include "engine/scene/Component.h"
#include "game/battle/road/RoadData.h"

namespace greenhold::battle {

// Lays the level's road and, on a level that runs in place, moves it under the squad.
class BridgeRoadGenerator : public Component {
public:
    void Create(const RoadData&) {}
    void MoveForward() {}

private:
    DESCRIBE(BridgeRoadGenerator, (Component));
};

} // namespace greenhold::battle
