/*
 * Shows either the call for workers or the countdown to the next one, and refreshes itself on each
 * update from the spawner, the survivors and the tower, which keep the actual state. Both buttons
 * change the tower first, then redraw, then set a timer for the time that remains. When the timer
 * ends it puts one notification on the HUD, and no second one is added until that one is removed.
 */
#include "game/settlement/survivors/RadioTowerWindow.h"

#include "engine/async/Waits.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/widgets/Switches.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/survivors/DyingWorkers.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/RadioTower.h"
#include "game/settlement/survivors/WorkersSpawner.h"

namespace greenhold::settlement {

REGISTER(RadioTowerWindow);

void RadioTowerWindow::Inject(Container& container, LocationSurvivors& survivors, WorkersSpawner& spawner,
                              RadioTower& tower, InGameNotifications& notifications, Buildings& buildings,
                              LevelEstates& levelEstates) {
    container.Call(static_cast<BuildingWindow&>(*this), &BuildingWindow::Inject);
    _levelEstates = &levelEstates;
    _survivors = &survivors;
    _spawner = &spawner;
    _tower = &tower;
    _notifications = &notifications;
    _buildings = &buildings;
    _greenButton->GetButton().Clicked.Subscribe(this, &RadioTowerWindow::OnGetWorkersClick);
    _skipButton->GetButton().Clicked.Subscribe(this, &RadioTowerWindow::OnSkipRecallClick);
    notifications.Notifications.SubscribeRemove(this, &RadioTowerWindow::OnNotificationRemoved);
}

bool RadioTowerWindow::IsRecalling() const {
    return _tower->IsRecalling();
}

Task<> RadioTowerWindow::LoadResources(Scope* operation) {
    co_await BuildingWindow::LoadResources(operation);
    // Filled once as loading ends, without waiting for the first update.
    UpdateWindowContent();
}

void RadioTowerWindow::UpdateWindowContent() {
    const int limit = _spawner->GetWorkersLimit();
    const int workers = _survivors->GetWorkersCount();
    _count->SetText("<color=#0DC00F>{}</color>/{}", workers, limit);
    _callCount->SetText("+{}", Localize("radiotower_workers", _tower->GetMaxWorkersAdd()));
    // Read once for both panels, so that exactly one of them is active.
    const int remaining = _tower->GetRemainRecalling();
    _waitingContent->SetActive(remaining > 0);
    _callContent->SetActive(remaining <= 0);
    if (remaining <= 0) {
        _greenButton->SetActive(workers < limit);
        return;
    }
    // 3725 seconds give 1 hour, 2 minutes and 5 seconds.
    _waitingTime->SetText("{}{} {}{} {}{}", remaining / 3600, Localize("time_h"), remaining / 60 % 60,
                          Localize("time_m"), remaining % 60, Localize("time_s"));
    // The divisor is not zero here: the tower caps the remaining time at the countdown, so a
    // remaining time above 0 means a countdown above 0. With 150 of 600 seconds left, the bar
    // stands at 0.75.
    const float progress =
        std::clamp(1 - static_cast<float>(remaining) / static_cast<float>(_tower->GetCountdown()), 0.0f, 1.0f);
    _waitingProgress->SetFill(progress);
    // Rounded down, so 1 second left of 600 still reads 99%.
    _waitingProgressLabel->SetText("{}%", static_cast<int>(std::floor(progress * 100)));
    _skipButtonPrice->SetText("{}", _tower->GetReduceTimePrice());
    _skipButton->SetActive(_tower->CanSkipRecall());
}

void RadioTowerWindow::OnGetWorkersClick() {
    _recallNotification.CancelWork();
    _tower->Recall();
    UpdateWindowContent();
    ScheduleNotification();
    TryClose();
}

void RadioTowerWindow::OnSkipRecallClick() {
    if (!_tower->TrySkipRecall()) return;
    // Cancelled here too, because scheduling returns early when no time remains. With 50 seconds
    // left of 600, a skip takes off 60 and ends the countdown, and the old timer must not announce
    // it later.
    _recallNotification.CancelWork();
    UpdateWindowContent();
    ScheduleNotification();
}

void RadioTowerWindow::ScheduleNotification() {
    const int remaining = _tower->GetRemainRecalling();
    if (remaining <= 0) return;
    _recallNotification.CancelWork();
    // The remaining time is read again when the timer ends, since the tower works it out anew from
    // its level and the recall divider, which may have changed meanwhile.
    After(&_recallNotification, static_cast<float>(remaining), [this] {
        if (_tower->GetRemainRecalling() == 0) ShowNotification();
    });
}

void RadioTowerWindow::ShowNotification() {
    if (_currentNotification) return;
    const Estate& tower = *_levelEstates->GetLeadRecord(EstateGroup::RADIO_TOWER).Estate;
    BuildingPlace* place = _buildings->GetBuildingPlace(tower);
    // Without a building place the notification is still added, but with an empty target.
    _currentNotification = _notifications->AddNotification(InGameNotificationType::RadioTower,
                                                           place ? Ref<Object>(place->Owner()) : Ref<Object>{});
}

void RadioTowerWindow::OnNotificationRemoved(const InGameNotifications::Entry& removed) {
    // Other notifications are removed through the same list, so only the one with this window's
    // own data clears the entry and lets the next countdown notify again.
    if (_currentNotification && &removed->Data == &_currentNotification->Data) _currentNotification.reset();
}

} // namespace greenhold::settlement
