#include "engine/di/Context.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/hud/ScareHand.h"

namespace greenhold::settlement {
namespace {

// Points the player at the battles once enough has been built. Owned by the settlement's context.
class BattleMapBadge : public Service, public ITickable {
public:
    BattleMapBadge(BuildingsBuiltTracker& built, MainPanelNotificationTracker& badges)
        : _built(built), _badges(badges) {}

    void Tick() override {
        if (_built.IsEnabled()) _badges.SetFlag(WindowKey::BattleMap, true, NotificationType::Default);
    }

private:
    BuildingsBuiltTracker& _built;
    MainPanelNotificationTracker& _badges;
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
        container.Bind<BattleMapBadge>();
    }

    const InGameNotificationsSettings* _notifications = nullptr;

    DESCRIBE(HudInstaller, (Installer), _notifications);
};

REGISTER(HudInstaller);

} // namespace
} // namespace greenhold::settlement
