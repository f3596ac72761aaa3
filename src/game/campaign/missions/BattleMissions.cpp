/*
 * Carries a timed mission from the save and the triggers to the panels that show it. Building
 * `BattleMissions` loads the saved mission into `CurrentData`; `Initialize` then either only shows
 * it or, where a trigger updater is given, subscribes to the triggers that create and clear
 * missions. The countdown is a separate object made from `CurrentData`, ticked with the scene, and
 * it hands its text to subscribed views. `CurrentData` alone tells whether a mission runs, and a
 * view shown before the timer exists gets no ticks.
 */
#include "game/campaign/missions/BattleMissions.h"

#include <fmt/format.h>

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;

// The hours within the day and the minutes within the hour, each with the sign of the span.
std::pair<long, long> HoursAndMinutesOf(milliseconds span) {
    // Both casts cut toward zero, so 49 h 30 min gives 1 and 30, while minus 90 minutes gives -1
    // and -30.
    return {static_cast<long>(std::chrono::duration_cast<hours>(span).count() % 24),
            static_cast<long>(std::chrono::duration_cast<minutes>(span).count() % 60)};
}

class BattleMissionsInstaller : public Installer {
public:
    void Validate() const {
        if (!_missions) throw Error("'missions' is missing");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_missions);
        container.Bind<BattleMissions>();
    }

    BattleMissionsConfig* _missions = nullptr;

    DESCRIBE(BattleMissionsInstaller, (Installer), _missions);
};

REGISTER(BattleMissionsInstaller);

// A trigger of the missions' own, which watches nothing: only a call of the updater's `Shoot` fires it.
class BattleMissionActiveObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override { return scene.Create<Check>(); }

private:
    struct Check : TriggerWatch {
        explicit Check(BattleMissions& missions) : Missions(missions) {}
        bool Holds() const override { return false; }

        BattleMissions& Missions;
    };

    DESCRIBE(BattleMissionActiveObserver, (GameObserver));
};

REGISTER(BattleMissionActiveObserver);

} // namespace

REGISTER(BattleMissionsConfig);
REGISTER(MissionTimerView);
REGISTER(BattleMissionDescriptionActivator);

// Other code leans on these checks: `ListenToTriggers` dereferences both triggers of a mission,
// and `FinishLevel` is compared as a 1-based number.
void BattleMissionsConfig::Validate() const {
    for (const BattleMissionInfo& mission : Missions) {
        if (mission.FinishLevel < 1) throw Error("a mission's finishLevel must be at least 1");
        if (mission.HoursDuration < 1) throw Error("a mission's hoursDuration must be at least 1");
        if (!mission.MapIcon || !mission.BattleIcon) throw Error("a mission needs its mapIcon and battleIcon");
        if (!mission.StartTrigger || !mission.FinishTrigger)
            throw Error("a mission needs its startTrigger and finishTrigger");
    }
}

void MissionTimer::Tick(DateTime now) {
    // The reset has to come before the text is made. With 30 seconds left the end first moves to
    // an hour from now, and listeners then get 00:59 instead of 00:00.
    TryReset(now);
    Ticked.Raise(FormatValue(_finishDateTime - now));
}

void MissionTimer::TryReset(DateTime now) {
    const auto [h, m] = HoursAndMinutesOf(_finishDateTime - now);
    // An end already past gives no positive part, so a mission whose hours ran out while the game
    // was closed also restarts at one hour. Only the timer's own copy of the end changes.
    if (h <= 0 && m <= 0) _finishDateTime = now + hours(1);
}

std::string MissionTimer::FormatValue(milliseconds left) {
    // The millisecond taken off turns an exact hour into 00:59. The floor at zero keeps a past end
    // at 00:00, which matters to callers that format without a `TryReset` first.
    const auto [h, m] = HoursAndMinutesOf(std::max(left - milliseconds(1), milliseconds(0)));
    return fmt::format("{:02}:{:02}", h, m);
}

BattleMissions::BattleMissions(const BattleMissionsConfig& missions, BattleLevelsProgression& progression,
                               ScenesSwitcher& scenes, ISaveLoad& saves, GameObserversUpdater* triggers)
    : _missions(missions), _levelsProgression(progression), _scenes(scenes), _saves(saves), _triggers(triggers) {
    Load();
}

void BattleMissions::Load() {
    if (!_saves.HasKey(SaveKey)) return;
    // The fallback's index of -1 fails the range check below. The struct's own default of 0 would
    // pass for the first mission.
    BattleMissionSaveData data = _saves.Load(SaveKey, BattleMissionSaveData{.CurrentIndex = -1});
    if (data.CurrentIndex < 0 || data.CurrentIndex >= std::ssize(_missions.Missions)) {
        // A mission that the list no longer has: its file is set aside as a damaged one is, and none runs.
        _saves.LeaveOut(SaveKey, fmt::format("mission {}, which the list lacks", data.CurrentIndex));
        return;
    }
    CurrentData = data;
}

void BattleMissions::Initialize() {
    // The second location has no missions of its own; one saved in the first stays as it was.
    if (_scenes.CompletedLevels() == 1) return;
    // The level index is 0-based and `FinishLevel` 1-based, so with a goal of 5 the mission still
    // shows at index 4, the fifth level itself, and is dropped from index 5 on. The drop clears
    // memory only; the saved file stays for the settlement to end.
    if (!_triggers) {
        // Outside the settlement a mission shows only on the way to the level it aims at; it is not ended here.
        if (CurrentData && _levelsProgression.CurrentLevelIndex() < Current().FinishLevel)
            CreateTimer();
        else
            CurrentData.reset();
        return;
    }
    ListenToTriggers();
}

