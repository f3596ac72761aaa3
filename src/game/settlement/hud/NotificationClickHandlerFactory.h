#pragma once

#include <memory>
#include <vector>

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

// Gives every click a handler of its own: a fresh copy of the handler's asset with the scene's services injected, so
// that the shared asset is never changed by a click. Owned by the settlement's context, and with it the copies.
class NotificationClickHandlerFactory : public Service {
public:
    explicit NotificationClickHandlerFactory(Container& container) : _container(container) {}

    NotificationClickHandlerSO& Create(const NotificationClickHandlerSO& asset);

private:
    Container& _container;
    std::vector<std::unique_ptr<NotificationClickHandlerSO>> _made;
};

} // namespace greenhold::settlement
