#pragma once

#include "game/core/analytics/CustomEvents.h"

// These only build events; their callers hand them to `CustomEvents::SendEvent`. The campaign's types lie in a layer
// above, and so are taken as templates.
namespace greenhold {

namespace BattleAnalyticEventsCreator {

namespace detail {
inline std::string LevelName(int number) {
    return fmt::format("level_{}", number);
}
inline std::string LocationName(int number) {
    return fmt::format("location_{}", number);
}
} // namespace detail

template <class Progress>
AnalyticsEventData CreateStartBattleEventData(const Progress& progress) {
    return {"battle_start",
            {{"name", detail::LevelName(progress.CurrentLevelIndex() + 1)},
             {"location", detail::LocationName(progress.CurrentLocationIndex() + 1)}}};
}

template <class Progress>
AnalyticsEventData CreateFinishBattleEventData(const Progress& progress, bool succeeded) {
    return {"battle_finish",
            {{"name", detail::LevelName(progress.CurrentLevelIndex() + 1)},
             {"result", succeeded ? "win" : "lose"},
             {"location", detail::LocationName(progress.CurrentLocationIndex() + 1)}}};
}

inline AnalyticsEventData CreateStartBattleDialogueEventData(int level) {
    return {"intro_battle_dialogue_start", {{"name", detail::LevelName(level)}}};
}

inline AnalyticsEventData CreateFinishBattleDialogueEventData(int level) {
    return {"intro_battle_dialogue_finish", {{"name", detail::LevelName(level)}}};
}

inline AnalyticsEventData CreateStartComicsEventData() {
    return {"start_comics", {}};
}

inline AnalyticsEventData CreateComicsStepFinishedEventData(int step) {
    return {"comics_step_finished", {{"step", std::to_string(step)}}};
}

inline AnalyticsEventData CreateFinishComicsEventData() {
    return {"finish_comics", {}};
}

} // namespace BattleAnalyticEventsCreator

namespace UnlockAnalyticEventsCreator {

template <class HeroName>
AnalyticsEventData CreateReceiveHeroEventData(HeroName hero, int gecLevel) {
    return {"receive_hero", {{"name", EnumName(hero)}, {"gec_level", std::to_string(gecLevel)}}};
}

template <class HeroRarity>
AnalyticsEventData CreateChestPurchasedEventData(HeroRarity rarity, int gecLevel) {
    return {"chest_purchased", {{"rarity", EnumName(rarity)}, {"gec_level", std::to_string(gecLevel)}}};
}

template <class HeroRarity>
AnalyticsEventData CreateFirstChestPurchasedEventData(HeroRarity rarity, int gecLevel) {
    return {"first_chest_purchased", CreateChestPurchasedEventData(rarity, gecLevel).Parameters};
}

} // namespace UnlockAnalyticEventsCreator
} // namespace greenhold