// Sorts each mission by what has already happened: not started waits for its start, started and
// finished drops its leftover save, and started but unfinished waits for its finish and gets its
// countdown back.
void BattleMissions::ListenToTriggers() {
    for (int index = 0; index < std::ssize(_missions.Missions); ++index) {
        const BattleMissionInfo& mission = _missions.Missions[index];
        if (!_triggers->IsHappened(*mission.StartTrigger)) {
            _triggers->AddListener(*mission.StartTrigger, this, [this, index] { CreateMission(index); });
        } else if (_triggers->IsHappened(*mission.FinishTrigger)) {
            // Missions finished long ago reach this branch too, so the index check keeps them from
            // wiping the save of another one that runs.
            if (CurrentData && CurrentData->CurrentIndex == index) ClearData();
        } else {
            _triggers->AddListener(*mission.FinishTrigger, this, &BattleMissions::ClearData);
            CreateTimer();
        }
    }
}

void BattleMissions::Tick() {
    if (_timer) _timer->Tick(Time::LocalNow());
}

const BattleMissionInfo& BattleMissions::Current() const {
    if (!CurrentData) throw Error("no battle mission runs");
    return _missions.Missions.at(CurrentData->CurrentIndex);
}

const BattleMissionInfo* BattleMissions::AimingAt(int level) const {
    return IsActive() && Current().FinishLevel == level ? &Current() : nullptr;
}

// A bad index throws from `at` before the running mission is touched. A five-hour mission started
// at 10:00 is saved with its end at 15:00, so the countdown goes on across scenes.
void BattleMissions::CreateMission(int index) {
    const BattleMissionInfo& mission = _missions.Missions.at(index);
    CurrentData =
        BattleMissionSaveData{.CurrentIndex = index, .FinishDateTime = Time::LocalNow() + hours(mission.HoursDuration)};
    _saves.Save(SaveKey, *CurrentData);
    CreateTimer();
}

// Forgets the mission in memory and in the save, so that the next scene does not load it again.
void BattleMissions::ClearData() {
    CurrentData.reset();
    _saves.DeleteKey(SaveKey);
}

void BattleMissions::CreateTimer() {
    if (!CurrentData) return;
    // A new timer replaces the old one together with its `Ticked` event, so listeners of the old
    // timer are not carried over.
    _timer = std::make_unique<MissionTimer>(CurrentData->FinishDateTime);
}

void BattleMissions::TryAddTimerTickListener(Scope* owner, std::function<void(const std::string&)> listener) {
    // With no timer the listener is dropped, not kept for a later one.
    if (_timer) _timer->Ticked.Subscribe(owner, std::move(listener));
}

void MissionTimerView::CheckContent() const {
    if (!_time) throw Error("a mission timer needs its time");
}

void MissionTimerView::Show(BattleMissions& missions) {
    if (!missions.IsActive()) return Hide();
    // The picture and the description are optional on a panel; only the time is required by
    // `CheckContent`.
    if (_icon) _icon->SetSprite(missions.Current().MapIcon);
    if (_description) _description->SetText(Localize("battle_mission_description", missions.Current().FinishLevel));
    Owner().SetActive(true);
    // The time shows at once, not from the timer's next tick.
    if (const MissionTimer* timer = missions.Timer())
        SetTime(MissionTimer::FormatValue(timer->Finish() - Time::LocalNow()));
    missions.TryAddTimerTickListener(this, [this](const std::string& text) { SetTime(text); });
}

void MissionTimerView::SetTime(const std::string& text) {
    // Ticks come far more often than the minute changes, so the text component is touched only
    // when the string differs.
    if (text == _shown) return;
    _shown = text;
    _time->SetText(text);
}

void BattleMissionDescriptionActivator::CheckContent() const {
    if (!_descriptionContainer) throw Error("a mission's description button needs its descriptionContainer");
    if (!Owner().Get<Button>()) throw Error("a mission's description activator sits on a button");
}

void BattleMissionDescriptionActivator::OnCreate() {
    _descriptionContainer->SetActive(false);
    Owner().Require<Button>().Clicked.Subscribe(this, [this] {
        if (!IsShowing()) ShowDescription();
    });
}

// The container stays active until the shrinking ends, so `IsShowing` also turns away taps during
// both tweens. With the default duration that is 0.25 + 2.5 + 0.2, about 2.95 seconds.
Task<> BattleMissionDescriptionActivator::ShowDescription() {
    _descriptionContainer->SetActive(true);
    co_await Tween::Scale(this, _descriptionContainer, 1.f, 0.25f).From(0.f).Ease(Ease::OutBack);
    co_await Delay(_activeDuration);
    co_await Tween::Scale(this, _descriptionContainer, 0.f, 0.2f).Ease(Ease::InBack);
    _descriptionContainer->SetActive(false);
    // The shrink leaves the scale at 0; restoring it while hidden keeps the container visible to
    // whatever activates it next.
    _descriptionContainer->SetLocalScale(1);
}

} // namespace greenhold
