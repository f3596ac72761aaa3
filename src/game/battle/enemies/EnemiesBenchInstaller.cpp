#include "engine/di/Context.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold::battle {
namespace {

// Binds, for the enemies' bench scene alone, what the battle's other installers bind in a real battle.
class EnemiesBenchInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_levels);
        container.Bind<BattleLevelsProgression>();
    }

    void Validate() const {
        if (!_levels) throw Error("levels are needed");
    }

    BattleLevelsGroups* _levels = nullptr;

    DESCRIBE(EnemiesBenchInstaller, (Installer), _levels);
};

REGISTER(EnemiesBenchInstaller);

} // namespace
} // namespace greenhold::battle
