#include "engine/di/Context.h"
#include "game/battle/combat/DamageNumbers.h"
#include "game/battle/combat/HealthBars.h"

namespace greenhold::battle {
namespace {

// Binds the battle's damage numbers and health bars, after the shared events.
class CombatInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_damageViews);
        container.BindInstance(*_healthViews);
        container.Bind<DamageSystem>();
        container.Bind<HealthTracker>();
    }

    DamageViewTemplates* _damageViews = nullptr;
    HealthViewTemplates* _healthViews = nullptr;

    DESCRIBE(CombatInstaller, (Installer), _damageViews, _healthViews);
};

REGISTER(CombatInstaller);

} // namespace
} // namespace greenhold::battle
