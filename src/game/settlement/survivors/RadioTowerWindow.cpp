#include "game/settlement/survivors/RadioTowerWindow.h"

#include <cmath>

#include "engine/async/Waits.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/time/GameTimeService.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/widgets/Switches.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/survivors/DyingWorkers.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkersSpawner.h"

namespace greenhold::settlement {
namespace {

// Of the whole countdown, per purchase.
constexpr float SkipShare = 0.1f;

} // namespace

REGISTER(RadioTowerWindow);

void RadioTowerWindow::Inject(Container& container, LocationSurvivors& survivors, WorkersSpawner& spawner,
                              GameTimeService& clock, Storages& storages, const RadioTowerSettings& settings,
                              InGameNotifications& notifications, Buildings& buildings, LevelEstates& levelEstates) {
    container.Call(static_cast<BuildingWindow&>(*this), &BuildingWindow::Inject);
    _levelEstates = &levelEstates;
    _survivors = &survivors;
    _spawner = &spawner;
    _clock = &clock;
    _storages = &storages;
    _settings = &settings;
    _notifications = &notifications;
    _buildings = &buildings;
    _greenButton->GetButton().Clicked.Subscribe(this, &RadioTowerWindow::OnGetWorkersClick);
    _skipButton->GetButton().Clicked.Subscribe(this, &RadioTowerWindow::OnSkipRecallClick);
    notifications.Notifications.SubscribeRemove(this, &RadioTowerWindow::OnNotificationRemoved);
}

int RadioTowerWindow::Level() const {
    return _levelEstates->GetGroupLevel(EstateGroup::RADIO_TOWER);
}

// The quotient is taken in single precision, as the divider is, and its nearest whole goes to the even one on a half.
int RadioTowerWindow::GetCountdown() const {
    const float quotient =
        static_cast<float>(_settings->Countdowns.at(Level())) / _spawner->RecallingDividerTime.ResultValue();
    return static_cast<int>(std::nearbyint(static_cast<double>(quotient)));
}

int RadioTowerWindow::GetMaxWorkersAdd() const {
    return _settings->MaxWorkersAdd.at(Level());
}

int RadioTowerWindow::GetReduceTimePrice() const {
    return _settings->Prices.at(Level());
}

int RadioTowerWindow::GetRemainRecalling() const {
    const int countdown = GetCountdown();
    return std::min(std::max(countdown + _spawner->LastRecallTime - _clock->ElapsedSeconds, 0), countdown);
}

Task<> RadioTowerWindow::LoadResources(Scope* operation) {
    co_await BuildingWindow::LoadResources(operation);
    UpdateWindowContent();
}

void RadioTowerWindow::UpdateWindowContent() {
    const int limit = _spawner->GetWorkersLimit();
    const int workers = _survivors->GetWorkersCount();
    _count->SetText("<color=#0DC00F>{}</color>/{}", workers, limit);
    _callCount->SetText("+{}", Localize("radiotower_workers", GetMaxWorkersAdd()));
    const int remaining = GetRemainRecalling();
    _waitingContent->SetActive(remaining > 0);
    _callContent->SetActive(remaining <= 0);
    if (remaining <= 0) {
        _greenButton->SetActive(workers < limit);
        return;
    }
    _waitingTime->SetText("{}{} {}{} {}{}", remaining / 3600, Localize("time_h"), remaining / 60 % 60,
                          Localize("time_m"), remaining % 60, Localize("time_s"));
    const float progress =
        std::clamp(1 - static_cast<float>(remaining) / static_cast<float>(GetCountdown()), 0.0f, 1.0f);
    _waitingProgress->SetFill(progress);
    _waitingProgressLabel->SetText("{}%", static_cast<int>(std::floor(progress * 100)));
    const int price = GetReduceTimePrice();
    _skipButtonPrice->SetText("{}", price);
    _skipButton->SetActive((*_storages)[SupplyType::Gems].Count() >= price);
}

void RadioTowerWindow::OnGetWorkersClick() {
    _recallNotification.CancelWork();
    _spawner->RecallWorkers(GetMaxWorkersAdd());
    UpdateWindowContent();
    ScheduleNotification();
    TryClose();
}

void RadioTowerWindow::OnSkipRecallClick() {
    const int price = GetReduceTimePrice();
    Storage& gems = (*_storages)[SupplyType::Gems];
    if (gems.Count() < price) return;
    _recallNotification.CancelWork();
    // In single precision: a tenth of 600 is 60 seconds, where double precision would make it 61.
    _spawner->LastRecallTime -= static_cast<int>(std::ceil(static_cast<float>(GetCountdown()) * SkipShare));
    gems.Remove(price);
    UpdateWindowContent();
    ScheduleNotification();
}

void RadioTowerWindow::ScheduleNotification() {
    const int remaining = GetRemainRecalling();
    if (remaining <= 0) return;
    _recallNotification.CancelWork();
    After(&_recallNotification, static_cast<float>(remaining), [this] {
        if (GetRemainRecalling() == 0) ShowNotification();
    });
}

void RadioTowerWindow::ShowNotification() {
    if (_currentNotification) return;
    const Estate& tower = *_levelEstates->GetLeadRecord(EstateGroup::RADIO_TOWER).Estate;
    BuildingPlace* place = _buildings->GetBuildingPlace(tower);
    _currentNotification = _notifications->AddNotification(InGameNotificationType::RadioTower,
                                                           place ? Ref<Object>(place->Owner()) : Ref<Object>{});
}

void RadioTowerWindow::OnNotificationRemoved(const InGameNotifications::Entry& removed) {
    if (_currentNotification && &removed->Data == &_currentNotification->Data) _currentNotification.reset();
}

} // namespace greenhold::settlement
