/*
 * Grants chest entries to the player and keeps the ungranted ones in the saves. FillRewards writes
 * down a rolled chest, the TryRemove methods strike entries off, and ApplyAllRewards grants what
 * is left. When a scene starts, Initialize loads a leftover record and has it applied once the
 * storages are loaded. Hero grants carry the level that GecLevelHolder worked out, so that has to
 * be initialized first.
 */
#include "game/campaign/chests/ChestRewardsTracker.h"

#include "engine/async/Waits.h"
#include "game/campaign/CampaignEvents.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold {
namespace {

constexpr std::string_view PendingKey = "BattleChestReward";

} // namespace

void GecLevelHolder::Initialize() {
    std::optional<int> level;
    for (const Estate* each : _estates.GetAll()) {
        const Estate& estate = *each;
        if (estate.Group() != EstateGroup::GEC) continue;
        // With levels 1, 2 and 3 and the first two obtained, level becomes 1, then 2, and stays 2.
        // With none obtained, the first gives 1 - 1 = 0. Levels are not compared, so the last
        // obtained one in GetAll's order decides.
        if (_estates.IsObtained(estate))
            level = estate.GetLevel();
        else if (!level)
            level = estate.GetLevel() - 1;
    }
    _level = level.value_or(0);
}

void ChestRewardsGranter::Grant(const SimpleChestReward& reward, int gecLevel) {
    if (!reward.Hero) {
        const SupplyType supply = ToSupply(reward.RewardType);
        _storages[supply].PutImmediately(supply, reward.Value);
        SaveCount(supply);
        return;
    }
    const HeroName hero = reward.Hero->Name;
    int cards = reward.Value;
    if (!_heroes.IsUnlocked(hero)) {
        _heroes.UnlockHero(hero);
        // Unlocking uses up one card: 10 cards of a locked hero leave 9 to add, and 1 leaves none.
        --cards;
    }
    if (cards > 0) _heroes.AddCards(hero, cards);
    CustomEvents::SendEvent(UnlockAnalyticEventsCreator::CreateReceiveHeroEventData(hero, gecLevel));
}

bool ChestRewardsGranter::Unlocks(const ChestReward& reward) const {
    return reward.Hero && !_heroes.IsUnlocked(reward.Hero->Info.Name);
}

void ChestRewardsGranter::SaveCount(SupplyType type) {
    _saveLoad.Save(EnumName(type), _storages[type].CountWithIncoming(), SaveGroup::Storages);
}

void ChestRewardsTracker::Initialize() {
    SaveData = _saveLoad.TryLoad<ChestRewardsSaveData>(PendingKey, SaveGroup::Rewards);
    if (SaveData) TryApplyAllRewards();
}

void ChestRewardsTracker::FillRewards(HeroRarity rarity, const std::vector<ChestReward>& rewards,
                                      const std::optional<ChestReward>& additional, bool isAdditionalFree) {
    // Replaces the former record whole, so whatever is still pending in it must be granted before.
    SaveData = ChestRewardsSaveData{{}, {}, rarity, isAdditionalFree};
    for (const ChestReward& reward : rewards) SaveData->ChestRewards.push_back(SimpleChestReward::Of(reward));
    if (additional) SaveData->AdditionalReward = SimpleChestReward::Of(*additional);
    Save();
}

void ChestRewardsTracker::TryRemoveReward(const ChestReward& reward) {
    if (!SaveData || SaveData->ChestRewards.empty()) return;
    auto& pending = SaveData->ChestRewards;
    // Currencies match by type, cards by hero as well. One entry goes per call, even if the chest
    // names a hero twice.
    const auto match = std::ranges::find_if(pending, [&](const SimpleChestReward& saved) {
        return saved.RewardType == reward.RewardType &&
               (!reward.Hero || (saved.Hero && saved.Hero->Name == reward.Hero->Info.Name));
    });
    if (match != pending.end()) pending.erase(match);
    // An additional reward that is not free would be dropped by ApplyAllRewards anyway, so it does
    // not keep the record alive.
    if (pending.empty() && !SaveData->IsAdditionalFree)
        Clear();
    else
        Save();
}

void ChestRewardsTracker::TryRemoveAdditionalReward() {
    if (!SaveData || !SaveData->AdditionalReward) return;
    SaveData->AdditionalReward.reset();
    Save();
}

void ChestRewardsTracker::ApplyAllRewards() {
    if (!SaveData) return;
    // The list is emptied before the grants, so a second call does not grant it again, though
    // Clear leaves SaveData set.
    for (const SimpleChestReward& reward : std::exchange(SaveData->ChestRewards, {}))
        _granter.Grant(reward, _gecLevel.Level());
    if (const auto additional = std::exchange(SaveData->AdditionalReward, {}); additional && SaveData->IsAdditionalFree)
        _granter.Grant(*additional, _gecLevel.Level());
    Clear();
}

void ChestRewardsTracker::Save() {
    if (SaveData) _saveLoad.Save(PendingKey, *SaveData, SaveGroup::Rewards);
}

void ChestRewardsTracker::Clear() {
    _saveLoad.DeleteKey(PendingKey, SaveGroup::Rewards);
}

Task<> ChestRewardsTracker::TryApplyAllRewards() {
    // Grant adds to the storages and saves their counts, so they must hold the loaded amounts
    // first.
    co_await While([this] { return !_granter.GetStorages().IsLoaded(); });
    ApplyAllRewards();
}

} // namespace greenhold
