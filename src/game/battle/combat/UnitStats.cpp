/*
 * Fills a unit's combat values from a weapon or a hero's record, and sets up neutral modifiers.
 * UnitStats hands the work to its BaseStats and AttackStats; SaveInitial has to follow the
 * loading, as it copies the values of that moment.
 */
#include "game/battle/combat/UnitStats.h"

#include "game/battle/combat/Weapons.h"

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

// The record holds shots per second, so a speed of 4 becomes a delay of 0.25 s.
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

// Only the base values come from the settings; damage, delay and criticals are the weapon's.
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
    // Damage() includes the squad's modifier once that is set: 10 damage with a factor of 1.5 is
    // kept as 15. Health is kept unmodified.
    InitialDamage = Damage();
    InitialHealth = Base.Health;
}

REGISTER(UnitSettings);

} // namespace greenhold::battle
