#pragma once

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Shooting.h"

namespace greenhold::battle {

// The area in front of a flame thrower that burns whatever stands in it. A child of its hero.
class HeroDealDamageZone : public Component, public ContactListener {
public:
    // The living targets inside.
    const std::vector<DamageableRef>& GetDamageables();

    // True when the zone became empty, false when something entered it.
    Event<bool> Updated;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnUpdate() override;
    bool RemoveDead();

    int _currentFrames = 0;
    int _framesToUpdateTargets = 10;
    std::vector<DamageableRef> _damageables;

    DESCRIBE(HeroDealDamageZone, (Component), _framesToUpdateTargets);
};

// The gun logic of a flame thrower: the flame grows while anything is in front of the hero, and burns all of it
// once a shot delay. Lives on the flame thrower's model.
class FlameThrower : public Component {
public:
    void Setup(Object& hero, const WeaponConfig& weapon, const UnitStats& stats, DamageDealtSink damageDealt);
    void Activate() { SwitchOn(); }
    // Both the flame and its zone reach further.
    void MultiplyAttackRange(float value, float effectScale);

    bool IsBurning() const { return _isActive; }
    float ScaleProgression() const { return _scaleProgression; }
    HeroDealDamageZone* Zone() const { return _dealDamageZone.Get(); }

private:
    void OnUpdate() override;
    void OnDestroy() override;
    void OnZoneUpdated(bool isEmpty);
    void SwitchOn();
    void Burn();

    Ref<Object> _effect;
    TemplateOf<HeroDealDamageZone> _dealDamageZoneTemplate;
    Ref<HeroDealDamageZone> _dealDamageZone;
    const WeaponConfig* _config = nullptr;
    const UnitStats* _stats = nullptr;
    Ref<Object> _hero;
    DamageDealtSink _damageDealt;
    Scope _deactivation{this};
    bool _isActive = false;
    float _timeToDamage = 0;
    float _scaleProgression = 0;
    Vec3 _scaleMin{0};
    Vec3 _scaleMax{1};

    DESCRIBE(FlameThrower, (Component), _effect, _dealDamageZoneTemplate);
};

// A ring round a hero that poisons the enemies inside it once a tick, but not those in a narrow cone ahead, which
// the hero's gun already takes. Hidden until the hero's upgrade shows it.
class PoisonRing : public Component, public ContactListener {
public:
    // The first tick comes after `time`, each later one after the delay.
    void Load(const UnitStats& stats, float time, float damageMultiplier, float dealDamageDelay,
              DamageDealtSink damageDealt);
    // Outside the spared cone in front.
    bool IsPoisoned(const IDamageable& target) const;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnUpdate() override;
    void Tick();

    float _angleLimit = 25;
    const UnitStats* _stats = nullptr;
    float _damageMultiplier = 0;
    float _dealDamageDelay = 1;
    float _time = 0;
    std::vector<DamageableRef> _enemies;
    DamageDealtSink _damageDealt;

    DESCRIBE(PoisonRing, (Component), _angleLimit);
};

} // namespace greenhold::battle
