#pragma once

#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/levels/road/RoadGeneration.h"

namespace greenhold::battle {

class BridgeRoadGenerator;

struct BattleBackgroundsData : Asset {
    // Laid under a bridge, so that the gap below it shows ground rather than sky.
    std::vector<TemplateOf<RoadTile>> BridgeBackgroundTiles;

    DESCRIBE(BattleBackgroundsData, (Asset), BridgeBackgroundTiles);
};

// Dresses the scene for the level's road: ground under a bridge, the camera's backdrop in a shelter, and nothing in
// the open desert. Owned by the battle scene's context.
class BattleBackgroundsSwitcher : public Service {
public:
    BattleBackgroundsSwitcher(const BattleBackgroundsData& data, BattleCameraBackground& cameraBackground,
                              BridgeRoadGenerator& roadGenerator);

    // Once the road is laid.
    void Setup(RoadType roadType);
    // From the first laid tile to a tenth beyond the last; null without background tiles.
    static Object* BuildBridgeBackground(const BattleBackgroundsData& data, float firstZ, float lastZ);

private:
    const BattleBackgroundsData& _data;
    BattleCameraBackground& _cameraBackground;
    BridgeRoadGenerator& _roadGenerator;
};

} // namespace greenhold::battle
