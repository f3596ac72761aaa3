/*
 * Runs an obstacle from full health to its removal. Hits arrive through TakeDamage and touching
 * units through OnTriggerEnter; both lower the same Health and end in Break, which swaps the whole
 * look for the wreck and destroys the object after a delay. OnCreate has to run before Setup,
 * which writes to the Health attached there.
 */
#include "game/battle/combat/DamageableObstacle.h"

#include "engine/async/Waits.h"
#include "game/presentation/feedback/AudioFeedbacks.h"
#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold::battle {

REGISTER(DamageableObstacle);

namespace {
// Counted in real time, whatever the battle's pace.
constexpr float WreckSeconds = 3;
} // namespace

void DamageableObstacle::OnCreate() {
    _health = &Owner().GetOrAdd<battle::Health>();
    // A starting value from content, which holds until Setup sets another.
    _health->SetValue(_initialHealth);
}

void DamageableObstacle::Setup(TriggerAction action, float health, Feedbacks* feedbacks,
                               AudioFeedbacks* audioFeedbacks) {
    _triggerEnterAction = std::move(action);
    _feedbacks = feedbacks;
    _audioFeedbacks = audioFeedbacks;
    _health->SetValue(health);
}

Bounds DamageableObstacle::GetBounds() const {
    // Without a collider the bounds are a box of no size at the object's position.
    return _collider ? _collider->WorldBounds() : Bounds::Around(Owner().Position(), Vec3(0));
}

void DamageableObstacle::TakeDamage(const DamagedInfo& info) {
    // The wreck stays in the scene for a while and may still be hit; it must not lose health or
    // sound again.
    if (!IsAlive()) return;
    _health->TakeDamage(info.Damage);
    if (_audioFeedbacks) _audioFeedbacks->Play(AudioFeedbackType::BarrelHit);
    if (!IsAlive()) Break();
}

void DamageableObstacle::OnTriggerEnter(Collider& other) {
    if (!_triggerEnterAction || !IsAlive()) return;
    if (!_triggerEnterAction(other)) return;
    // The action may have broken it already, through a blast or a hit of its own.
    if (!IsAlive()) return;
    // Takes exactly what is left, so the value lands on 0 and Changed is raised as for any hit.
    _health->TakeDamage(_health->Value());
    Break();
}

void DamageableObstacle::Break() {
    // Sets the flag and reads its old value in one step, so effects and removal start once even if
    // one hit sets off another.
    if (std::exchange(_isBroken, true)) return;
    if (_feedbacks) _feedbacks->PlayAtPosition(FeedbackType::DestroyBarrel, Owner().Position());
    if (_audioFeedbacks) _audioFeedbacks->Play(AudioFeedbackType::BarrelDestroy);
    if (_whole) _whole->SetActive(false);
    if (_destroyed) _destroyed->SetActive(true);
    AfterReal(this, WreckSeconds, [this] { Destroy(Owner()); });
}

} // namespace greenhold::battle
