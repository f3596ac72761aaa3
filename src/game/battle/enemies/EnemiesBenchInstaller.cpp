#include "engine/di/Context.h"
#include "game/battle/combat/HealthBars.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/road/FieldInfo.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold::battle {
namespace {

// Binds, for the enemies' bench scene alone, what the battle's other installers bind in a real battle.
class EnemiesBenchInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_healthViews);
        container.Bind<HealthTracker>();
        container.Bind<FieldInfo>();
        container.Bind<HeroesFactory>();
        container.Bind<BridgeRoadGenerator>();
        container.BindInstance(*_levels);
        container.Bind<BattleLevelsProgression>();
    }

    void Validate() const {
        if (!_healthViews || !_levels) throw Error("healthViews and levels are needed");
    }

    HealthViewTemplates* _healthViews = nullptr;
    BattleLevelsGroups* _levels = nullptr;

    DESCRIBE(EnemiesBenchInstaller, (Installer), _healthViews, _levels);
};

REGISTER(EnemiesBenchInstaller);

} // namespace
} // namespace greenhold::battle
