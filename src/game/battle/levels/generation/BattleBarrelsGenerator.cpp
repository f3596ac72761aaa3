/*
 * Draws a reward kind for each barrel of a draft at construction, then deals them out in random
 * order as barrels are created. The constructor may turn some kinds into hero upgrades to reach
 * the wanted number, so the totals are settled before the first Create.
 */
#include "game/battle/levels/generation/BattleBarrelsGenerator.h"

#include "engine/base/Random.h"

namespace greenhold::battle {

BattleBarrelsGenerator::BattleBarrelsGenerator(const BattleLevelGeneratorSettings& settings)
    : _hasHeroesUpgrades(settings.HasHeroesUpgrades),
      _heroRewards(settings.HeroRewards),
      _weaponRewards(settings.WeaponRewards),
      _upgradePresentation(settings.HeroesUpgradePresentation),
      _upgradeHeroBarrelsCount(settings.UpgradeHeroBarrelsCount) {
    using enum BarrelRewardType;
    // A kind is listed only when the level has something to give for it, so Create never picks
    // from an empty reward list.
    std::vector<BarrelRewardType> available;
    if (_hasHeroesUpgrades) available.push_back(HeroUpgrade);
    if (!_heroRewards.empty()) available.push_back(Hero);
    if (!_weaponRewards.empty()) available.push_back(Weapon);

    for (int i = 0; i < settings.BarrelsCount; ++i) {
        if (available.empty()) throw Error("A draft with barrels needs heroes, weapons or upgrades to put in them");
        _rewards.push_back(Random::Pick(available));
        if (_rewards.back() == HeroUpgrade) ++_upgradeHeroRewardsCount;
    }

    // One upgrade alone could never be completed, so a level that has any gets the number it asks for.
    if (settings.BarrelsCount < 3 || !_hasHeroesUpgrades || _upgradeHeroRewardsCount == 0) return;
    // Works from the front and leaves a draw that already has enough. With a target of 3, Weapon,
    // HeroUpgrade, Hero, Weapon becomes HeroUpgrade, HeroUpgrade, HeroUpgrade, Weapon.
    for (BarrelRewardType& reward : _rewards) {
        if (_upgradeHeroRewardsCount >= _upgradeHeroBarrelsCount) break;
        if (reward == HeroUpgrade) continue;
        reward = HeroUpgrade;
        ++_upgradeHeroRewardsCount;
    }
}

BarrelItem BattleBarrelsGenerator::Create(Vec3 position) {
    using enum BarrelRewardType;
    if (_rewards.empty()) throw Error("Every barrel of the draft has been handed out");
    const int picked = Random::Range(0, static_cast<int>(_rewards.size()));
    BarrelReward reward{.RewardType = _rewards[picked]};
    // Rewards() shrinks with each barrel, while UpgradeHeroRewardsCount() keeps the number first
    // drafted.
    _rewards.erase(_rewards.begin() + picked);

    switch (reward.RewardType) {
        case HeroUpgrade:
            reward.UpgradePresentation = _upgradePresentation;
            reward.HeroName = HeroName::Default;
            break;
        case Hero:
            reward.Hero = Random::Pick(_heroRewards);
            // The upper bound is exclusive, as in the index draw above, so the count is 1 or 2.
            reward.Count = Random::Range(1, 3);
            break;
        case Weapon: reward.Weapon = Random::Pick(_weaponRewards); break;
        default: break;
    }

    BarrelItem barrel;
    barrel.Position = position;
    barrel.Rewards.push_back(reward);
    return barrel;
}

} // namespace greenhold::battle
