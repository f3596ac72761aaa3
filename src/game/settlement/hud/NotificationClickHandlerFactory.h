#pragma once

#include <memory>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class Container;
}

namespace greenhold::settlement {

// The click handlers of the scene's notifications.
struct NotificationClickHandlerSettings : Asset {
    std::vector<NotificationClickHandlerSO*> NotificationClickHandlers;

    DESCRIBE(NotificationClickHandlerSettings, (Asset), NotificationClickHandlers);
};

// Makes what the scene does with each click handler, at its first click, and keeps it. Owned by the settlement's
// context, and with it the handlers' scene halves.
class NotificationClickHandlerFactory : public Service {
public:
    explicit NotificationClickHandlerFactory(Container& container) : _container(container) {}

    NotificationClick& For(const NotificationClickHandlerSO& asset);

private:
    Container& _container;
    std::unordered_map<const NotificationClickHandlerSO*, std::unique_ptr<NotificationClick>> _made;
};

} // namespace greenhold::settlement
