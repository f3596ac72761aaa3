#pragma once

#include "game/settlement/construction/BuildingWindow.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class Container;
class Graphic;
class Image;
class Text;
class GreenButton;
} // namespace greenhold

namespace greenhold::settlement {

class LocationSurvivors;
class RadioTower;
class WorkersSpawner;

// Shows the radio tower's call of new workers up to the limit that the houses set, and then its countdown until the
// next call, which gems shorten (`RadioTower` holds the rules). A countdown that ends with the window closed points
// the HUD at the tower.
class RadioTowerWindow : public BuildingWindow {
public:
    void Inject(Container& container, LocationSurvivors& survivors, WorkersSpawner& spawner, RadioTower& tower,
                InGameNotifications& notifications, Buildings& buildings, LevelEstates& levelEstates);

    bool IsRecalling() const;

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
    RadioTower* _tower = nullptr;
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
