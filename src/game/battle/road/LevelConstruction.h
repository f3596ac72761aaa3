#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "game/battle/combat/DamageableObstacle.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/EnemyData.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/Gates.h"
#include "game/battle/squad/Hero.h"
#include "game/core/utility/GenericItemsCollection.h"

// The older level format, which levels are built in by hand in the editor and a developer's test spawner reads.
namespace greenhold::battle::construction {

enum class LevelItemType { Enemy, Barrel, Gates, Fence, Finish };
DESCRIBE_ENUM(LevelItemType, Enemy, Barrel, Gates, Fence, Finish)

// A boost as the older levels write it.
struct BoostData {
    GateType TemplateType = GateType::Positive;
    BoostType Type = BoostType::AttackDamage;
    float Value = 0;
    int BoostValue = 0;

    DESCRIBE(BoostData, (), TemplateType, Type, Value, BoostValue);
};

struct LevelSpawnItem {
    Vec3 Position{0};
    LevelItemType Type = LevelItemType::Enemy;
    battle::EnemyData* EnemyData = nullptr;
    BarrelRewardType BarrelReward = BarrelRewardType::Weapon;
    WeaponConfig* Weapon = nullptr;
    HeroConfig* Hero = nullptr;
    std::vector<BoostData> Gates;
    TemplateOf<DamageableObstacle> Fence;

    DESCRIBE(LevelSpawnItem, (), Position, Type, EnemyData, BarrelReward, Weapon, Hero, Gates, Fence);
};

struct LevelSpawnData : Asset {
    VictoryCondition VictoryCondition = VictoryCondition::EliminateEnemiesAll;
    Vec3 FinishPosition{0};
    bool HasBoss = false;
    LevelSpawnItem BossData;
    SquadRunDirection RunDirection = SquadRunDirection::Forward;
    bool WithAutoAim = false;
    int AdditionalUnitsCount = 0;
    TemplateOf<battle::Hero> InitialHero;
    float BarrelHealthMultiplier = 1;
    battle::Multipliers Multipliers;
    int EnemiesCount = 0;
    std::vector<LevelSpawnItem> Items;
    battle::RoadData RoadData;

    DESCRIBE(LevelSpawnData, (Asset), VictoryCondition, FinishPosition, HasBoss, BossData, RunDirection, WithAutoAim,
             AdditionalUnitsCount, InitialHero, BarrelHealthMultiplier, Multipliers, EnemiesCount, Items, RoadData);
};

struct LevelsCollection : GenericItemsCollection<LevelSpawnData*> {
    DESCRIBE(LevelsCollection, (GenericItemsCollection<LevelSpawnData*>));
};

// An item that a level designer places in an editor scene.
class ConstructionItem : public Component {
public:
    // Where it stands on the road, on the ground.
    LevelSpawnItem ToSpawnItem() const;

    LevelItemType Type = LevelItemType::Enemy;
    battle::EnemyData* EnemyData = nullptr;
    BarrelRewardType BarrelReward = BarrelRewardType::Weapon;
    WeaponConfig* Weapon = nullptr;
    HeroConfig* Hero = nullptr;
    std::vector<BoostData> Gates;
    TemplateOf<DamageableObstacle> Fence;

private:
    DESCRIBE(ConstructionItem, (Component), Type, EnemyData, BarrelReward, Weapon, Hero, Gates, Fence);
};

// Declared by the older editor scenes; nothing reads it.
class ConstructionBarrel : public Component {
public:
    WeaponConfig* WeaponBonus = nullptr;
    HeroConfig* HeroBonus = nullptr;

private:
    DESCRIBE(ConstructionBarrel, (Component), WeaponBonus, HeroBonus);
};

// What a test spawner of the older levels does.
class AbstractBattleGameSpawner : public Component {
public:
    virtual void Activate(const LevelSpawnData& data) = 0;
    virtual void Deactivate() = 0;

private:
    DESCRIBE(AbstractBattleGameSpawner, (Component));
};

} // namespace greenhold::battle::construction
