#include "engine/di/Context.h"
#include "game/battle/road/BarrelsFactory.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/road/FieldInfo.h"
#include "game/battle/road/Gates.h"
#include "game/battle/road/Hazards.h"
#include "game/battle/squad/HeroesUpgrade.h"

namespace greenhold::battle {
namespace {

// Binds what puts the road's items in place and the heroes' upgrades of a run. The battle's asset collection comes
// with the enemies' installer, and the run's statistics with the game's.
class RoadItemsInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_gates);
        container.BindInstance(*_upgrades);
        container.Bind<HeroesUpgrade>();
        container.Bind<BarrelsFactory>();
        container.Bind<GatesFactory>();
        container.Bind<TrapsFactory>();
        container.Bind<FencesFactory>();
    }

    GatesDataCollection* _gates = nullptr;
    HeroUpgradeConfigsCollection* _upgrades = nullptr;

    DESCRIBE(RoadItemsInstaller, (Installer), _gates, _upgrades);
};

REGISTER(RoadItemsInstaller);

// Makes the scene's field and road known to the factories that place things on them.
class BattleFieldInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_field);
        container.BindInstance(*_road);
    }

    Ref<FieldInfo> _field;
    Ref<BridgeRoadGenerator> _road;

    DESCRIBE(BattleFieldInstaller, (Installer), _field, _road);
};

REGISTER(BattleFieldInstaller);

} // namespace
} // namespace greenhold::battle
