#include "engine/di/Context.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/time/LinearTimelineBehaviour.h"
#include "game/core/time/OccasionsTimeline.h"

namespace greenhold {
namespace {

constexpr std::string_view GameTimeElapsedKey = "gametimeelapsed";

// The counters are read as the clock is made, not when the dispatcher gets here: by then others have read the clock.
class GameTimeSaves : public Service, public ISaveBehaviour {
public:
    static std::unique_ptr<GameTimeService> MakeClock(Container& container) {
        const auto load = [&saves = container.Resolve<ISaveLoad>()](std::string_view key) {
            return std::clamp(saves.Load(key, 0, SaveGroup::Default), 0, IntMax / 2);
        };
        auto clock = std::make_unique<GameTimeService>();
        clock->ElapsedSeconds = load(ElapsedSecondsKey);
        clock->GameTimeElapsedSeconds = load(GameTimeElapsedKey);
        return clock;
    }

    GameTimeSaves(GameTimeService& clock, ISaveLoad& saves) : _clock(clock), _saves(saves) {}

    // The counters go to the disk with every second, as the rest of the game does with each change: a kill loses no
    // play time, and the seconds that decide between this game and its cloud copy are never behind the files.
    LoadingResultType Load() override {
        _clock.EverySecondTick.Subscribe(this, [this] { OnAppSave(); });
        return LoadingResultType::OK;
    }

    void OnAppSave() override {
        _saves.Save(ElapsedSecondsKey, _clock.ElapsedSeconds, SaveGroup::Default);
        _saves.Save(GameTimeElapsedKey, _clock.GameTimeElapsedSeconds, SaveGroup::Default);
    }

private:
    GameTimeService& _clock;
    ISaveLoad& _saves;
};

} // namespace

class TimeflowInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.BindFactory<GameTimeService>(&GameTimeSaves::MakeClock);
        container.Bind<GameTimeSaves>();
        container.Bind<OccasionsTimeline>();
        container.Bind<LinearTimelineBehaviour>(std::ref(*_timelineData));
    }

    void Validate() const {
        if (!_timelineData) throw Error("'timelineData' is missing");
    }

private:
    LinearTimelineData* _timelineData = nullptr;

    DESCRIBE(TimeflowInstaller, (Installer), _timelineData);
};
REGISTER(TimeflowInstaller);

} // namespace greenhold
