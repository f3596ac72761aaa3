#include "engine/di/Context.h"
#include "game/battle/road/AssetsCollection.h"
#include "game/battle/road/BarrelsFactory.h"
#include "game/battle/road/Gates.h"
#include "game/battle/road/Hazards.h"
#include "game/battle/road/HeroStatistics.h"
#include "game/battle/road/HeroesUpgrade.h"

namespace greenhold::battle {
namespace {

// Binds what puts the road's items in place, and the heroes' upgrades and statistics of a run.
class RoadItemsInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_assets);
        container.BindInstance(*_gates);
        container.BindInstance(*_upgrades);
        container.Bind<HeroStatisticHandler>();
        container.Bind<HeroesUpgrade>();
        container.Bind<BarrelsFactory>();
        container.Bind<GatesFactory>();
        container.Bind<TrapsFactory>();
        container.Bind<FencesFactory>();
    }

    AssetsCollection* _assets = nullptr;
    GatesDataCollection* _gates = nullptr;
    HeroUpgradeConfigsCollection* _upgrades = nullptr;

    DESCRIBE(RoadItemsInstaller, (Installer), _assets, _gates, _upgrades);
};

REGISTER(RoadItemsInstaller);

} // namespace
} // namespace greenhold::battle
