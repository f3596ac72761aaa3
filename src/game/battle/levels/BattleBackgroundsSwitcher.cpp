/*
 * Turns the camera's backdrop on or off by road type and, for a bridge, has the ground below built
 * along the tiles already laid.
 */
#include "game/battle/levels/BattleBackgroundsSwitcher.h"

#include "game/battle/road/BridgeRoadGenerator.h"

namespace greenhold::battle {

BattleBackgroundsSwitcher::BattleBackgroundsSwitcher(const BattleBackgroundsData& data,
                                                     BattleCameraBackground& cameraBackground,
                                                     BridgeRoadGenerator& roadGenerator)
    : _data(data), _cameraBackground(cameraBackground), _roadGenerator(roadGenerator) {}

void BattleBackgroundsSwitcher::Setup(RoadType roadType) {
    _cameraBackground.Owner().SetActive(false);
    switch (roadType) {
        case RoadType::Bridge: {
            const auto& tiles = _roadGenerator.Tiles();
            if (tiles.empty()) throw Error("The bridge must be laid before the ground below it");
            // The two ends give both length and direction. From 0 to 100 the ground covers 110
            // units, so tiles 20 long make 5.5, rounded up to 6.
            BuildBridgeBackground(_data, tiles.front()->Owner().Position().z, tiles.back()->Owner().Position().z);
            break;
        }
        case RoadType::Shelter:
        case RoadType::ShelterGrid:
        case RoadType::ShelterRaiders: _cameraBackground.Owner().SetActive(true); break;
        case RoadType::Desert:
        case RoadType::DesertRaiders: break;
    }
}

} // namespace greenhold::battle
