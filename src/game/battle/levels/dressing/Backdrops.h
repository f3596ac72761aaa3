#pragma once

#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/render/Stage.h"
#include "game/battle/levels/dressing/CameraController.h"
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
    Object* BuildBridgeBackground(float firstZ, float lastZ);

private:
    const BattleBackgroundsData& _data;
    BattleCameraBackground& _cameraBackground;
    BridgeRoadGenerator& _roadGenerator;
};

struct SkyBox : Asset, Daylight {
    DESCRIBE(SkyBox, (Asset, Daylight));
};

struct SkyBoxesCollection : Asset {
    void Validate() const {
        if (SkyBoxes.empty()) throw Error("it needs a sky");
    }

    std::vector<SkyBox*> SkyBoxes;

    DESCRIBE(SkyBoxesCollection, (Asset), SkyBoxes);
};

// Shows the next sky each time a battle starts, remembering the last one across games.
class SkyboxSwitcher : public Service, public IInitializable {
public:
    static constexpr const char* SkyboxKey = "CurrentSkyBoxIndex";

    SkyboxSwitcher(const SkyBoxesCollection& skyBoxes, Sun& sun) : _skyBoxes(skyBoxes), _sun(sun) {}

    void Initialize() override;
    int CurrentSkyboxIndex() const { return _currentSkyboxIndex; }

private:
    void Load();
    void Next();
    void Apply();

    int _currentSkyboxIndex = 0;
    const SkyBoxesCollection& _skyBoxes;
    Sun& _sun;
};

} // namespace greenhold::battle
