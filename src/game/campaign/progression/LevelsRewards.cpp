/*
 * Works out what a level pays and what marks it on the road. Levels within the location use their
 * authored reward; those past its end borrow the looped level's reward, with amounts that grow
 * with each further level.
 */
#include "game/campaign/progression/LevelsRewards.h"

#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold {

REGISTER(LevelsRewards);
REGISTER(LevelsRewardsCollection);

BattleRewardOverrideType LevelReward::GetPlacementType() const {
    if (OverrideType != BattleRewardOverrideType::None) return OverrideType;
    return HasChestReward ? BattleRewardOverrideType::Chest : BattleRewardOverrideType::Enemy;
}

std::string LevelReward::ToString() const {
    std::string text;
    for (const auto& [type, amount] : Rewards) text += fmt::format("{}:{}, ", type, amount);
    if (HasChestReward) text += fmt::format("\n {}", Chest);
    if (Enemy != EnemyPowerType::Common) text += fmt::format("\n {}", Enemy);
    if (Part) text += fmt::format("\n {}", Part->Name());
    if (OverrideType != BattleRewardOverrideType::None) text += fmt::format("\n Override: {}", OverrideType);
    return text;
}

const LevelsRewards& LevelsRewardsDistributor::LevelRewards() const {
    return _collection.OfLocation(_progression.CurrentLocationIndex());
}

int LevelsRewardsDistributor::LevelsCount() const {
    return _progression.LevelsCount();
}

LevelReward LevelsRewardsDistributor::GetReward(int levelIndex) const {
    // A copy, so the changes below leave the authored reward alone.
    LevelReward reward = LevelRewards()[_progression.GetLoopedLevelIndex(levelIndex)];
    if (const std::optional<int> loops = _progression.TryGetLoopLevelsLoopCount(levelIndex)) {
        // Past the end only the supply types of the looped level are paid, but with new amounts.
        // If the last authored Caps amount is 50, the second level past the end pays 50 + 2 * 3 =
        // 56.
        reward.Part = nullptr;
        for (auto& [type, amount] : reward.Rewards)
            amount = GetMaxRewardValue(type) + *loops * (type == SupplyType::Caps ? 3 : 1);
    }
    return reward;
}

int LevelsRewardsDistributor::GetMaxRewardValue(SupplyType type) const {
    // Searches backwards within the shorter of the two lists, as their lengths may differ. Zero
    // amounts are skipped, and a type never given yields 0.
    for (int index = std::min(LevelsCount(), LevelRewards().Count()) - 1; index >= 0; --index)
        if (const int* amount = LevelRewards()[index].Rewards.Find(type); amount && *amount != 0) return *amount;
    return 0;
}

} // namespace greenhold
