/*
 * Builds one boss for a fight from the level's data and wires it up so that its health events
 * drive it afterwards. Create makes the progression before the rest, because the switcher, the
 * health listeners and the states share that one object. A hit that crosses into another layer
 * then redraws the bar, steps the switcher and marks the progression as charged, in the order in
 * which those listeners were added. The installer at the end binds the factory together with the
 * tuning.
 */
#include "game/battle/boss/ArenaBossFactory.h"

#include "engine/async/Waits.h"
#include "engine/base/Error.h"
#include "engine/di/Context.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/boss/ArenaBonuses.h"
#include "game/battle/boss/ArenaBoss.h"
#include "game/battle/boss/ArenaBossSkills.h"
#include "game/battle/boss/BossFightViews.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/ui/UIFactory.h"

namespace greenhold::battle {

REGISTER(BossZoneTrigger);

ArenaBoss& ArenaBossFactory::Create(const ArenaBossLevelInfo& info, Vec3 position, BossFightZoneTile& zone) {
    if (!info.BossData || !info.BossData->BossPrefab) throw Error("the level names no arena boss");
    // A new boss faces down the road, towards the squad that walks in.
    ArenaBoss& boss = Instantiate(*info.BossData->BossPrefab, position, AngleAxis(-180, Axis::Up)).Require<ArenaBoss>();
    boss.Inject(&_events);
    boss.AnimationsSet = info.BossData->AnimationsSet;
    boss.BattlePower = info.BattlePower;
    // The boss owns both objects, and the switcher is built on a reference to the progression, so
    // the progression has to exist first and must not be replaced later.
    boss.Progression = std::make_unique<FightStateProgression>();
    boss.StatesSwitcher = std::make_unique<ArenaBossStatesSwitcher>(boss, *boss.Progression);
    boss.StatesSwitcher->LoadStates(info.StatesInfo);
    SetupHealth(boss, info, *boss.Progression);
    // The first entry of the cycle decides which basic attack the boss starts with, so StatesInfo
    // must hold at least one entry.
    SetupAttacks(boss, *info.BossData, info.StatesInfo.front().AttackType, _pool);
    boss.SetSquad(_heroesFactory.Squad());
    boss.SetStates(_statesFactory.CreateBossStates(boss, info.StatesInfo, zone, *boss.Progression),
                   TypeId::Of<PursuitArenaBossState>());
    return boss;
}

void ArenaBossFactory::SetupHealth(ArenaBoss& boss, const ArenaBossLevelInfo& info,
                                   FightStateProgression& progression) {
    const ArenaBossBaseSettings& base = boss.Settings->Base;
    // The health is a product of three factors: modifiers of 2 and 1.5 with a battle power of 100
    // give 2 × 100 × 1.5 = 300. The number of layers does not enter into it.
    const float health = base.HealthFirstModifier * static_cast<float>(info.BattlePower) * base.HealthSecondModifier;
    ArenaBossHealth& bossHealth = *boss.Health;
    bossHealth.Load(health, info.HealthLayers);
    ArenaBossHealthView* view = nullptr;
    // The bar is optional. Without a container or a bar template the view stays null, and the boss
    // still gets its health and the two listeners at the end.
    if (Object* container = _healthTracker.Container(); container && _uiFactory.Collection().ArenaBossHealthView) {
        view = &_uiFactory.CreateArenaBossHealth(*container).Require<ArenaBossHealthView>();
        view->Load(static_cast<int>(health), bossHealth.TotalLayers());
        _follow.Add(bossHealth.FollowPoint(), *view);
    }
    if (view) {
        bossHealth.OnHealthOnlyChanged.Subscribe(
            view, [view](float value, float fraction) { view->UpdateHealth(value, fraction); });
        bossHealth.OnHealthChanged.Subscribe(
            view, [view](float value, float fraction, int layer) { view->UpdateLayer(value, fraction, layer); });
        view->SetSkillIcon(nullptr);
        if (boss.Effects) boss.Effects->SkillShown.Subscribe(view, [view](Sprite* icon) { view->SetSkillIcon(icon); });
    }
    // The listener keeps a plain pointer, so the switcher must already be in place when the health
    // is set up.
    ArenaBossStatesSwitcher* switcher = boss.StatesSwitcher.get();
    bossHealth.OnHealthChanged.Subscribe(&boss, [switcher](float, float, int) { switcher->SwitchState(); });
    // After the step: the new skill is charged at once, whatever the step set.
    bossHealth.OnHealthChanged.Subscribe(&boss, [&progression](float, float, int) { progression.SetAvailable(); });
}

void ArenaBossFactory::SetupAttacks(ArenaBoss& boss, const ArenaBossData& data, ArenaBossAttackType first,
                                    ObjectPool& pool) {
    std::map<ArenaBossAttackType, std::unique_ptr<IArenaBossAttack>> attacks;
    // A config's type is the key of its attack, so a second one of the same type stops the setup.
    // Whatever is not melee is built as shooting.
    for (const ArenaBossAttackConfig* config : data.AttackConfigs) {
        const ArenaBossAttackType type = config->Type();
        if (attacks.contains(type)) throw Error("the boss has two {} attacks", type);
        if (type == ArenaBossAttackType::Melee) {
            attacks.emplace(type, std::make_unique<MeleeBossAttack>(boss, *config));
            continue;
        }
        // The boss's own shooting, where its template has one, in place of the data's.
        const auto* shooting =
            boss.ShootingConfig ? boss.ShootingConfig : dynamic_cast<const ShootingArenaBossAttackConfig*>(config);
        // The cast is tried only for a boss without a shooting config of its own. With one, the
        // data's entry matters just for its type.
        if (!shooting) throw Error("the boss's shooting attack is no shooting config");
        attacks.emplace(type, std::make_unique<ShootingAttack>(boss, *shooting, pool));
    }
    // The table has to be filled before the switch, since asking for a type that is not in it
    // changes nothing.
    boss.AttackManager->Load(std::move(attacks));
    boss.AttackManager->SwitchState(first);
}

namespace {

// Binds the arena boss's tuning and its two factories.
class ArenaBossInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_generalSettings);
        container.BindFactory<ArenaBossStatesFactory>([](Container& c) {
            return std::make_unique<ArenaBossStatesFactory>(c.Resolve<ObjectPool>(), c.TryResolve<CameraShake>());
        });
        container.Bind<ArenaBossFactory>();
        if (_bonusManager) container.BindInstance(*_bonusManager);
    }

    // Install dereferences the settings without a check, so they are demanded here. The bonus
    // manager is not, because Install binds it only where it is set.
    void Validate() const {
        if (!_generalSettings) throw Error("generalSettings are needed");
    }

    ArenaBossGeneralSettings* _generalSettings = nullptr;
    // The scene's roller of bonus barrels.
    Ref<ArenaBonusManager> _bonusManager;

    DESCRIBE(ArenaBossInstaller, (Installer), _generalSettings, _bonusManager);
};

REGISTER(ArenaBossInstaller);

} // namespace
} // namespace greenhold::battle
