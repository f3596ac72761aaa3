#pragma once

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "game/offers/OfferHosts.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class InvestSystem;
class LevelEstates;
class WindowsManager;
class Estate;
} // namespace greenhold

namespace greenhold::settlement {

class ConstructionSite;

// The investment building's part of the settlement: its notification that an investment is ready or a reminder is
// due, shown once at a time, and the way to the build menu of a storage that a locked supply needs, with the lessons'
// hand on its build button. Owned by the settlement's context.
class InvestNotifications : public Service, public IInitializable, public IBuildMenuGuide {
public:
    InvestNotifications(InvestSystem& system, InGameNotifications& notifications, WindowsManager& windows,
                        ConstructionSite& site, LevelEstates& estates, IPointingHand& hand)
        : _system(system),
          _notifications(notifications),
          _windows(windows),
          _site(site),
          _estates(estates),
          _hand(hand) {}

    void Initialize() override;
    void ShowBuildMenuFor(SupplyType type) override;

private:
    void SentNotification();
    void OnRemoved(const InGameNotifications::Entry& removed);
    Task<> PointAtBuildButton(const Estate* estate);

    InvestSystem& _system;
    InGameNotifications& _notifications;
    WindowsManager& _windows;
    ConstructionSite& _site;
    LevelEstates& _estates;
    IPointingHand& _hand;
    InGameNotifications::Entry _currentNotification;
    Scope _guiding{this};
};

} // namespace greenhold::settlement
