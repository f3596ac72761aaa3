/*
 * Builds analytics events for battles, received heroes and bought chests as a name with text
 * parameters. The battle events read the level and location at the moment of the call, so a finish
 * event must be built before the progression moves on if it is to name the level just played.
 */
#include "game/campaign/CampaignEvents.h"

#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/analytics/EventCreators.h"

namespace greenhold {

AnalyticsEventData BattleAnalyticEventsCreator::CreateStartBattleEventData(const BattleLevelsProgression& progress) {
    // Indices count from 0 and the event's numbers from 1: level index 4 at location index 0 goes
    // out as `LevelName(5)` and `LocationName(1)`.
    return {"battle_start",
            {{"name", detail::LevelName(progress.CurrentLevelIndex() + 1)},
             {"location", detail::LocationName(progress.CurrentLocationIndex() + 1)}}};
}

AnalyticsEventData BattleAnalyticEventsCreator::CreateFinishBattleEventData(const BattleLevelsProgression& progress,
                                                                            bool succeeded) {
    return {"battle_finish",
            {{"name", detail::LevelName(progress.CurrentLevelIndex() + 1)},
             {"result", succeeded ? "win" : "lose"},
             {"location", detail::LocationName(progress.CurrentLocationIndex() + 1)}}};
}

AnalyticsEventData UnlockAnalyticEventsCreator::CreateReceiveHeroEventData(HeroName hero, int gecLevel) {
    return {"receive_hero", {{"name", EnumName(hero)}, {"gec_level", std::to_string(gecLevel)}}};
}

AnalyticsEventData UnlockAnalyticEventsCreator::CreateChestPurchasedEventData(HeroRarity rarity, int gecLevel) {
    return {"chest_purchased", {{"rarity", EnumName(rarity)}, {"gec_level", std::to_string(gecLevel)}}};
}

AnalyticsEventData UnlockAnalyticEventsCreator::CreateFirstChestPurchasedEventData(HeroRarity rarity, int gecLevel) {
    // Reuses the parameters of the ordinary purchase, so a key added there appears in both events.
    return {"first_chest_purchased", CreateChestPurchasedEventData(rarity, gecLevel).Parameters};
}

} // namespace greenhold
