#pragma once

#include "engine/base/Describe.h"

// Provisional: the lead's shared vocabulary replaces this file.
namespace greenhold::battle {

enum class SquadRunDirection { InPlace = 0, Forward = 1, Backward = 2 };
DESCRIBE_ENUM(SquadRunDirection, InPlace, Forward, Backward)
enum class VictoryCondition { EliminateEnemiesAll = 0, EnterFinish = 1, FinalShooting = 2, Explosion = 3, BossFight = 4 };
DESCRIBE_ENUM(VictoryCondition, EliminateEnemiesAll, EnterFinish, FinalShooting, Explosion, BossFight)
enum class LevelItemType { Empty = 0, Gate = 1, Barrel = 2, Enemy = 3, Fence = 4 };
DESCRIBE_ENUM(LevelItemType, Empty, Gate, Barrel, Enemy, Fence)
enum class BarrelRewardType { Weapon = 0, Hero = 1, Explosion = 2, ExplosionRow = 3, HeroUpgrade = 4 };
DESCRIBE_ENUM(BarrelRewardType, Weapon, Hero, Explosion, ExplosionRow, HeroUpgrade)
enum class BarrelModifierType { None = 0, DestroyBehindHero = 1 };
DESCRIBE_ENUM(BarrelModifierType, None, DestroyBehindHero)
enum class GateType { Positive = 0, Negative = 1, Trap = 2 };
DESCRIBE_ENUM(GateType, Positive, Negative, Trap)
enum class BoostType { AttackDamage = 0, CriticalChance = 1, TakeDamage = 2, AddUnit = 3 };
DESCRIBE_ENUM(BoostType, AttackDamage, CriticalChance, TakeDamage, AddUnit)
enum class RoadType { Bridge = 0, Shelter = 1, ShelterGrid = 2, Desert = 3, ShelterRaiders = 4, DesertRaiders = 5 };
DESCRIBE_ENUM(RoadType, Bridge, Shelter, ShelterGrid, Desert, ShelterRaiders, DesertRaiders)

} // namespace greenhold::battle
