#pragma once

#include <functional>

#include "engine/physics/Collider.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Health.h"

namespace greenhold {
class AudioFeedbacks;
class Feedbacks;
} // namespace greenhold

namespace greenhold::battle {

// Something on the road that the heroes can shoot to pieces, as a fence. It breaks into its wreck, which goes three
// seconds later. Its factory decides what a unit that runs into it suffers.
class DamageableObstacle : public Component, public IDamageable, public ContactListener {
public:
    // Answers whether the toucher breaks it.
    using TriggerAction = std::function<bool(Collider& toucher)>;

    void Setup(TriggerAction action, float health, Feedbacks* feedbacks, AudioFeedbacks* audioFeedbacks);

    ShootingPriority GetShootingPriority() const override { return ShootingPriority::Low; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _health && _health->Value() > 0; }
    bool IgnoreBackward() const override { return true; }
    float HealthValue() const override { return _health ? _health->Value() : 0; }
    void TakeDamage(const DamagedInfo& info) override;

    // What the crowd's runners steer round.
    Bounds GetBounds() const;
    battle::Health& GetHealth() const { return *_health; }

private:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void Break();

    float _initialHealth = 100;
    Ref<Collider> _collider;
    Ref<Object> _whole;
    Ref<Object> _destroyed;
    TriggerAction _triggerEnterAction;
    Feedbacks* _feedbacks = nullptr;
    AudioFeedbacks* _audioFeedbacks = nullptr;
    Ref<battle::Health> _health;
    bool _isBroken = false;

    DESCRIBE(DamageableObstacle, (Component), _initialHealth, _collider, _whole, _destroyed);
};

} // namespace greenhold::battle
