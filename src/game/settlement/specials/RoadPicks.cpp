/*
 * Checks one location's road for levels that are passed by a tap although they hold something a
 * tap would lose. PicksOf gathers the visitors, quest parts and capsules by level, and
 * RoadPickFaults compares each with the reward of its level, using LostOn to name what would go.
 * Nothing is changed; the result is text only.
 */
#include "game/settlement/specials/RoadPicks.h"

#include <algorithm>

#include "game/campaign/progression/LevelsRewards.h"
#include "game/settlement/capsules/CryoCapsules.h"
#include "game/story/SpecialCharacters.h"

namespace greenhold::settlement {

namespace {

struct Pick {
    int Level = 0;
    std::string What;
};

std::vector<Pick> PicksOf(const RoadLayout& road) {
    std::vector<Pick> picks;
    for (const SpecialCharacterData* visitor : road.Visitors) {
        picks.push_back({visitor->UnlockHeroLevel, fmt::format("the visitor {}", visitor->Name())});
        for (const int level : visitor->UnlockPartsLevels)
            picks.push_back({level, fmt::format("a part of the quest of {}", visitor->Name())});
    }
    for (const CapsuleData* capsule : road.Capsules)
        picks.push_back({capsule->UnlockLevel, fmt::format("the capsule {}", capsule->Name())});
    // Stable, so picks on one level keep the order in which they were gathered and the lines come
    // out the same each time.
    std::ranges::stable_sort(picks, {}, &Pick::Level);
    return picks;
}

// What the level holds that a pick would swallow.
std::vector<std::string> LostOn(const LevelReward& reward) {
    std::vector<std::string> lost;
    if (reward.HasChestReward) lost.push_back(fmt::format("its {} chest", reward.Chest));
    if (reward.Part) lost.push_back(fmt::format("its estate part {}", reward.Part->Name()));
    // Caps are still counted after a tap, and an amount of 0 loses nothing.
    for (const auto& [type, amount] : reward.Rewards)
        if (type != SupplyType::Caps && amount != 0) lost.push_back(fmt::format("its {} {}", amount, type));
    if (reward.Enemy != EnemyPowerType::Common) lost.push_back(fmt::format("its {} marker", reward.Enemy));
    return lost;
}

} // namespace

std::vector<std::string> RoadPickFaults(const RoadLayout& road) {
    std::vector<std::string> faults;
    for (const Pick& pick : PicksOf(road)) {
        const std::string where =
            fmt::format("location {}, level {}: {} is passed by a tap", road.Location, pick.Level, pick.What);
        // Tested before the range check, so it is reported even if the rewards do not reach that
        // level. One pick can give several lines: a chest on the last level gives two.
        if (pick.Level == road.LevelsCount)
            faults.push_back(fmt::format("{}, but the location's last level must be a battle", where));
        // Levels start at 1 and the rewards at 0, so level 5 reads entry 4 and level 0 must not
        // get through.
        if (pick.Level < 1 || pick.Level > road.Rewards.Count()) continue;
        const LevelReward& reward = road.Rewards[pick.Level - 1];
        if (reward.OverrideType == BattleRewardOverrideType::Enemy)
            faults.push_back(fmt::format("{}, but its reward sets an enemy in its place", where));
        for (const std::string& lost : LostOn(reward))
            faults.push_back(fmt::format("{}, and {} would be lost", where, lost));
    }
    return faults;
}

} // namespace greenhold::settlement
