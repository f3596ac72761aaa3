#pragma once

#include <optional>

#include "engine/async/Task.h"
#include "engine/base/CallbackPool.h"
#include "engine/base/OrderedMap.h"
#include "engine/ui/Text.h"
#include "game/core/utility/ObjectPool.h"
#include "game/presentation/widgets/HpBar.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/settlement/combat/Destructible.h"

namespace greenhold {
class InWorldIndicatorsFactory;
}

namespace greenhold::settlement {

enum class HitSource { Game, Tap };

// Hangs a bar over whatever has lost health, and a ring over what the player has tapped, until it is whole again or
// dead. Owned by the settlement's context.
class HealthBars : public Service {
public:
    HealthBars(TemplateOf<HpBar> barTemplate, InWorldIndicatorsFactory& indicators);

    // Until its death. An armoured target has a bar of its own, and is ignored.
    void AddAlivable(Destructible& target, HitSource source);
    // After the target has been given another object.
    void RefreshTarget(Destructible& target);

private:
    struct Data {
        Ref<InWorldIndicator> Indicator;
        Ref<HpBar> Bar;
        // Makes the radiation's mark old once its last hit is long enough past; each hit starts it anew.
        Task<> RadMarkTimer;
        bool IsRadMarkOld = false;
        float LastHealth = 0;
    };

    void AddIndicator(Destructible& target, Data& data);
    void AddBar(Destructible& target, Data& data);
    void RemoveDisplays(Data& data);
    void OnHealthChanged(float health, Destructible* target);
    void OnHit(float damage, DamageType type, Vec3 from, Destructible& target);
    void OnDied(Destructible& target, Destructible::DieArgs);

    InWorldIndicatorsFactory& _indicators;
    Object& _spareBars;
    CallbackPool<Ref<HpBar>> _simpleHpBarPool;
    OrderedMap<Ref<Destructible>, Data> _active;
};

// A number that pops up, rises and goes back to its pool.
class DamageView : public PoolItem {
public:
    // Shows the damage as a loss.
    void Load(int value, Colour colour);
    void Validate() const;

private:
    void OnEnable() override;

    Ref<Object> _textTransform;

    DESCRIBE(DamageView, (PoolItem), _textTransform);
};

// Shows a number at every hit on its targets: red on friends, white on enemies. Owned by the settlement's context.
class DamageVisualizer : public Service {
public:
    DamageVisualizer(TemplateOf<DamageView> damageView, ObjectPool& objectPool)
        : _damageView(damageView), _objectPool(objectPool) {}

    // Until its death.
    void Subscribe(Destructible& target, bool isEnemy);
    void Unsubscribe(Destructible& target);
    void ShowDamage(float damage, DamageType type, Vec3 from, Destructible& target);

private:
    TemplateOf<DamageView> _damageView;
    ObjectPool& _objectPool;
    OrderedMap<Ref<Destructible>, bool> _destructibles;
};

} // namespace greenhold::settlement
