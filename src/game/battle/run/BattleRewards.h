#pragma once

#include <vector>

#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold {
class ChestRewardsDistributor;
class HeroesStorage;
class LevelsRewardsDistributor;
class ScenesSwitcher;
struct LevelReward;
} // namespace greenhold

namespace greenhold::battle {

// Writes the three currencies into the settlement's storages group after each payment of a battle. The battle's
// storages are loaded from the same save first, so what is written is the player's whole count. Owned by the battle's
// context.
class CurrencySaver : public Service {
public:
    CurrencySaver(ISaveLoad& saves, Storages& storages) : _saves(saves), _storages(storages) {}

    void Save();

    static constexpr SupplyType CurrencyTypes[] = {SupplyType::Caps, SupplyType::DevoCrystal, SupplyType::Gems};

private:
    ISaveLoad& _saves;
    Storages& _storages;
};

// Grants, once the settlement is up, the rewards of levels that were recorded for later. Owned by a scene's context.
class BattleRewardsSaver : public Service, public IInitializable {
public:
    BattleRewardsSaver(ChestRewardsDistributor& chests, HeroesStorage& heroes, LevelsRewardsDistributor& rewards,
                       Storages& storages, ISaveLoad& saves, ScenesSwitcher& scenes)
        : _chestRewardsDistributor(chests),
          _heroesStorage(heroes),
          _rewards(rewards),
          _storages(storages),
          _saves(saves),
          _scenes(scenes) {}

    void Initialize() override;
    // Only a level whose chest is `Common` is recorded; granting skips such chests, so it gives back its supplies.
    void Add(int levelIndex);

private:
    void Apply();
    void Grant(const LevelReward& reward);
    void Write() const;

    ChestRewardsDistributor& _chestRewardsDistributor;
    HeroesStorage& _heroesStorage;
    LevelsRewardsDistributor& _rewards;
    Storages& _storages;
    ISaveLoad& _saves;
    ScenesSwitcher& _scenes;
    std::vector<int> _levelsRewardsToApply;
};

} // namespace greenhold::battle
