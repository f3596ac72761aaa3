#include "game/battle/levels/BridgeBackground.h"

#include <cmath>

#include "engine/base/Random.h"

namespace greenhold::battle {

REGISTER(BattleBackgroundsData);

Object* BuildBridgeBackground(const BattleBackgroundsData& data, float firstZ, float lastZ) {
    if (data.BridgeBackgroundTiles.empty()) return nullptr;
    const float tileLength = data.BridgeBackgroundTiles.front().Prototype().Size();
    const int count = CeilToInt(std::abs(firstZ - lastZ) * 1.1f / tileLength);
    const float direction = firstZ < lastZ ? 1.f : -1.f;

    Object& background = Object::Create("BridgeBackground");
    for (int i = 0; i < count; ++i) {
        // Every other tile is turned round, so that a repeated tile does not read as a pattern.
        const Quat turn = i % 2 == 1 ? Euler({0, 180, 0}) : NoRotation;
        Instantiate(Random::Pick(data.BridgeBackgroundTiles),
                    {0, 0, firstZ + direction * tileLength * static_cast<float>(i)}, turn, &background);
    }
    return &background;
}

} // namespace greenhold::battle
