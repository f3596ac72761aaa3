#pragma once

#include "engine/base/Describe.h"

namespace greenhold {

// `Default` is the battle's unnamed unit, and never collected.
enum class HeroName {
    Default,
    Zezeziv,
    Cowghoul,
    Simon,
    Aizek,
    Micoela,
    BlackWidow,
    Laslo,
    Dance,
    Sparrow,
    Rain,
    Friday,
    Riruded,
    Robert,
    Eli,
    Stranger,
    Chitman
};
DESCRIBE_ENUM(HeroName, Default, Zezeziv, Cowghoul, Simon, Aizek, Micoela, BlackWidow, Laslo, Dance, Sparrow, Rain,
              Friday, Riruded, Robert, Eli, Stranger, Chitman);

enum class AdditionalHeroName { BuddyDog, BattleRobot };
DESCRIBE_ENUM(AdditionalHeroName, BuddyDog, BattleRobot);

// No hero is `Common`; only a chest can be.
enum class HeroRarity { Rare, Epic, Legendary, Common };
DESCRIBE_ENUM(HeroRarity, Rare, Epic, Legendary, Common);

// A hero's role in the settlement.
enum class HeroSpecialization {
    WaterPurification,
    StoneMining,
    WoodMining,
    IronMining,
    WaterMining,
    WatchTower,
    Fighter,
    Workbench,
    LumberMill,
    RadioTower,
    Builder,
    WorkersSpeed,
    ReduceResources,
    RewardUpgrade,
    BrickMill
};
DESCRIBE_ENUM(HeroSpecialization, WaterPurification, StoneMining, WoodMining, IronMining, WaterMining, WatchTower,
              Fighter, Workbench, LumberMill, RadioTower, Builder, WorkersSpeed, ReduceResources, RewardUpgrade,
              BrickMill);

} // namespace greenhold
