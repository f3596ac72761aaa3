#pragma once

#include <string>

#include "game/campaign/heroes/HeroName.h"
#include "game/core/utility/GenericItemsCollection.h"
#include "game/economy/estates/Estate.h"

namespace greenhold {

class BattleLevelsProgression;

enum class EnemyPowerType { Common, Elite, Boss };
DESCRIBE_ENUM(EnemyPowerType, Common, Elite, Boss);

enum class BattleRewardOverrideType { None, Enemy, Chest, SpecialCharacter };
DESCRIBE_ENUM(BattleRewardOverrideType, None, Enemy, Chest, SpecialCharacter);

// What a battle pays at once; the other supplies of a reward reach the settlement when the player returns.
constexpr bool IsCurrency(SupplyType type) {
    return type == SupplyType::Caps || type == SupplyType::Gems || type == SupplyType::DevoCrystal;
}

struct LevelReward {
    // What stands for the level on the road.
    BattleRewardOverrideType GetPlacementType() const;
    std::string ToString() const;

    SuppliesAmountSDictionary Rewards;
    bool HasChestReward = false;
    // A `Common` chest only stands for the level's own supplies.
    HeroRarity Chest = HeroRarity::Rare;
    EnemyPowerType Enemy = EnemyPowerType::Common;
    Estate* Part = nullptr;
    BattleRewardOverrideType OverrideType = BattleRewardOverrideType::None;

    DESCRIBE(LevelReward, (), Rewards, HasChestReward, Chest, Enemy, Part, OverrideType);
};

// One location's rewards, by level index.
struct LevelsRewards : GenericItemsCollection<LevelReward> {
    // The share of each currency that a lost battle still pays.
    OrderedMap<SupplyType, float> GameOverRewardsMultipliers;

    DESCRIBE(LevelsRewards, (GenericItemsCollection<LevelReward>), GameOverRewardsMultipliers);
};

struct LevelsRewardsCollection : GenericItemsCollection<LevelsRewards*> {
    // Later locations share the last entry.
    LevelsRewards& OfLocation(int index) const { return *(*this)[Clamp(index, 0, Count() - 1)]; }

    DESCRIBE(LevelsRewardsCollection, (GenericItemsCollection<LevelsRewards*>));
};

// The reward of any level of the current location, also past the authored ones. Owned by the scene's context.
class LevelsRewardsDistributor : public Service {
public:
    LevelsRewardsDistributor(const LevelsRewardsCollection& collection, const BattleLevelsProgression& progression)
        : _collection(collection), _progression(progression) {}

    const LevelsRewards& LevelRewards() const;
    int LevelsCount() const;
    const OrderedMap<SupplyType, float>& GameOverRewardsMultipliers() const {
        return LevelRewards().GameOverRewardsMultipliers;
    }
    LevelReward GetReward(int levelIndex) const;
    // The amount of the last level that gives any, which need not be the largest.
    int GetMaxRewardValue(SupplyType type) const;

private:
    const LevelsRewardsCollection& _collection;
    const BattleLevelsProgression& _progression;
};

} // namespace greenhold
