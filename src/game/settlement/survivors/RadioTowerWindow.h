#pragma once

#include "game/settlement/construction/BuildingWindow.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class Container;
class GameTimeService;
class Graphic;
class Image;
class Storages;
class Text;
class GreenButton;
} // namespace greenhold

namespace greenhold::settlement {

class LocationSurvivors;
class WorkersSpawner;
struct RadioTowerSettings;

// Calls new workers in up to the limit that the houses set, then counts down until the next call; gems shorten the
// wait by a tenth of it at a time. A countdown that ends with the window closed points the HUD at the tower.
class RadioTowerWindow : public BuildingWindow {
public:
    void Inject(Container& container, LocationSurvivors& survivors, WorkersSpawner& spawner, GameTimeService& clock,
                Storages& storages, const RadioTowerSettings& settings, InGameNotifications& notifications,
                Buildings& buildings, LevelEstates& levelEstates);

    // In real seconds, 0 when a call can be made.
    int GetRemainRecalling() const;
    bool IsRecalling() const { return GetRemainRecalling() > 0; }
    int GetCountdown() const;
    int GetMaxWorkersAdd() const;
    int GetReduceTimePrice() const;

    void OnGetWorkersClick();
    void OnSkipRecallClick();
    GreenButton& CallButton() const { return *_greenButton; }

private:
    Task<> LoadResources(Scope* operation) override;
    void OnUpdate() override { UpdateWindowContent(); }
    void UpdateWindowContent();
    void ScheduleNotification();
    void ShowNotification();
    void OnNotificationRemoved(const InGameNotifications::Entry& removed);
    int Level() const;

    Ref<Object> _callContent;
    Ref<GreenButton> _greenButton;
    Ref<Text> _count;
    Ref<Text> _callCount;
    Ref<Object> _waitingContent;
    Ref<Text> _waitingTime;
    Ref<Graphic> _waitingProgress;
    Ref<Text> _waitingProgressLabel;
    Ref<GreenButton> _skipButton;
    Ref<Text> _skipButtonPrice;

    LocationSurvivors* _survivors = nullptr;
    WorkersSpawner* _spawner = nullptr;
    GameTimeService* _clock = nullptr;
    Storages* _storages = nullptr;
    const RadioTowerSettings* _settings = nullptr;
    InGameNotifications* _notifications = nullptr;
    Buildings* _buildings = nullptr;
    LevelEstates* _levelEstates = nullptr;
    // The wait for the end of the countdown; cancelling it drops the notification that it would bring.
    Scope _recallNotification{this};
    InGameNotifications::Entry _currentNotification;

    DESCRIBE(RadioTowerWindow, (BuildingWindow), _callContent, _greenButton, _count, _callCount, _waitingContent,
             _waitingTime, _waitingProgress, _waitingProgressLabel, _skipButton, _skipButtonPrice);
};

} // namespace greenhold::settlement
