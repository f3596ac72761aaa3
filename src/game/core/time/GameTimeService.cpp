/*
 * Turns frame time into whole seconds and raises the frame, second and day events that other
 * services hang their work on.
 */
#include "game/core/time/GameTimeService.h"

namespace greenhold {

int GameTimeService::Timestamp() const {
    return static_cast<int>(std::chrono::floor<std::chrono::seconds>(Time::UtcNow()).time_since_epoch().count());
}

void GameTimeService::Tick() {
    const int dayAtStart = DaysElapsed();
    EveryFrameTick.Raise();
    _fraction += Time::WholeDelta();
    // A long frame is caught up second by second: 0.25 carried over plus a delta of 2 gives two
    // ticks and leaves 0.25.
    while (_fraction >= 1) {
        _fraction -= 1;
        ++ElapsedSeconds;
        EverySecondTick.Raise();
        if (IsGameTimePaused) continue;
        ++GameTimeElapsedSeconds;
        if (DaysElapsed() != dayAtStart) NewDay.Raise();
    }
}

void GameTimeService::MoveGameTime(int nextTime) {
    while (GameTimeElapsedSeconds < nextTime) {
        ++GameTimeElapsedSeconds;
        EverySecondTick.Raise();
    }
}

FormulaVariables GameTimeService::AddVariables() {
    return {{"day_number", [this] { return static_cast<float>(DaysElapsed() + 1); }}};
}

} // namespace greenhold
