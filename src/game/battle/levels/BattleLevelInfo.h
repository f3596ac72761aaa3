#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Template.h"
#include "game/battle/BattleTypes.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/campaign/progression/BattleLevels.h"

namespace greenhold {
class HeroConfig;
}

namespace greenhold::battle {

struct EnemyData;
struct WeaponConfig;
class RoadTile;

// One thing laid along a level's road. z is the distance from the level's start, x the offset from the centre line.
struct LevelItem {
    virtual ~LevelItem() = default;

    Vec3 Position{};

    DESCRIBE(LevelItem, (), Position);
};

struct EnemyItem : LevelItem {
    EnemyItem() = default;
    explicit EnemyItem(EnemyData* data) : Data(data) {}

    EnemyData* Data = nullptr;

    DESCRIBE(EnemyItem, (LevelItem), Data);
};

// A boost gate, or a trap in its place.
struct GateItem : LevelItem {
    GateType PrefabType = GateType::Positive;
    BoostType Type = BoostType::AttackDamage;
    int Value = 0;

    DESCRIBE(GateItem, (LevelItem), PrefabType, Type, Value);
};

struct BarrelReward {
    BarrelRewardType RewardType = BarrelRewardType::Weapon;
    WeaponConfig* Weapon = nullptr;
    HeroConfig* Hero = nullptr;
    int Count = 0;
    greenhold::HeroName HeroName = greenhold::HeroName::Default;
    TemplateOf<Object> UpgradePresentation;
    int UpgradesCount = 0;

    DESCRIBE(BarrelReward, (), RewardType, Weapon, Hero, Count, HeroName, UpgradePresentation, UpgradesCount);
};

// Only the first reward counts.
struct BarrelItem : LevelItem {
    std::vector<BarrelReward> Rewards;
    std::vector<BarrelModifierType> Modifiers;

    DESCRIBE(BarrelItem, (LevelItem), Rewards, Modifiers);
};

struct FenceItem : LevelItem {
    DESCRIBE(FenceItem, (LevelItem));
};

struct LevelVictorySettings {
    VictoryCondition Condition = VictoryCondition::EliminateEnemiesAll;
    // Where the final-shooting zone stands.
    Vec3 Position{};

    DESCRIBE(LevelVictorySettings, (), Condition, Position);
};

struct Multipliers {
    float BarrelHealthMultiplier = 1;
    float BarrelSpeed = 1;
    float GatesSpeed = 1;

    DESCRIBE(Multipliers, (), BarrelHealthMultiplier, BarrelSpeed, GatesSpeed);
};

// The tiles of a level's road, laid from `Start` along `Direction` (+1 or -1 on z).
struct RoadData {
    RoadType Type = RoadType::Bridge;
    float Start = 0;
    int Direction = 1;
    int Count = 0;
    std::vector<TemplateOf<RoadTile>> TileItems;

    DESCRIBE(RoadData, (), Type, Start, Direction, Count, TileItems);
};

// A battle level: what the campaign knows of it, and the road with everything that stands on it, in road order.
struct BattleLevelInfo : CampaignLevel {
    int EnemiesCount() const;
    // False and 0 for a kind that keeps its computed speed.
    bool TryGetSpeedOverride(LevelItemType type, float& moveSpeed) const;
    void Validate() const;

    bool Intro = false;
    int UpgradeHeroBarrelsCount = 0;
    SquadRunDirection RunDirection = SquadRunDirection::Forward;
    LevelVictorySettings VictoryCondition;
    bool WithAutoAim = false;
    battle::Multipliers Multipliers;
    float BarrelHealthMultiplier = 1;
    int AdditionalUnitsCount = 0;
    TemplateOf<Object> InitialHero;
    EnemyData* SelectedMapEnemy = nullptr;
    std::vector<std::shared_ptr<LevelItem>> Items;
    battle::RoadData RoadData;
    std::vector<greenhold::HeroName> PriorityUpgradeHeroes;
    std::map<LevelItemType, float> MovementSpeedOverrides;

    DESCRIBE(BattleLevelInfo, (CampaignLevel), Intro, UpgradeHeroBarrelsCount, RunDirection, VictoryCondition,
             WithAutoAim, Multipliers, BarrelHealthMultiplier, AdditionalUnitsCount, InitialHero, SelectedMapEnemy,
             Items, RoadData, PriorityUpgradeHeroes, MovementSpeedOverrides);
};

} // namespace greenhold::battle

namespace greenhold {

// A level's items are written `{item: Gate, position: [3, 0, 40], prefabType: Positive, type: AddUnit, value: 2}`:
// the kind goes under its own key, since a gate's boost is its `type`.
template <>
struct Codec<std::shared_ptr<battle::LevelItem>> {
    static void Read(const Value& value, std::shared_ptr<battle::LevelItem>& into, Reader& reader);
    static Value Write(const std::shared_ptr<battle::LevelItem>& from, Writer& writer);
};

} // namespace greenhold
