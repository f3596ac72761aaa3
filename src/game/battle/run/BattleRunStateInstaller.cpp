#include "engine/di/Context.h"
#include "game/battle/combat/Projectiles.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {
namespace {

// What one battle hands on to the next, for as long as the game runs. On the project context.
class BattleRunStateInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<SquadRunDirectionState>();
        container.Bind<EnergyLaunches>();
    }

    DESCRIBE(BattleRunStateInstaller, (Installer));
};
REGISTER(BattleRunStateInstaller);

} // namespace
} // namespace greenhold::battle
