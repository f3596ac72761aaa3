#pragma once

#include <chrono>

#include "engine/base/Event.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "game/core/formulas/Calculator.h"

namespace greenhold {

// The settlement's clock, in whole seconds. It stands still while the game is closed, and its counters are in place
// before anything can read them. Owned by the settlement context.
class GameTimeService : public Service, public ITickable, public IVariablesProvider {
public:
    static constexpr int LENGHT_OF_DAY = 720;

    // From 0 up to, but not including, 1.
    float DayProgress() const { return static_cast<float>(SecondOfDay()) / LENGHT_OF_DAY; }
    int SecondOfDay() const { return GameTimeElapsedSeconds % LENGHT_OF_DAY; }
    int DaysElapsed() const { return GameTimeElapsedSeconds / LENGHT_OF_DAY; }
    // Seconds since 1970 by the device's clock, cut to 32 bits.
    int Timestamp() const;

    void Tick() override;
    // Steps the game seconds alone, paused or not, with an `EverySecondTick` for each and no `NewDay`.
    void MoveGameTime(int nextTime);

    FormulaVariables AddVariables() override;

    // Real seconds played, which always run.
    int ElapsedSeconds = 0;
    // Game seconds, which the timeline may pause.
    int GameTimeElapsedSeconds = 0;
    bool IsGameTimePaused = false;

    Event<> NewDay;
    // Also while the game seconds are paused; they have not been counted yet when it is raised.
    Event<> EverySecondTick;
    Event<> EveryFrameTick;

private:
    float _fraction = 0;
};

// A source of today's date that can be set.
class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual DateTime Today() const = 0;
    virtual void SetToday(DateTime date) = 0;
};

class FakeTimeProvider final : public ITimeProvider {
public:
    explicit FakeTimeProvider(DateTime start) { SetToday(start); }

    DateTime Today() const override { return _today; }
    void SetToday(DateTime date) override { _today = std::chrono::floor<std::chrono::days>(date); }

private:
    DateTime _today;
};

} // namespace greenhold
