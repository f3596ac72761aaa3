/*
 * Writes currency counts to the save and keeps a saved list of level indices whose rewards are
 * paid later. Add puts a level on the list and saves it at once. Initialize reads the list back
 * and, when the active scene is the main gameplay one, pays each entry into the storages, then
 * saves the emptied list. Rewards are looked up by index at payment, so the list holds no amounts.
 */
#include "game/battle/run/BattleRewards.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold::battle {
namespace {

constexpr std::string_view BattleRewardsKey = "BattleRewards";

} // namespace

void CurrencySaver::Save() {
    Log::Info("[CurrencySaver] Save");
    for (const SupplyType type : CurrencyTypes)
        _saves.Save(EnumName(type), _storages[type].Count(), SaveGroup::Storages);
}

void BattleRewardsSaver::Initialize() {
    // The list is read before the scene check, so that in other scenes Add extends the saved
    // entries instead of overwriting them.
    _levelsRewardsToApply = _saves.Load(BattleRewardsKey, std::vector<int>());
    const std::string& active = Global<World>().ActiveScene().Name();
    if (active != _scenes.GetActualMainGameplayScene()) return;
    Log::Info("[BattleRewardsSaver] {}", active);
    Apply();
}

void BattleRewardsSaver::Add(int levelIndex) {
    const LevelReward reward = _rewards.GetReward(levelIndex);
    if (!reward.HasChestReward || reward.Chest != HeroRarity::Common) return;
    _levelsRewardsToApply.push_back(levelIndex);
    Write();
}

void BattleRewardsSaver::Apply() {
    for (const int index : _levelsRewardsToApply) Grant(_rewards.GetReward(index));
    _levelsRewardsToApply.clear();
    Write();
}

void BattleRewardsSaver::Grant(const LevelReward& reward) {
    for (const auto& [type, count] : reward.Rewards) _storages[type].PutImmediately(type, count);
    if (!reward.HasChestReward || reward.Chest == HeroRarity::Common) return;
    for (const ChestReward& each : _chestRewardsDistributor.GetRewards(reward.Chest)) {
        if (IsHeroCard(each.RewardType) && each.Hero) {
            const HeroName hero = each.Hero->Info.Name;
            if (each.Hero->IsNewHero) {
                _heroesStorage.UnlockHero(ToRarity(each.RewardType), hero);
                // The unlock itself uses up one card: a new hero with a value of 3 is unlocked and
                // given 2 cards.
                if (each.Value > 1) _heroesStorage.AddCards(hero, each.Value - 1);
            } else {
                _heroesStorage.AddCards(hero, each.Value);
            }
        } else {
            const SupplyType type = ToSupply(each.RewardType);
            _storages[type].PutImmediately(type, each.Value);
        }
    }
}

void BattleRewardsSaver::Write() const {
    _saves.Save(BattleRewardsKey, _levelsRewardsToApply);
}

} // namespace greenhold::battle
