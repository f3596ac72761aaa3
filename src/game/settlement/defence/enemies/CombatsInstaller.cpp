#include "engine/di/Context.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/combat/HealthBars.h"
#include "game/settlement/defence/enemies/CombatStatistic.h"
#include "game/settlement/defence/enemies/ScaringSurvivors.h"
#include "game/settlement/defence/enemies/TapHitter.h"
#include "game/settlement/defence/enemies/WanderingEnemies.h"
#include "game/settlement/defence/towers/RadiusDisplayer.h"

namespace greenhold::settlement {
namespace {

// Binds the settlement's combat services, apart from those of the raids.
class CombatsInstaller : public Installer {
public:
    void Validate() const {
        if (!_hpBarPrefab || !_damageView || !_radiusShape)
            throw Error("hpBarPrefab, damageView and radiusShape are needed");
    }

private:
    void Install(Container& container) override {
        // Shared with the raids, whose installer comes later.
        container.Bind<Enemies>();
        container.Bind<EnemyDens>(_insectsDen, _ghoulsDen);
        // Those made at once subscribe to taps, registrations and deaths, and must hear the first enemy.
        container.Bind<TapHitter>().NonLazy();
        container.Bind<HealthBars>(_hpBarPrefab);
        container.Bind<WanderingEnemiesFactory>(SpawnPoints());
        container.Bind<WanderingEnemiesSaves>();
        // Before the factory's first spawns.
        BindSavesExecutionOrder<WanderingEnemiesSaves>(container, -100000);
        container.Bind<WanderingEnemiesAttackSurvivors>();
        container.Bind<EnemiesFactory>();
        container.Bind<HitEffectsSpawner>().NonLazy();
        container.Bind<CombatStatistic>().NonLazy();
        container.Bind<CombatStatisticSaveBehaviour>();
        container.Bind<ScaringSurvivors>();
        container.Bind<EnemiesDropGemsAfterDie>().NonLazy();
        container.Bind<DamageVisualizer>(_damageView);
        container.Bind<RadiusDisplayer>(_radiusShape);
    }

    // The points are the installer's own children; the scene sleeps until its context has run, so they are read here.
    std::vector<Ref<WanderingEnemySpawnPoint>> SpawnPoints() const {
        std::vector<Ref<WanderingEnemySpawnPoint>> points;
        for (WanderingEnemySpawnPoint* point : Owner().GetAllInChildren<WanderingEnemySpawnPoint>(Inactive::Include))
            points.emplace_back(point);
        return points;
    }

    TemplateOf<HpBar> _hpBarPrefab;
    TemplateOf<DamageView> _damageView;
    TemplateOf<RadiusShape> _radiusShape;
    Ref<Object> _insectsDen;
    Ref<Object> _ghoulsDen;

    DESCRIBE(CombatsInstaller, (Installer), _hpBarPrefab, _damageView, _radiusShape, _insectsDen, _ghoulsDen);
};

REGISTER(CombatsInstaller);

} // namespace
} // namespace greenhold::settlement
