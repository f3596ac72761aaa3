#pragma once

#include "game/core/analytics/CustomEvents.h"

// These only build events; their callers hand them to `CustomEvents::SendEvent`. Those that name the campaign's types
// are in its layer.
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

} // namespace greenhold
