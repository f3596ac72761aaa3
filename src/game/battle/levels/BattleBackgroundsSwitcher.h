#pragma once

#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/battle/levels/BridgeBackground.h"
#include "game/battle/levels/CameraController.h"

namespace greenhold::battle {

class BridgeRoadGenerator;

// Dresses the scene for the level's road: ground under a bridge, the camera's backdrop in a shelter, and nothing in
// the open desert. Owned by the battle scene's context.
class BattleBackgroundsSwitcher : public Service {
public:
    BattleBackgroundsSwitcher(const BattleBackgroundsData& data, BattleCameraBackground& cameraBackground,
                              BridgeRoadGenerator& roadGenerator);

    // Once the road is laid.
    void Setup(RoadType roadType);

private:
    const BattleBackgroundsData& _data;
    BattleCameraBackground& _cameraBackground;
    BridgeRoadGenerator& _roadGenerator;
};

} // namespace greenhold::battle
