#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"
#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/heroes/HeroInfo.h"

namespace greenhold::battle {

struct WeaponConfig;
struct WeaponStats;
class Health;
class HookedHandler;

struct AttackStats {
    float Damage = 0;
    // Seconds between shots.
    float AttackDelay = 1;
    float AttackRange = 0;
    float AoeRadius = 0;
    float AoeDamage = 0;
    float CriticalChance = 0;
    float CriticalMultiplier = 1;

    void Setup(const WeaponConfig& weapon);
    // As `Setup`, but keeps the damage.
    void SetupUpgrade(const WeaponConfig& weapon);
    void SetStats(const WeaponStats& stats);
    void Load(const HeroStats& hero, const HeroGradeStats& grade);
    // The neutral modifier: factors of 1, and no extra critical chance.
    void SetupModifiers();

    DESCRIBE(AttackStats, (), Damage, AttackDelay, AttackRange, AoeRadius, AoeDamage, CriticalChance,
             CriticalMultiplier);
};

struct BaseStats {
    // Seconds that an enemy takes to cross the field.
    float MoveDuration = 0;
    float Health = 0;
    float Armor = 0;
    float ArmorHealth = 0;
    float HealthRegeneration = 0;

    void Load(const HeroStats& hero, const HeroGradeStats& grade);
    // The neutral modifier.
    void SetupModifiers();

    DESCRIBE(BaseStats, (), MoveDuration, Health, Armor, ArmorHealth, HealthRegeneration);
};

// A unit's stats as content gives them.
struct UnitSettings : Asset {
    BaseStats Base;
    AttackStats Attack;

    DESCRIBE(UnitSettings, (Asset), Base, Attack);
};

// A unit's combat values, with the squad's modifiers applied once it has them. The modifiers belong to the squad,
// which outlives its units.
class UnitStats {
public:
    // Empty, as companions start.
    UnitStats() = default;
    UnitStats(const UnitSettings& settings, const WeaponConfig& weapon);

    float Health() const { return Base.Health; }
    float Damage() const { return _attackModifiers ? Attack.Damage * _attackModifiers->Damage : Attack.Damage; }
    float CriticalChance() const {
        return _attackModifiers ? Attack.CriticalChance + _attackModifiers->CriticalChance : Attack.CriticalChance;
    }
    float AoeDamage() const {
        return _attackModifiers ? Attack.AoeDamage * _attackModifiers->Damage : Attack.AoeDamage;
    }

    void SetModifiers(const BaseStats& base, const AttackStats& attack) {
        _baseModifiers = &base;
        _attackModifiers = &attack;
    }
    void SetWeapon(const WeaponConfig& weapon) { Attack.Setup(weapon); }
    void SetUpgradeWeapon(const WeaponConfig& weapon) { Attack.SetupUpgrade(weapon); }
    void SetWeaponStats(const WeaponStats& stats) { Attack.SetStats(stats); }
    void Load(const HeroStats& hero, const HeroGradeStats& grade);
    // Health, damage and blast damage of the record alone.
    void Load(const HeroStats& hero);
    // Remembers the values at the start of play, which the upgrades in the battle grow from.
    void SaveInitial();

    BaseStats Base;
    AttackStats Attack;
    float InitialDamage = 0;
    float InitialHealth = 0;

private:
    const BaseStats* _baseModifiers = nullptr;
    const AttackStats* _attackModifiers = nullptr;
};

// A hero or a companion, as the squad and the bosses' attacks handle it.
class ISquadMember {
public:
    virtual battle::Health& GetHealth() const = 0;
    virtual Object& Transform() const = 0;
    virtual Vec3 Position() const = 0;
    virtual HookedHandler& GetHookedHandler() = 0;
    virtual void TakeDamage(float damage) = 0;

protected:
    ~ISquadMember() = default;
};

// The numbers that a unit's battle power is reckoned from.
struct BattlePowerStats {
    float Damage = 0;
    float AttackSpeed = 0;
    float AttackRange = 0;
    float CriticalChance = 0;
    float CriticalMultiplier = 0;
    float AoeDamage = 0;
    float AoeRadius = 0;
    float Penetration = 0;
};

class Hero;
class SquadPowerInfo;

} // namespace greenhold::battle
