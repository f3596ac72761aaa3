/*
 * Dresses the battle scene for its road and moves the sky on by one at each start. The ground
 * under a bridge is measured from the road tiles already laid, so the road generator has to run
 * before Setup. The sky's index travels through the default save file: it is read, stepped,
 * written back and then applied to the sun.
 */
#include "game/battle/levels/dressing/Backdrops.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/storage/SaveStore.h"
#include "game/battle/road/BridgeRoadGenerator.h"

namespace greenhold::battle {

REGISTER(BattleBackgroundsData);
REGISTER(SkyBox);
REGISTER(SkyBoxesCollection);

BattleBackgroundsSwitcher::BattleBackgroundsSwitcher(const BattleBackgroundsData& data,
                                                     BattleCameraBackground& cameraBackground,
                                                     BridgeRoadGenerator& roadGenerator)
    : _data(data), _cameraBackground(cameraBackground), _roadGenerator(roadGenerator) {}

void BattleBackgroundsSwitcher::Setup(RoadType roadType) {
    // Hidden first, so that a bridge or desert never keeps the backdrop of an earlier shelter.
    _cameraBackground.Owner().SetActive(false);
    switch (roadType) {
    case RoadType::Bridge: {
        const auto& tiles = _roadGenerator.Tiles();
        if (tiles.empty()) throw Error("The bridge must be laid before the ground below it");
        BuildBridgeBackground(tiles.front()->Owner().Position().z, tiles.back()->Owner().Position().z);
        break;
    }
    case RoadType::Shelter:
    case RoadType::ShelterGrid:
    case RoadType::ShelterRaiders: _cameraBackground.Owner().SetActive(true); break;
    case RoadType::Desert:
    case RoadType::DesertRaiders: break;
    }
}

Object* BattleBackgroundsSwitcher::BuildBridgeBackground(float firstZ, float lastZ) {
    if (_data.BridgeBackgroundTiles.empty()) return nullptr;
    const float tileLength = _data.BridgeBackgroundTiles.front().Prototype().Size();
    // Rounded up so that the ground never falls short: a road from 0 to 100 with tiles 30 long
    // needs 110 / 30, so 4 tiles, at 0, 30, 60 and 90.
    const int count = CeilToInt(std::abs(firstZ - lastZ) * 1.1f / tileLength);
    const float direction = firstZ < lastZ ? 1.f : -1.f;

    Object& background = Object::Create("BridgeBackground");
    for (int i = 0; i < count; ++i) {
        // Every other tile is turned round, so that a repeated tile does not read as a pattern.
        const Quat turn = i % 2 == 1 ? Euler({0, 180, 0}) : NoRotation;
        Instantiate(Random::Pick(_data.BridgeBackgroundTiles),
                    {0, 0, firstZ + direction * tileLength * static_cast<float>(i)}, turn, &background);
    }
    return &background;
}

void SkyboxSwitcher::Initialize() {
    Load();
    Next();
    Apply();
}

void SkyboxSwitcher::Load() {
    _currentSkyboxIndex = DefaultSaveFile().Load(SkyboxKey, 0);
}

void SkyboxSwitcher::Next() {
    if (_skyBoxes.SkyBoxes.empty()) throw Error("There is no sky to show");
    // Signed, because a damaged index may be negative. With 3 skies, a saved 2 wraps to 0, and a
    // saved -5 gives -4 % 3 = -1, then 2.
    const int count = static_cast<int>(_skyBoxes.SkyBoxes.size());
    // A save from a game with more skies may hold a larger or a damaged index.
    _currentSkyboxIndex = ((_currentSkyboxIndex + 1) % count + count) % count;
    DefaultSaveFile().Save(SkyboxKey, _currentSkyboxIndex);
}

void SkyboxSwitcher::Apply() {
    // The cast limits the copy to the Daylight part; whatever else the sun holds stays as it was.
    static_cast<Daylight&>(_sun) = *_skyBoxes.SkyBoxes.at(_currentSkyboxIndex);
}

} // namespace greenhold::battle
