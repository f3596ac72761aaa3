/*
 * Turns unit and weapon numbers into battle power, and squad power back into stats for units that
 * are not named heroes. A hero's attack and survive parts are computed apart and then added, while
 * the companion formulas share out the squad's totals by head.
 */
#include "game/battle/squad/SquadPower.h"

#include "game/battle/combat/Weapons.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

HeroPowerInfo BattlePowerUtility::GetBattlePower(const Hero& hero) {
    const WeaponConfig& weapon = hero.GetWeaponConfig();
    const BattlePowerStats stats{
        .Damage = hero.Stats.Damage(),
        .AttackSpeed = 1 / weapon.Stats.ShootingDelay,
        .AttackRange = weapon.Stats.ProjectileLifetime * 30,
        .CriticalChance = hero.Stats.CriticalChance(),
        .CriticalMultiplier = weapon.Stats.CriticalMultiplier,
        .AoeDamage = weapon.Stats.AoeDamage,
        .AoeRadius = weapon.Stats.AoeRadius,
        .Penetration = static_cast<float>(weapon.Stats.ProjectilePenetration - 1),
    };
    const float attack = GetAttackPower(stats);
    const float survive = GetSurvivePower(hero.Stats.Base.Health, hero.Stats.Base.Armor);
    return {attack, survive, attack + survive};
}

// With damage 10, speed 2, critical chance 0.1, multiplier 2, penetration 1, range 30 and no area
// damage, the parts are 20 + 4 + 50 = 74.
float BattlePowerUtility::GetAttackPower(const BattlePowerStats& stats) {
    return stats.Damage * stats.AttackSpeed +
           stats.CriticalChance * stats.AttackSpeed * stats.Damage * stats.CriticalMultiplier +
           stats.Penetration * stats.Damage * stats.AttackRange / 6 + stats.AoeDamage * stats.AoeRadius;
}

// A power of 100 gives 12 damage and 6 health.
HeroStats DefaultUnitStatsCalculator::GetStats(float battlePower) {
    return {.AttackDamage = battlePower * 0.1f * 1.2f, .Health = battlePower * 0.05f * 1.2f};
}

std::optional<HeroStats> DefaultUnitStatsCalculator::GetStats(AdditionalHeroName name, const SquadPowerInfo& info,
                                                              int heroCount) {
    switch (name) {
        case AdditionalHeroName::BattleRobot: return GetStatsBattleRobot(info, heroCount);
        case AdditionalHeroName::BuddyDog: return GetStatsBuddy(info, heroCount);
    }
    return std::nullopt;
}

// The count must be above zero. Attack 200 and survive 100 over 4 heroes give 97.5 area damage and
// 32.5 health; the robot's formula puts the extra 1.5 on health instead, giving 65 and 48.75.
HeroStats DefaultUnitStatsCalculator::GetStatsBuddy(const SquadPowerInfo& info, int heroCount) {
    const auto count = static_cast<float>(heroCount);
    return {.AoeDamage = info.TotalAttackPower / count * 1.5f * 1.3f, .Health = info.TotalSurvivePower / count * 1.3f};
}

HeroStats DefaultUnitStatsCalculator::GetStatsBattleRobot(const SquadPowerInfo& info, int heroCount) {
    const auto count = static_cast<float>(heroCount);
    return {.AoeDamage = info.TotalAttackPower / count * 1.3f, .Health = info.TotalSurvivePower / count * 1.5f * 1.3f};
}

} // namespace greenhold::battle
