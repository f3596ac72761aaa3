#pragma once

#include <vector>

#include "game/battle/levels/generation/BattleLevelGeneratorSettings.h"

namespace greenhold::battle {

// Decides the rewards of a draft level's barrels up front, and hands them out one barrel at a time.
class BattleBarrelsGenerator {
public:
    explicit BattleBarrelsGenerator(const BattleLevelGeneratorSettings& settings);

    // A barrel with one reward drawn from those left. Throws once they are all handed out.
    BarrelItem Create(Vec3 position);

    int UpgradeHeroRewardsCount() const { return _upgradeHeroRewardsCount; }
    const std::vector<BarrelRewardType>& Rewards() const { return _rewards; }

private:
    bool _hasHeroesUpgrades = false;
    std::vector<HeroConfig*> _heroRewards;
    std::vector<WeaponConfig*> _weaponRewards;
    Template* _upgradePresentation = nullptr;
    std::vector<BarrelRewardType> _rewards;
    int _upgradeHeroBarrelsCount = 0;
    int _upgradeHeroRewardsCount = 0;
};

} // namespace greenhold::battle
