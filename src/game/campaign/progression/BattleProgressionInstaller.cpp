#include "engine/di/Context.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold {
namespace {

// The campaign's position alone, for a scene that needs no more of the campaign's data (the entry point, the
// comics, the enemies' bench).
class BattleProgressionInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_levels);
        container.Bind<BattleLevelsProgression>();
    }

    void Validate() const {
        if (!_levels) throw Error("levels are needed");
    }

    BattleLevelsGroups* _levels = nullptr;

    DESCRIBE(BattleProgressionInstaller, (Installer), _levels);
};

REGISTER(BattleProgressionInstaller);

} // namespace
} // namespace greenhold
