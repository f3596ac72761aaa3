#include "game/battle/squad/UnitStats.h"

#include "game/battle/combat/Weapons.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

void AttackStats::Setup(const WeaponConfig& weapon) {
    Damage = static_cast<float>(weapon.Stats.Damage);
    SetupUpgrade(weapon);
}

void AttackStats::SetupUpgrade(const WeaponConfig& weapon) {
    SetStats(weapon.Stats);
}

void AttackStats::SetStats(const WeaponStats& stats) {
    AttackDelay = stats.ShootingDelay;
    CriticalChance = stats.CriticalProbability;
    CriticalMultiplier = stats.CriticalMultiplier;
}

void AttackStats::Load(const HeroStats& hero, const HeroGradeStats& grade) {
    Damage = hero.AttackDamage + grade.AttackDamage;
    // A record without a speed keeps the delay that it had rather than dividing by zero.
    if (hero.AttackSpeed > 0) AttackDelay = 1 / hero.AttackSpeed;
    CriticalChance = hero.CriticalChance;
    CriticalMultiplier = hero.CriticalMultiplier;
}

void AttackStats::SetupModifiers() {
    Damage = AttackDelay = AttackRange = AoeRadius = AoeDamage = CriticalMultiplier = 1;
    CriticalChance = 0;
}

void BaseStats::Load(const HeroStats& hero, const HeroGradeStats& grade) {
    Health = hero.Health + grade.Health;
    Armor = hero.Armor;
}

void BaseStats::SetupModifiers() {
    Armor = MoveDuration = Health = 1;
}

UnitStats::UnitStats(const UnitSettings& settings, const WeaponConfig& weapon) : Base(settings.Base) {
    Attack.Setup(weapon);
}

void UnitStats::Load(const HeroStats& hero, const HeroGradeStats& grade) {
    Base.Load(hero, grade);
    Attack.Load(hero, grade);
}

void UnitStats::Load(const HeroStats& hero) {
    Base.Health = hero.Health;
    Attack.Damage = hero.AttackDamage;
    Attack.AoeDamage = hero.AoeDamage;
}

void UnitStats::SaveInitial() {
    InitialDamage = Damage();
    InitialHealth = Base.Health;
}

REGISTER(UnitSettings);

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

float BattlePowerUtility::GetAttackPower(const BattlePowerStats& stats) {
    return stats.Damage * stats.AttackSpeed +
           stats.CriticalChance * stats.AttackSpeed * stats.Damage * stats.CriticalMultiplier +
           stats.Penetration * stats.Damage * stats.AttackRange / 6 + stats.AoeDamage * stats.AoeRadius;
}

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

HeroStats DefaultUnitStatsCalculator::GetStatsBuddy(const SquadPowerInfo& info, int heroCount) {
    const auto count = static_cast<float>(heroCount);
    return {.AoeDamage = info.TotalAttackPower / count * 1.5f * 1.3f, .Health = info.TotalSurvivePower / count * 1.3f};
}

HeroStats DefaultUnitStatsCalculator::GetStatsBattleRobot(const SquadPowerInfo& info, int heroCount) {
    const auto count = static_cast<float>(heroCount);
    return {.AoeDamage = info.TotalAttackPower / count * 1.3f, .Health = info.TotalSurvivePower / count * 1.5f * 1.3f};
}

} // namespace greenhold::battle
