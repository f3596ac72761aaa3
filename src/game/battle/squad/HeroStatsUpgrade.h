#pragma once

#include "engine/base/Describe.h"

namespace greenhold::battle {

class UnitStats;

enum class HeroStatsUpgradeType {
    Damage,
    AttackSpeed,
    AttackRange,
    AoeRadius,
    AoeDamage,
    CriticalChance,
    CriticalMultiplier,
    Health,
    Armor,
    ArmorHealth
};
DESCRIBE_ENUM(HeroStatsUpgradeType, Damage, AttackSpeed, AttackRange, AoeRadius, AoeDamage, CriticalChance,
              CriticalMultiplier, Health, Armor, ArmorHealth)

enum class OperationType { Add, Multiply, Subtract, Divide };
DESCRIBE_ENUM(OperationType, Add, Multiply, Subtract, Divide)

struct HeroStatsUpgrade {
    HeroStatsUpgradeType Type = HeroStatsUpgradeType::Damage;
    OperationType Operation = OperationType::Add;
    float Value = 0;

    // The stat after this change.
    float Apply(float value) const;
    // Changes the one stat of its type. A hero's maximum health grows; the health that it has now stays.
    void ApplyTo(UnitStats& stats) const;

    DESCRIBE(HeroStatsUpgrade, (), Type, Operation, Value);
};

} // namespace greenhold::battle
