#pragma once

#include <memory>

#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "game/core/ads/AdsSettings.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class Ads;
class AdsAccessor;
class GameObserversUpdater;
class ScenesSwitcher;
class WheelOfFortuneSystem;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

// Which notification says that an ad with a cooldown can be watched again.
struct AdsInGameNotificationSettings : Asset {
    OrderedMap<InGameNotificationType, AdsAccessConfig*> Data;

    // The first entry of the accessor's use, in the map's order; `Undefined` when there is none.
    bool TryGetNotificationType(const AdsAccessor& accessor, InGameNotificationType& type) const;

    DESCRIBE(AdsInGameNotificationSettings, (Asset), Data);
};

// Adds a notification whenever the cooldown of an ad named in its settings ends. Owned by the settlement's context.
class AdsInGameNotificationHandler : public Service, public IInitializable, public IDisposable {
public:
    AdsInGameNotificationHandler(AdsInGameNotificationSettings& settings, InGameNotifications& notifications, Ads& ads,
                                 WheelOfFortuneSystem* wheel);

    void Initialize() override;
    void Dispose() override;

    // The wheel's building for its notification, else nothing.
    Object* GetTargetTransform(InGameNotificationType type) const;

private:
    void OnCooldownEnded(AdsAccessor& accessor);

    AdsInGameNotificationSettings& _settings;
    InGameNotifications& _notifications;
    Ads& _ads;
    WheelOfFortuneSystem* _wheel;
    std::vector<AdsAccessor*> _subscriptions;
};

// Puts the wheel's notification on its building whenever an ad spin can be had, and looks again every three minutes
// after the player has dismissed it. Owned by the settlement's context.
class WheelOfFortuneNotificationTracker : public Service, public IInitializable, public IDisposable {
public:
    static constexpr float RecheckSeconds = 180;

    WheelOfFortuneNotificationTracker(Ads& ads, WheelOfFortuneSystem& wheel, InGameNotifications& notifications,
                                      GameObserversUpdater& triggers, ScenesSwitcher& scenes);

    void Initialize() override;
    void Dispose() override;

    const InGameNotifications::Entry& CurrentNotification() const { return _currentNotification; }

private:
    AdsAccessor* Accessor() const;
    const GameObserver* LocationTrigger() const;
    void RequestNotification();
    Task<> AddWhenShown();
    void OnRemoved(const InGameNotifications::Entry& removed);
    Task<> CheckPeriodically();

    Ads& _ads;
    WheelOfFortuneSystem& _wheel;
    InGameNotifications& _notifications;
    GameObserversUpdater& _triggers;
    ScenesSwitcher& _scenes;
    std::vector<AdsAccessor*> _subscriptions;
    InGameNotifications::Entry _currentNotification;
    bool _isRequested = false;
    Scope _requesting{this};
    Scope _cts{this};
};

} // namespace greenhold::settlement
