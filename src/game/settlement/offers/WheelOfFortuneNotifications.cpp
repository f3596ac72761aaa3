/*
 * Tells the player through in-game notifications that an ad can be watched again, and opens the
 * wheel's window from its building. The handler covers the ads in its settings and reacts only to
 * the end of a cooldown. The tracker covers the wheel's ad alone: it also looks at the start,
 * waits for its observers to have happened and asks again after a removal. Both write to the same
 * notification list and look there for the wheel's type before adding, so whichever comes first,
 * one entry serves both.
 */
#include "game/settlement/offers/WheelOfFortuneNotifications.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/core/ads/Ads.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/offers/wheel/WheelOfFortune.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/road/LevelsRoad.h"

namespace greenhold::settlement {
namespace {

bool HasType(const InGameNotifications& notifications, InGameNotificationType type) {
    for (int i = 0; i < notifications.Notifications.Count(); ++i)
        if (notifications.Notifications[i]->Type == type) return true;
    return false;
}

InGameNotifications::Entry FirstOfType(const InGameNotifications& notifications, InGameNotificationType type) {
    for (int i = 0; i < notifications.Notifications.Count(); ++i)
        if (notifications.Notifications[i]->Type == type) return notifications.Notifications[i];
    return nullptr;
}

} // namespace

REGISTER(AdsInGameNotificationSettings);

bool AdsInGameNotificationSettings::TryGetNotificationType(const AdsAccessor& accessor,
                                                           InGameNotificationType& type) const {
    // The type is written in both outcomes. Entries with a null config are passed over, so they
    // can't match an accessor that has none.
    for (const auto& [each, config] : Data)
        if (config && config == accessor.Config()) return type = each, true;
    type = InGameNotificationType::Undefined;
    return false;
}

AdsInGameNotificationHandler::AdsInGameNotificationHandler(AdsInGameNotificationSettings& settings,
                                                           InGameNotifications& notifications, Ads& ads,
                                                           WheelOfFortuneSystem* wheel)
    : _settings(settings), _notifications(notifications), _ads(ads), _wheel(wheel) {}

Object* AdsInGameNotificationHandler::GetTargetTransform(InGameNotificationType type) const {
    const bool isWheel = type == InGameNotificationType::WheelOfFortuneAdsAvailable;
    // The wheel is optional here; without it, its notification is still added but points at no
    // object.
    return isWheel && _wheel ? &_wheel->WheelOfFortuneBuilding() : nullptr;
}

// Only subscribes: an ad that is ready already is not announced here, since no cooldown ends for
// it.
void AdsInGameNotificationHandler::Initialize() {
    for (const auto& [type, config] : _settings.Data) {
        if (!config) continue;
        AdsAccessor* accessor = _ads.GetAccessor(config);
        // Two entries may lead to the same accessor. Subscribing once keeps its event from being
        // handled twice, and also means that only the first matching type is ever announced for
        // it.
        if (!accessor || std::ranges::find(_subscriptions, accessor) != _subscriptions.end()) continue;
        accessor->OnCooldownEnded.Subscribe(this, &AdsInGameNotificationHandler::OnCooldownEnded);
        _subscriptions.push_back(accessor);
    }
}

// The events would otherwise still call this handler after it is gone. Clearing the list makes a
// second call harmless.
void AdsInGameNotificationHandler::Dispose() {
    for (AdsAccessor* accessor : _subscriptions) accessor->OnCooldownEnded.Unsubscribe(this);
    _subscriptions.clear();
}

void AdsInGameNotificationHandler::OnCooldownEnded(AdsAccessor& accessor) {
    InGameNotificationType type{};
    if (!_settings.TryGetNotificationType(accessor, type)) return;
    // One ad ready is one notification, however many have heard of it.
    if (HasType(_notifications, type)) return;
    Object* reason = GetTargetTransform(type);
    _notifications.AddNotification(type, reason ? Ref<Object>(reason) : Ref<Object>{});
}

WheelOfFortuneNotificationTracker::WheelOfFortuneNotificationTracker(Ads& ads, WheelOfFortuneSystem& wheel,
                                                                     InGameNotifications& notifications,
                                                                     GameObserversUpdater& triggers,
                                                                     ScenesSwitcher& scenes)
    : _ads(ads), _wheel(wheel), _notifications(notifications), _triggers(triggers), _scenes(scenes) {
    // Subscribed here and not in Initialize, so removals are heard even when the wheel has no
    // accessor and Initialize returns early.
    _notifications.Notifications.SubscribeRemove(this, &WheelOfFortuneNotificationTracker::OnRemoved);
}

AdsAccessor* WheelOfFortuneNotificationTracker::Accessor() const {
    return _ads.GetAccessor(_wheel.Data().SpinAdsConfig);
}

const GameObserver* WheelOfFortuneNotificationTracker::LocationTrigger() const {
    const auto& triggers = _wheel.Data().ShowNotificationLocationObservers;
    if (triggers.empty()) return nullptr;
    // Past the end of the list the last observer goes on applying: with three of them, 5 completed
    // levels use index 2. An empty list must return earlier, as there is no last index to clamp
    // to.
    const int last = static_cast<int>(triggers.size()) - 1;
    return triggers[std::clamp(_scenes.CompletedLevels(), 0, last)];
}

void WheelOfFortuneNotificationTracker::Initialize() {
    AdsAccessor* accessor = Accessor();
    if (!accessor) return;
    const GameObserver* built = _wheel.Data().BuildingObserver;
    // An ad that is available already has no cooldown left to end, so the event below would not
    // report it.
    if (accessor->IsAdAvailable() && built && _triggers.IsHappened(*built)) RequestNotification();
    accessor->OnCooldownEnded.Subscribe(this, [this](AdsAccessor&) { RequestNotification(); });
    _subscriptions.push_back(accessor);
}

void WheelOfFortuneNotificationTracker::Dispose() {
    // Both scopes hold waits that use this tracker's references, so they are stopped along with
    // the subscriptions.
    _cts.CancelWork();
    _requesting.CancelWork();
    _notifications.Notifications.UnsubscribeRemove(this);
    for (AdsAccessor* accessor : _subscriptions) accessor->OnCooldownEnded.Unsubscribe(this);
    _subscriptions.clear();
}

void WheelOfFortuneNotificationTracker::RequestNotification() {
    // One request at a time: the flag covers the wait in AddWhenShown, the entry covers the time
    // after it. The cooldown event and the periodic check can therefore both call this freely.
    if (_currentNotification || _isRequested) return;
    // Set before the task starts, because AddWhenShown clears it and may get that far at once if
    // its conditions hold already.
    _isRequested = true;
    AddWhenShown().Within(&_requesting);
}

Task<> WheelOfFortuneNotificationTracker::AddWhenShown() {
    co_await Until([this] {
        // Looked up on each check, so the wait follows the count of completed levels if it changes
        // meanwhile. An observer that isn't set counts as met.
        const GameObserver* trigger = LocationTrigger();
        const GameObserver* built = _wheel.Data().BuildingObserver;
        return (!built || _triggers.IsHappened(*built)) && (!trigger || _triggers.IsHappened(*trigger));
    });
    _isRequested = false;
    constexpr auto type = InGameNotificationType::WheelOfFortuneAdsAvailable;
    // The ad notifications may have told of the same ad already: that one is this one.
    _currentNotification = FirstOfType(_notifications, type);
    if (!_currentNotification)
        _currentNotification = _notifications.AddNotification(type, _wheel.WheelOfFortuneBuilding());
}

void WheelOfFortuneNotificationTracker::OnRemoved(const InGameNotifications::Entry& removed) {
    // Removals of other notifications arrive here too; the address of the data tells whether it
    // was the tracked one. An entry adopted from the handler is recognised in the same way.
    if (!_currentNotification || &removed->Data != &_currentNotification->Data) return;
    _currentNotification = nullptr;
    // Ends the loop left from an earlier removal, so that no more than one runs.
    _cts.CancelWork();
    CheckPeriodically().Within(&_cts);
}

Task<> WheelOfFortuneNotificationTracker::CheckPeriodically() {
    if (!Accessor()) co_return;
    // Goes on after a notification is back, when RequestNotification ignores it; the next removal
    // or Dispose ends it. If the ad is still available after a dismissal at minute 0, the request
    // comes at minute 3.
    while (true) {
        co_await Delay(RecheckSeconds);
        if (AdsAccessor* accessor = Accessor(); accessor && accessor->IsAdAvailable()) RequestNotification();
    }
}

// Opens the wheel's window when its building is tapped.
class WheelOfFortuneBuildingTap : public Component {
public:
    void Inject(WindowsManager& windows) { _windows = &windows; }

private:
    void OnCreate() override {
        // The window manager is read at the click and not here, so it has to be injected by the
        // first tap.
        Owner().Require<GameObjectClickHandler>().SetClickAction(
            [this] { _windows->Open(WindowKey::WheelOfFortuneWindow); });
    }

    WindowsManager* _windows = nullptr;

    DESCRIBE(WheelOfFortuneBuildingTap, (Component));
};

REGISTER(WheelOfFortuneBuildingTap);

// The wheel's notifications: its own tracker, and the one for every ad with a cooldown.
class WheelOfFortuneNotificationsInstaller : public Installer {
public:
    void Validate() const {
        if (!_settings) throw Error("settings are needed");
    }

private:
    void Install(Container& container) override {
        // Bound for the handler, which takes the settings by reference. Handler and tracker are
        // then built at once, since they work through events and nothing here asks for them.
        container.BindInstance(*_settings);
        container.Bind<AdsInGameNotificationHandler>().NonLazy();
        container.Bind<WheelOfFortuneNotificationTracker>().NonLazy();
    }

    AdsInGameNotificationSettings* _settings = nullptr;

    DESCRIBE(WheelOfFortuneNotificationsInstaller, (Installer), _settings);
};

REGISTER(WheelOfFortuneNotificationsInstaller);

} // namespace greenhold::settlement
