#pragma once

#include <array>
#include <vector>

#include "game/battle/levels/generation/BattleLevelGeneratorSettings.h"

namespace greenhold::battle {

// Makes the one or two gates that stand side by side at one place on a draft road.
class BattleGatesGenerator {
public:
    explicit BattleGatesGenerator(std::vector<GeneratorGateBoostTypeInfo> availableBoosts);

    // The first gate made stands at the position and the second, if any, mirrored across the road.
    std::vector<GateItem> Create(Vec3 position);
    GateType GetRandomType() const;
    const GeneratorGateBoostTypeInfo& GetRandomBoost() const;

private:
    std::vector<GeneratorGateBoostTypeInfo> _availableBoosts;
    std::vector<std::vector<GateType>> _patterns;
};

} // namespace greenhold::battle
