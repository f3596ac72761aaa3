#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Sprite.h"

namespace greenhold {

class BattleLevelsProgression;
class GameObserver;
class GameObserversUpdater;
class ISaveLoad;
class Image;
class ScenesSwitcher;
class Text;

// A timed goal of the campaign: a trigger of the settlement starts it, it aims at one battle level, and another
// trigger ends it. Its hours are only shown; nothing fails or pays when they run out.
struct BattleMissionInfo {
    // 1-based: the number of the level aimed at.
    int FinishLevel = 1;
    // On the levels map and the battle's panel.
    Sprite* MapIcon = nullptr;
    // On squad building's progress bar.
    Sprite* BattleIcon = nullptr;
    int HoursDuration = 1;
    GameObserver* StartTrigger = nullptr;
    GameObserver* FinishTrigger = nullptr;

    DESCRIBE(BattleMissionInfo, (), FinishLevel, MapIcon, BattleIcon, HoursDuration, StartTrigger, FinishTrigger);
};

// The missions, each known by its place in the list.
struct BattleMissionsConfig : Asset {
    std::vector<BattleMissionInfo> Missions;

    void Validate() const;

    DESCRIBE(BattleMissionsConfig, (Asset), Missions);
};

// The running mission, in the file outside the save groups: there while it runs, gone once it has ended.
struct BattleMissionSaveData {
    int CurrentIndex = 0;
    // Local time.
    DateTime FinishDateTime{};

    DESCRIBE(BattleMissionSaveData, (), CurrentIndex, FinishDateTime);
};

// The countdown to a mission's end, in hours and minutes of the day: whole days are not shown, and the last minute of
// an hour rolls the countdown one hour on, for as long as the mission runs. Owned by the missions.
class MissionTimer : public Scope {
public:
    explicit MissionTimer(DateTime finish) : _finishDateTime(finish) {}

    void Tick(DateTime now);
    // With less than a minute of the hour left, the end moves one hour on; the saved end stays.
    void TryReset(DateTime now);
    DateTime Finish() const { return _finishDateTime; }

    // "HH:MM" of the hours within the day and the minutes within the hour. A minute that has begun counts as gone, so
    // that five hours just started read 04:59.
    static std::string FormatValue(std::chrono::milliseconds left);

    Event<const std::string&> Ticked;

private:
    DateTime _finishDateTime;
};

// Starts, shows and ends the timed missions: in the settlement it listens to their triggers, elsewhere it only shows
// the one that runs, and in a battle only while the level aimed at is still ahead. Owned by a scene's context; the
// settlement, the battle and the map read it.
class BattleMissions : public Service, public IInitializable, public ITickable {
public:
    static constexpr const char* SaveKey = "BattleMissionSaveData";

    // Without the settlement's triggers, the scene only shows the mission.
    BattleMissions(const BattleMissionsConfig& missions, BattleLevelsProgression& progression, ScenesSwitcher& scenes,
                   ISaveLoad& saves, GameObserversUpdater* triggers);

    void Initialize() override;
    void Tick() override;

    bool IsActive() const { return CurrentData.has_value(); }
    // Only while one is active.
    const BattleMissionInfo& Current() const;
    // The running mission when it aims at that 1-based level number, else null.
    const BattleMissionInfo* AimingAt(int level) const;
    MissionTimer* Timer() const { return _timer.get(); }

    // A mission started while another runs replaces it.
    void CreateMission(int index);
    void ClearData();

    // Hears each tick's text for as long as its owner lives, while there is a timer.
    void TryAddTimerTickListener(Scope* owner, std::function<void(const std::string&)> listener);

    std::optional<BattleMissionSaveData> CurrentData;

private:
    void Load();
    void CreateTimer();
    void ListenToTriggers();

    const BattleMissionsConfig& _missions;
    BattleLevelsProgression& _levelsProgression;
    ScenesSwitcher& _scenes;
    ISaveLoad& _saves;
    GameObserversUpdater* _triggers;
    std::unique_ptr<MissionTimer> _timer;
};

// The running mission on a panel: the time left and, where the panel has places for them, its picture and what it
// asks; nothing while none runs.
class MissionTimerView : public Component {
public:
    void CheckContent() const override;
    // Shown only while a mission runs.
    void Show(BattleMissions& missions);
    void Hide() { Owner().SetActive(false); }
    const std::string& Time() const { return _shown; }

private:
    void SetTime(const std::string& text);

    Ref<Image> _icon;
    Ref<Text> _time;
    Ref<Text> _description;
    std::string _shown;

    DESCRIBE(MissionTimerView, (Component), _icon, _time, _description);
};

// The button of a mission's widget that tells what the mission asks, for a while. A tap while it shows does nothing.
class BattleMissionDescriptionActivator : public Component {
public:
    void CheckContent() const override;
    bool IsShowing() const { return _descriptionContainer->IsActive(); }

private:
    void OnCreate() override;
    Task<> ShowDescription();

    float _activeDuration = 2.5f;
    Ref<Object> _descriptionContainer;

    DESCRIBE(BattleMissionDescriptionActivator, (Component), _activeDuration, _descriptionContainer);
};

} // namespace greenhold
