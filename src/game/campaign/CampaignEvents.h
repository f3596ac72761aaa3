#pragma once

#include "game/campaign/heroes/HeroName.h"
#include "game/core/analytics/CustomEvents.h"

// These only build events; their callers hand them to `CustomEvents::SendEvent`.
namespace greenhold {

class BattleLevelsProgression;

namespace BattleAnalyticEventsCreator {

// Of the level that the progression is at.
AnalyticsEventData CreateStartBattleEventData(const BattleLevelsProgression& progress);
AnalyticsEventData CreateFinishBattleEventData(const BattleLevelsProgression& progress, bool succeeded);

} // namespace BattleAnalyticEventsCreator

namespace UnlockAnalyticEventsCreator {

AnalyticsEventData CreateReceiveHeroEventData(HeroName hero, int gecLevel);
AnalyticsEventData CreateChestPurchasedEventData(HeroRarity rarity, int gecLevel);
AnalyticsEventData CreateFirstChestPurchasedEventData(HeroRarity rarity, int gecLevel);

} // namespace UnlockAnalyticEventsCreator
} // namespace greenhold
