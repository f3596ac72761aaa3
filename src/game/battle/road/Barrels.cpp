/*
 * Runs a barrel from its rolling on the road to its removal. Shots come in through TakeDamage,
 * touches through the two contact callbacks and HandleContact, and modifiers act from OnUpdate;
 * all of them end in Break, which pays the reward, raises the event and swaps the models. _isAlive
 * guards these paths: whoever breaks the barrel clears it before calling Break, so later hits find
 * nothing to do. OnCreate must have run before Setup, which already uses the health component.
 */
#include "game/battle/road/Barrels.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/combat/Health.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/Movement.h"
#include "game/core/utility/NumberConverter.h"
#include "game/presentation/effects/DamagedPainter.h"

namespace greenhold::battle {

REGISTER(Barrel);

namespace {

constexpr float DegreesPerRadian = 57.29578f;
// Heroes this near a barrel that someone runs into are hurt too.
constexpr float SplashRadiusSquared = 15.21f;
constexpr float BrokenSeconds = 2;

} // namespace

void DestroyBehindHeroBarrelModifier::Tick() {
    if (Squad && Squad->Owner().Position().z > Owner.Transform().Position().z && Owner.IsAlive()) Owner.Die();
}

void BarrelTakeDamageFeedbacks::TryAnimate(Scope* scope, Ref<Object> target) {
    // Under rapid fire most hits would restart the punch, so those within its 0.2 seconds add
    // nothing.
    if (_animation.IsActive()) return;
    _animation = Tween::Sequence(scope)
                     .Append(Tween::Scale(scope, target, 1.1f, 0.1f))
                     .Append(Tween::Scale(scope, target, 1.f, 0.1f));
}

// Health and movement are added when the object lacks them, so the rest of the class uses both
// unchecked; the painter stays optional. The random turn keeps barrels from rolling in step.
void Barrel::OnCreate() {
    _isAlive = true;
    _health = &Owner().GetOrAdd<battle::Health>();
    _movement = &Owner().GetOrAdd<ForwardMovement>();
    _painter = Owner().Get<DamagedPainter>();
    if (_inner)
        _inner->SetLocalRotation(_inner->LocalRotation() *
                                 AngleAxis(static_cast<float>(Random::Range(0, 360)), Axis::Right));
}

float Barrel::HealthValue() const {
    return _health->Value();
}

void Barrel::Setup(float health, std::function<void()> bonusAction, BarrelRewardType rewardType, Modifiers modifiers) {
    _bonusAction = std::move(bonusAction);
    _rewardType = rewardType;
    _modifiers = std::move(modifiers);
    _health->SetValue(health);
    ShowHealth(TruncToInt(health));
}

// Figures join the painter here, so they must be handed over before the first hit if they are to
// flash with it.
void Barrel::SetRewardItems(std::vector<Ref<Object>> items) {
    _bonusItems = std::move(items);
    if (!_painter) return;
    for (const auto& item : _bonusItems)
        if (auto* renderer = item ? item->GetInChildren<Renderer>() : nullptr) _painter->AddToPaint(*renderer);
}

void Barrel::UpdateRotationSpeed(float moveSpeed) {
    // Rolling without slipping: speed over radius gives radians a second. At speed 11.72 and
    // radius 1.56 that is about 430 degrees a second.
    _rotationSpeed = moveSpeed / Radius * DegreesPerRadian;
}

void Barrel::ShowHealth(int health) {
    if (_healthText) _healthText->SetText(NumberConverter::ToAbbreviationString(health, true));
}

void Barrel::OnUpdate() {
    if (!_isAlive) return;
    for (const auto& modifier : _modifiers) modifier->Tick();
    // A modifier may have broken the barrel in the loop above, so life is tested a second time
    // before the roll.
    if (!_isAlive || !_inner) return;
    // Direction -1 turns it by a positive angle, and direction 0 stops the roll whatever the
    // speed.
    const float degrees = Time::Delta() * _rotationSpeed * static_cast<float>(-_movement->Direction());
    _inner->SetLocalRotation(_inner->LocalRotation() * AngleAxis(degrees, Axis::Right));
}

void Barrel::TakeDamage(const DamagedInfo& info) {
    // A broken barrel has given its reward already.
    if (!_isAlive) return;
    DamagedInfo shown = info;
    const float front = Owner().Position().z - Radius;
    // A hit reported inside or behind the barrel is moved just before its front, at the height of
    // its axis, for whoever shows it. With the barrel at z 20 and radius 1.56, a hit at z 19
    // becomes 18.34. The damage stays the same.
    if (shown.HitPosition.z > front) {
        shown.HitPosition.y = Radius;
        shown.HitPosition.z = front - 0.1f;
    }
    _health->TakeDamage(shown.Damage);
    if (_events) _events->Damaged.Raise(shown);
    // Rounded up, so a barrel with 0.4 health left shows 1 and not 0.
    ShowHealth(CeilToInt(_health->Value()));
    if (_health->Progression() <= 0) return Die();
    if (_painter) _painter->PaintDamaged();
    if (_wholeBarrel) _takeDamageFeedbacks.Activate(this, _wholeBarrel);
}

void Barrel::OnTriggerEnter(Collider& other) {
    // A member's trigger needs no body here; a body carries its member with it.
    const auto* body = other.AttachedRigidbody();
    HandleContact(body ? body->Owner().Get<ISquadMember>() : other.Owner().GetInParents<ISquadMember>());
}

void Barrel::OnCollisionEnter(Collider& other) {
    HandleContact(other.Owner().GetInParents<ISquadMember>());
}

void Barrel::HandleContact(ISquadMember* member) {
    if (!_isAlive || !member) return;
    // Cleared before the squad is hurt, so that further contacts or shots arriving meanwhile
    // cannot break it again.
    _isAlive = false;
    DamageSquad(*member);
    Break();
}

void Barrel::DamageSquad(ISquadMember& member) {
    // The squad is found before anyone is hurt: a hero who dies is taken out of it, and out of its list.
    auto* squad = member.Transform().GetInParents<HeroesSquad>();
    member.TakeDamage(member.GetHealth().MaxValue() * _damagePercent);
    if (!squad) return;
    const Vec3 position = Owner().Position();
    squad->ApplyToUnits([&](Hero& hero) {
        // The toucher has taken its own, larger share already. By the default shares a toucher
        // with 200 maximum health is dealt 60, and a neighbour with 100 is dealt 20.
        if (static_cast<ISquadMember*>(&hero) == &member) return;
        const Vec3 offset = hero.Position() - position;
        if (glm::dot(offset, offset) < SplashRadiusSquared)
            hero.TakeDamage(hero.GetHealth().MaxValue() * _aoeDamagePercent);
    });
}

void Barrel::Die() {
    // A second death, say a blast after the killing shot, would pay the reward again.
    if (!_isAlive) return;
    _isAlive = false;
    Break();
}

// Does not check _isAlive itself; a new caller must test and clear it first, as Die and
// HandleContact do. The reward runs while the barrel still stands in its place, which a blast
// needs for its centre.
void Barrel::Break() {
    if (_bonusAction) _bonusAction();
    if (_events) _events->Destroyed.Raise(_rewardType);
    for (const auto& item : _bonusItems)
        if (item) item->SetActive(false);
    _movement->Deactivate();
    if (_wholeBarrel) _wholeBarrel->SetActive(false);
    if (_destroyedBarrel) _destroyedBarrel->SetActive(true);
    // The delay leaves time to see the broken model. It is bound to this barrel, as the callback
    // uses it.
    After(this, BrokenSeconds, [this] { Destroy(Owner()); });
}

// Swaps the two models and nothing else: life, health and reward stay as they are.
void Barrel::Reset() {
    if (_wholeBarrel) _wholeBarrel->SetActive(true);
    if (_destroyedBarrel) _destroyedBarrel->SetActive(false);
}

} // namespace greenhold::battle
