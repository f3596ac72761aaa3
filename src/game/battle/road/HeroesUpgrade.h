#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "game/battle/combat/Weapons.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold::battle {

class Hero;
class HeroesEvents;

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

// One change to a stat of a hero whose upgrade in the battle is complete.
struct HeroStatsUpgrade {
    HeroStatsUpgradeType Type = HeroStatsUpgradeType::Damage;
    OperationType Operation = OperationType::Add;
    float Value = 0;

    DESCRIBE(HeroStatsUpgrade, (), Type, Operation, Value);
};

// What a named hero's upgrade in the battle changes, and the gun that some of them get.
struct HeroUpgradeConfig : Asset {
    greenhold::HeroName HeroName = greenhold::HeroName::Default;
    std::vector<HeroStatsUpgrade> Stats;
    WeaponConfig* Weapon = nullptr;

    DESCRIBE(HeroUpgradeConfig, (Asset), HeroName, Stats, Weapon);
};

class HeroUpgradeConfigsCollection : public GenericItemsCollection<HeroUpgradeConfig*> {
    DESCRIBE(HeroUpgradeConfigsCollection, (GenericItemsCollection<HeroUpgradeConfig*>));
};

// A hero's points towards its one upgrade in a battle. Owned by its hero.
class HeroUpgradeProgression {
public:
    HeroUpgradeProgression(Hero& hero, HeroesEvents& events) : _hero(hero), _events(events) {}

    bool IsUpgraded() const { return _currentProgression >= _maxProgression; }

    Event<Hero&> Upgraded;

private:
    [[maybe_unused]] Hero& _hero;
    [[maybe_unused]] HeroesEvents& _events;
    int _currentProgression = 0;
    int _maxProgression = 3;
};

} // namespace greenhold::battle
