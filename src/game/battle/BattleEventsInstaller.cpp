#include "engine/di/Context.h"
#include "game/battle/BattleEvents.h"

namespace greenhold::battle {
namespace {

// Binds the battle's shared events, before everything that raises or hears them.
class BattleEventsInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<HeroesEvents>();
        container.Bind<EnemyEvents>();
        container.Bind<BarrelEvents>();
        container.Bind<GatesEvents>();
    }

    DESCRIBE(BattleEventsInstaller, (Installer));
};

REGISTER(BattleEventsInstaller);

} // namespace
} // namespace greenhold::battle
