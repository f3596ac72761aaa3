#pragma once

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleEvents.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold::battle {

// A number that pops up over a hit and goes back to its pool after its time.
class DamageView : public TemporaryActivePoolItem {
public:
    // Shown as a loss: 25 reads "-25".
    void SetValue(int damage);
    // Another hit joins the one shown: the sum reads, and the number swells for a moment.
    void AddValue(int damage);
    // The part of the screen that it takes from its pop to the top of its rise.
    Area Reach() const;

    // How far the number rises over its place, in the layer's units.
    static constexpr float Rise = 90;
    // How far it keeps from the screen's edge, in the layer's units.
    static constexpr float EdgeMargin = 10;

protected:
    void OnEnable() override;

    Ref<Text> _damageText;
    std::int64_t _value = 0;

    DESCRIBE(DamageView, (TemporaryActivePoolItem), _damageText);
};

// A hero's hit that its shields met: what they took and what reached health.
class ShieldDamageView : public DamageView {
public:
    void SetValues(int shieldDamage, int damage);

private:
    Ref<Text> _shieldDamageText;

    DESCRIBE(ShieldDamageView, (DamageView), _shieldDamageText);
};

// The looks of the battle's damage numbers.
struct DamageViewTemplates : Asset {
    TemplateOf<DamageView> DamageView;
    TemplateOf<battle::DamageView> CriticalDamageView;
    TemplateOf<battle::DamageView> HeroDamageView;
    TemplateOf<ShieldDamageView> HeroShieldDamageView;

    DESCRIBE(DamageViewTemplates, (Asset), DamageView, CriticalDamageView, HeroDamageView, HeroShieldDamageView);
};

// Shows floating numbers for the critical hits on enemies and barrels, and for every hit on a hero. Owned by the
// battle's context; the numbers live in the container that the game panel gives it. The critical hits that one target
// takes in quick succession add up in one number, so a big target under a squad's fire is not buried in them.
class DamageSystem : public Service, public IInitializable {
public:
    DamageSystem(const DamageViewTemplates& views, ObjectPool& pool, EnemyEvents& enemies, BarrelEvents& barrels,
                 HeroesEvents& heroes);

    void Initialize() override;
    void Setup(Object* container) { _container = container; }

    void ShowDamage(const DamagedInfo& info);
    void ShowDamage(ISquadMember& member, int shieldDamage, int damage);

private:
    Vec3 ScreenPoint(Vec3 world) const;
    // Moves a number that would pop or rise past an edge of the layer back inside it.
    void KeepOnScreen(DamageView& view) const;

    // The number that a target's latest critical hits gather in, while it is young enough to take more.
    struct Gathering {
        Ref<Object> Target;
        Ref<DamageView> View;
        float ShownAt = 0;
    };

    const DamageViewTemplates& _views;
    ObjectPool& _pool;
    EnemyEvents& _enemies;
    BarrelEvents& _barrels;
    HeroesEvents& _heroes;
    Ref<Object> _container;
    std::vector<Gathering> _gatherings;
};

} // namespace greenhold::battle
