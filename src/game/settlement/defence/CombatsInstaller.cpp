/*
 * Binds the health bars and damage numbers to the templates they are made from, and the tap hitter
 * beside them.
 */
#include "engine/di/Context.h"
#include "game/settlement/defence/HealthBars.h"
#include "game/settlement/defence/TapHitter.h"

namespace greenhold::settlement {
namespace {

// Binds the settlement's combat services, apart from those of the raids.
class CombatsInstaller : public Installer {
public:
    void Validate() const {
        if (!_hpBarPrefab || !_damageView) throw Error("hpBarPrefab and damageView are needed");
    }

private:
    void Install(Container& container) override {
        container.Bind<HealthBars>(_hpBarPrefab);
        container.Bind<DamageVisualizer>(_damageView);
        // Made with the container instead of on first request, so that it works even if no other
        // service asks for it.
        container.Bind<TapHitter>().NonLazy();
    }

    TemplateOf<HpBar> _hpBarPrefab;
    TemplateOf<DamageView> _damageView;

    DESCRIBE(CombatsInstaller, (Installer), _hpBarPrefab, _damageView);
};

REGISTER(CombatsInstaller);

} // namespace
} // namespace greenhold::settlement
