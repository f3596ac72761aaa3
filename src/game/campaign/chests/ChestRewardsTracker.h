#pragma once

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "game/campaign/chests/ChestRewards.h"

namespace greenhold {

class ISaveLoad;
class Storages;
class LevelEstates;

// The VODE's level when the scene began, for analytics. Owned by the scene's context.
class GecLevelHolder : public Service, public IInitializable {
public:
    explicit GecLevelHolder(const LevelEstates& estates) : _estates(estates) {}

    void Initialize() override;
    int Level() const { return _level; }

private:
    const LevelEstates& _estates;
    int _level = 0;
};

// Puts an entry into the player's stock and into the saves in one go, so that a kill cannot part the two.
// Owned by the scene's context.
class ChestRewardsGranter {
public:
    ChestRewardsGranter(Storages& storages, HeroesStorage& heroes, ISaveLoad& saveLoad)
        : _storages(storages), _heroes(heroes), _saveLoad(saveLoad) {}

    void Grant(const SimpleChestReward& reward, int gecLevel);
    // Its hero is locked still, whatever the roll said.
    bool Unlocks(const ChestReward& reward) const;
    void SaveCount(SupplyType type);
    Storages& GetStorages() const { return _storages; }

private:
    Storages& _storages;
    HeroesStorage& _heroes;
    ISaveLoad& _saveLoad;
};

struct ChestRewardsSaveData {
    // Those not granted yet.
    std::vector<SimpleChestReward> ChestRewards;
    std::optional<SimpleChestReward> AdditionalReward;
    HeroRarity ChestRarity = HeroRarity::Rare;
    bool IsAdditionalFree = false;

    DESCRIBE(ChestRewardsSaveData, (), ChestRewards, AdditionalReward, ChestRarity, IsAdditionalFree);
};

// Keeps a rolled chest in the saves until all of it is granted. What an interrupted opening left is granted as the
// next scene starts. Owned by the scene's context.
class ChestRewardsTracker : public Service, public IInitializable {
public:
    ChestRewardsTracker(ISaveLoad& saveLoad, ChestRewardsGranter& granter, const GecLevelHolder& gecLevel)
        : _saveLoad(saveLoad), _granter(granter), _gecLevel(gecLevel) {}

    void Initialize() override;

    void FillRewards(HeroRarity rarity, const std::vector<ChestReward>& rewards,
                     const std::optional<ChestReward>& additional, bool isAdditionalFree);
    void TryRemoveReward(const ChestReward& reward);
    void TryRemoveAdditionalReward();
    // An additional reward that needs an ad is dropped.
    void ApplyAllRewards();
    void Save();
    void Clear();

    std::optional<ChestRewardsSaveData> SaveData;

private:
    Task<> TryApplyAllRewards();

    ISaveLoad& _saveLoad;
    ChestRewardsGranter& _granter;
    const GecLevelHolder& _gecLevel;
};

} // namespace greenhold
