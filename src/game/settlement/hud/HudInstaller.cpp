#include "engine/di/Context.h"
#include "game/campaign/missions/BattleMissions.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/hud/NewFeatureUnlocked.h"
#include "game/settlement/hud/ScareHand.h"

namespace greenhold::settlement {
namespace {

// Points the player at the battles once enough has been built or while a timed mission runs, and the first time
// enough is built fires the trigger that presents them, once the features that the same change opened have been
// presented. Owned by the settlement's context.
class BattleMapBadge : public Service, public ITickable {
public:
    BattleMapBadge(const GameObserver* battlesShown, BuildingsBuiltTracker& built, MainPanelNotificationTracker& badges,
                   GameObserversUpdater& triggers, WindowsManager& windows, NewFeatureUnlocked& features,
                   BattleMissions* missions)
        : _built(built),
          _badges(badges),
          _triggers(triggers),
          _windows(windows),
          _features(features),
          _missions(missions),
          _battlesShown(battlesShown) {}

    void Tick() override {
        const bool mission = _missions && _missions->IsActive();
        if (!_built.IsEnabled() && !mission) return;
        _badges.SetFlag(WindowKey::BattleMap, true, NotificationType::Default);
        if (!_built.IsEnabled() || !_battlesShown || _triggers.IsHappened(*_battlesShown) || !IsSettlementInView())
            return;
        // The features of a trigger checked at a slower rate are presented first, whichever frame the badge shows in.
        _features.CheckTriggers();
        if (!_features.IsPresenting()) _triggers.Shoot(*_battlesShown);
    }

private:
    // Only the main panel shows, so that the presentation interrupts nothing that the player is doing.
    bool IsSettlementInView() const {
        using enum WindowLayer;
        return _windows.GetTopWindowOnLayer(ModalWindow) == &_windows.GetWindow(WindowKey::MainPanel) &&
               !_windows.IsAnyWindowOpened(FullScreen) && !_windows.IsAnyWindowOpened(Announcement) &&
               !_windows.IsAnyWindowOpened(Chat) && !_windows.IsAnyWindowOpened(Popup);
    }

    BuildingsBuiltTracker& _built;
    MainPanelNotificationTracker& _badges;
    GameObserversUpdater& _triggers;
    WindowsManager& _windows;
    NewFeatureUnlocked& _features;
    BattleMissions* _missions;
    const GameObserver* _battlesShown;
};

class HudInstaller : public Installer {
public:
    void Validate() const {
        if (!_notifications) throw Error("'notifications' is missing");
    }

private:
    void Install(Container& container) override {
        container.Bind<InGameNotifications>(std::cref(*_notifications)).WithOrder(InGameNotifications::Order);
        container.Bind<ScareHand>();
        container.Bind<MainPanelNotificationTracker>();
        container.Bind<BattleMapBadge>(static_cast<const GameObserver*>(_battlesShown));
    }

    const InGameNotificationsSettings* _notifications = nullptr;
    // Fired as the battle button's badge first shows.
    GameObserver* _battlesShown = nullptr;

    DESCRIBE(HudInstaller, (Installer), _notifications, _battlesShown);
};

REGISTER(HudInstaller);

} // namespace
} // namespace greenhold::settlement
