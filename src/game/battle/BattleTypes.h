#pragma once

#include "engine/base/Describe.h"

// The words that every part of a battle shares: the squad, its enemies, the road's items and the level that lays them.
namespace greenhold::battle {

enum class SquadRunDirection { InPlace, Forward, Backward };
DESCRIBE_ENUM(SquadRunDirection, InPlace, Forward, Backward)

// `EnterFinish` ends at a finish line across the road, and `BossFight` leads into the arena.
enum class VictoryCondition { EliminateEnemiesAll, EnterFinish, FinalShooting, Explosion, BossFight };
DESCRIBE_ENUM(VictoryCondition, EliminateEnemiesAll, EnterFinish, FinalShooting, Explosion, BossFight)

enum class LevelItemType { Empty, Gate, Barrel, Enemy, Fence };
DESCRIBE_ENUM(LevelItemType, Empty, Gate, Barrel, Enemy, Fence)

enum class EnemyType {
    Small,
    Medium,
    Big,
    BossCyclop,
    GreenSpider,
    RedSpider,
    YellowSpider,
    BrownCockroach,
    GreenCockroach,
    ElitBrownCockroach,
    ElitRedSpider,
    ElitGreenSpider,
    ElitYellowSpider,
    ElitSmall,
    ElitMedium,
    ElitBig
};
DESCRIBE_ENUM(EnemyType, Small, Medium, Big, BossCyclop, GreenSpider, RedSpider, YellowSpider, BrownCockroach,
              GreenCockroach, ElitBrownCockroach, ElitRedSpider, ElitGreenSpider, ElitYellowSpider, ElitSmall,
              ElitMedium, ElitBig)

} // namespace greenhold::battle

// A kind that content adds is named in `kinds/battle-enemies`.
template <>
struct greenhold::OpenEnum<greenhold::battle::EnemyType> {
    static constexpr std::string_view Folder = "kinds/battle-enemies";
    static constexpr battle::EnemyType ValueAt(int index) { return static_cast<battle::EnemyType>(100 + index); }
};

namespace greenhold::battle {

enum class EnemyVariation { Zombie, Spider, Cockroach, Raider };
DESCRIBE_ENUM(EnemyVariation, Zombie, Spider, Cockroach, Raider)

enum class EnemyPowerType { Common, Elite, Boss };
DESCRIBE_ENUM(EnemyPowerType, Common, Elite, Boss)

enum class BarrelRewardType { Weapon, Hero, Explosion, ExplosionRow, HeroUpgrade };
DESCRIBE_ENUM(BarrelRewardType, Weapon, Hero, Explosion, ExplosionRow, HeroUpgrade)

enum class BarrelModifierType { None, DestroyBehindHero };
DESCRIBE_ENUM(BarrelModifierType, None, DestroyBehindHero)

// A `Trap` is laid where a gate would stand.
enum class GateType { Positive, Negative, Trap };
DESCRIBE_ENUM(GateType, Positive, Negative, Trap)

enum class BoostType { AttackDamage, CriticalChance, TakeDamage, AddUnit };
DESCRIBE_ENUM(BoostType, AttackDamage, CriticalChance, TakeDamage, AddUnit)

enum class UnitStatsType { Health, Damage, CriticalChance };
DESCRIBE_ENUM(UnitStatsType, Health, Damage, CriticalChance)

// The tier of a target in the heroes' choice of what to shoot.
enum class ShootingPriority { Low, Medium, High };
DESCRIBE_ENUM(ShootingPriority, Low, Medium, High)

enum class WeaponType {
    None,
    Gun,
    Revolver,
    Shotgun,
    Riffle,
    MachineGun,
    GatlingGun,
    M79,
    Partystarter,
    SniperRifle,
    Flamethrower,
    Arcomet,
    LaserGun,
    LaserMachineGun,
    Nuclear
};
DESCRIBE_ENUM(WeaponType, None, Gun, Revolver, Shotgun, Riffle, MachineGun, GatlingGun, M79, Partystarter, SniperRifle,
              Flamethrower, Arcomet, LaserGun, LaserMachineGun, Nuclear)

// Straight shots, or shots lobbed over the heads in front.
enum class TrajectoryType { Default, Parabolic };
DESCRIBE_ENUM(TrajectoryType, Default, Parabolic)

enum class ShootingAiming { Inherit, Forward, AutoAim };
DESCRIBE_ENUM(ShootingAiming, Inherit, Forward, AutoAim)

// The look of a level's road, which also picks its backdrop.
enum class RoadType { Bridge, Shelter, ShelterGrid, Desert, ShelterRaiders, DesertRaiders };
DESCRIBE_ENUM(RoadType, Bridge, Shelter, ShelterGrid, Desert, ShelterRaiders, DesertRaiders)

enum class BridgeTileType {
    Default,
    Cross,
    LeftDamagedParapet,
    LeftDamagedCross,
    LeftDamagedPit,
    RightDamagedParapet,
    RightDamagedCross,
    RightDamagedPit,
    Broken
};
DESCRIBE_ENUM(BridgeTileType, Default, Cross, LeftDamagedParapet, LeftDamagedCross, LeftDamagedPit, RightDamagedParapet,
              RightDamagedCross, RightDamagedPit, Broken)

} // namespace greenhold::battle
