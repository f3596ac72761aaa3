#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/arena/ArenaBossData.h"
#include "game/battle/road/RoadData.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/campaign/progression/BattleLevels.h"

namespace greenhold::battle {

struct EnemyData;
struct WeaponConfig;

// One thing on a level's road. z is the distance from the level's start along the road, x the offset from its
// centre line.
struct LevelItem {
    virtual ~LevelItem() = default;

    Vec3 Position{0};

    DESCRIBE(LevelItem, (), Position);
};

struct EnemyItem : LevelItem {
    EnemyItem() = default;
    explicit EnemyItem(EnemyData* data) : Data(data) {}

    EnemyData* Data = nullptr;

    DESCRIBE(EnemyItem, (LevelItem), Data);
};

struct GateItem : LevelItem {
    // A `Trap` lays a trap instead of a gate.
    GateType PrefabType = GateType::Positive;
    BoostType Type = BoostType::AttackDamage;
    int Value = 0;

    // What the gate does to the squad is good for it: more of a boost, or fewer wounds.
    bool Helps() const { return Type == BoostType::TakeDamage ? Value < 0 : Value > 0; }

    DESCRIBE(GateItem, (LevelItem), PrefabType, Type, Value);
};

struct BarrelReward {
    BarrelRewardType RewardType = BarrelRewardType::Weapon;
    WeaponConfig* Weapon = nullptr;
    HeroConfig* Hero = nullptr;
    int Count = 0;
    greenhold::HeroName HeroName = greenhold::HeroName::Default;
    Template* UpgradePresentation = nullptr;
    int UpgradesCount = 0;

    DESCRIBE(BarrelReward, (), RewardType, Weapon, Hero, Count, HeroName, UpgradePresentation, UpgradesCount);
};

struct BarrelItem : LevelItem {
    // Only the first is given.
    std::vector<BarrelReward> Rewards;
    std::vector<BarrelModifierType> Modifiers;

    DESCRIBE(BarrelItem, (LevelItem), Rewards, Modifiers);
};

struct FenceItem : LevelItem {
    DESCRIBE(FenceItem, (LevelItem));
};

struct LevelVictorySettings {
    VictoryCondition Condition = VictoryCondition::EliminateEnemiesAll;
    // Where the final shooting's zone stands.
    Vec3 Position{0};

    DESCRIBE(LevelVictorySettings, (), Condition, Position);
};

struct Multipliers {
    float BarrelHealthMultiplier = 1;
    float BarrelSpeed = 1;
    float GatesSpeed = 1;

    DESCRIBE(Multipliers, (), BarrelHealthMultiplier, BarrelSpeed, GatesSpeed);
};

// A battle level: how the squad runs, how it wins, its road and what stands on it. What the campaign knows of it is
// its base.
struct BattleLevelInfo : CampaignLevel {
    int EnemiesCount() const;
    // A fixed speed for every item of that kind, where the level gives one.
    std::optional<float> TryGetSpeedOverride(LevelItemType type) const;
    void Validate() const;
    // That everything stands on the field and on the road, and the firing zone beyond it all.
    void CheckContent() const override;
    greenhold::Template* MapFigure() const override;

    // Heroes get the simple health bar.
    bool Intro = false;
    int UpgradeHeroBarrelsCount = 0;
    SquadRunDirection RunDirection = SquadRunDirection::Forward;
    LevelVictorySettings VictoryCondition;
    bool WithAutoAim = false;
    battle::Multipliers Multipliers;
    int AdditionalUnitsCount = 0;
    Template* InitialHero = nullptr;
    EnemyData* SelectedMapEnemy = nullptr;
    // In road order.
    std::vector<std::shared_ptr<LevelItem>> Items;
    battle::RoadData RoadData;
    std::vector<HeroName> PriorityUpgradeHeroes;
    OrderedMap<LevelItemType, float> MovementSpeedOverrides;
    // The boss of a level that ends in the arena.
    battle::ArenaBossLevelInfo ArenaBossLevelInfo;

    DESCRIBE(BattleLevelInfo, (CampaignLevel), Intro, UpgradeHeroBarrelsCount, RunDirection, VictoryCondition,
             WithAutoAim, Multipliers, AdditionalUnitsCount, InitialHero, SelectedMapEnemy, Items, RoadData,
             PriorityUpgradeHeroes, MovementSpeedOverrides, ArenaBossLevelInfo);
};

} // namespace greenhold::battle

namespace greenhold {

// A level's items are written `{item: Gate, position: [3, 0, 40], prefabType: Positive, type: AddUnit, value: 2}`:
// the kind goes under a key of its own, since a gate's boost is its `type`.
template <>
struct Codec<std::shared_ptr<battle::LevelItem>> {
    static void Read(const Value& value, std::shared_ptr<battle::LevelItem>& into, Reader& reader);
    static Value Write(const std::shared_ptr<battle::LevelItem>& from, Writer& writer);
};

} // namespace greenhold
