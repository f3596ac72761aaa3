/*
 * Binds the survivors' upgrades, their saving and two small services that react to them: one plays
 * a sound on each Upgraded event, the other compares the water with the cheapest price on every
 * tick. Levels restored from a save raise no event and so stay silent.
 */
#include "engine/di/Context.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"

namespace greenhold::settlement {
namespace {

// Sounds each upgrade. Owned by the settlement context.
class SurvivorsUpgradesFeedbacks : public Service {
public:
    SurvivorsUpgradesFeedbacks(SurvivorsUpgrades& upgrades, Feedbacks& feedbacks) {
        upgrades.Upgraded.Subscribe(this, [&feedbacks] { feedbacks.Play(FeedbackType::UpgradeSurvivors); });
    }
};

// Marks the main panel's button when the water pays for an upgrade. Owned by the settlement context.
class UpgradesBadge : public Service, public ITickable {
public:
    UpgradesBadge(SurvivorsUpgrades& upgrades, Storages& storages, MainPanelNotificationTracker& badges)
        : _upgrades(upgrades), _water(storages[SupplyType::Water]), _badges(badges) {}

    void Tick() override {
        // With no price left the cheapest is the largest integer, which keeps the mark from being
        // set in practice. This only ever sets the flag; it doesn't take it back when the water
        // runs low.
        if (_water.Count() >= _upgrades.GetPriceOfCheapestUpgrade())
            _badges.SetFlag(WindowKey::Upgrades, true, NotificationType::Default);
    }

private:
    SurvivorsUpgrades& _upgrades;
    const Storage& _water;
    MainPanelNotificationTracker& _badges;
};

class UpgradesInstaller : public Installer {
public:
    void Validate() const {
        // Install dereferences the table to bind it, so a missing one has to be caught before.
        if (!_table) throw Error("a table is needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_table);
        container.Bind<SurvivorsUpgrades>().WithOrder(1);
        container.Bind<HeroUpgradesSaves>();
        BindSavesExecutionOrder<HeroUpgradesSaves>(container, 100);
        // Nothing here asks for this service, so it is created without waiting for a request;
        // until it exists no sound is subscribed.
        container.Bind<SurvivorsUpgradesFeedbacks>().NonLazy();
        container.Bind<UpgradesBadge>();
    }

    HeroUpgradesTable* _table = nullptr;

    DESCRIBE(UpgradesInstaller, (Installer), _table);
};

REGISTER(UpgradesInstaller);

} // namespace
} // namespace greenhold::settlement
