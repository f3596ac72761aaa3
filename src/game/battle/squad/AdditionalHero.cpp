/*
 * Carries a companion's melee attack and its own life, from the first blow to the fall. Attack
 * stores the target and starts the delay, and the animation clip later calls DealDamage, which
 * hits all living enemies in reach and not just that target. Damage taken passes the shield, then
 * health, statistics and the Damaged event, and ends in a check for death. OnCreate has to run
 * first, because it makes the shield, statistics and attack links that the other methods use
 * without a check.
 */
#include "game/battle/squad/AdditionalHero.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/physics/Physics.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/combat/TemporaryActiveEffect.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroStatistics.h"

namespace greenhold::battle {

REGISTER(MeleeAttack);
REGISTER(AdditionalHero);

void MeleeAttack::OnCreate() {
    if (_attackSpeed <= 0) throw Error("'{}': attackSpeed must be above 0", Owner().Path());
    // Two blows per second give a delay of 0.5 seconds; the check above keeps the division finite.
    _attackDelay = 1 / _attackSpeed;
}

bool MeleeAttack::CanAttack() const {
    return _lastAttackTime + _attackDelay < Time::Now();
}

void MeleeAttack::Attack(IDamageable& target) {
    Target = target;
    IsActive = true;
    _lastAttackTime = Time::Now();
}

void MeleeAttack::AddDelay() {
    // Backdates the last blow: with a delay of 1 second it counts as 0.8 seconds old, so CanAttack
    // turns true 0.2 seconds from now.
    _lastAttackTime = Time::Now() - 0.8f * _attackDelay;
}

void MeleeAttack::OnUpdate() {
    // Without an active target the body turns back to this rest pose.
    Quat desired = NoRotation;
    if (IsActive && Target) {
        const Vec3 offset = Target->Position() - Owner().Position();
        const float length = glm::length(offset);
        // Not flattened: a target above or below tilts the look too, within the limit.
        const Vec3 direction = length <= 0.00001f ? Vec3(0) : offset / length;
        if (direction != Vec3(0)) desired = LookRotation(direction);
        const float angle = Angle(NoRotation, desired);
        // The limit is measured from the rest pose, not from the current rotation. A target at 90
        // degrees gives a share of 45 / 90 = 0.5, so the body stops at 45.
        if (angle > MaxTurnDegrees) desired = Slerp(NoRotation, desired, MaxTurnDegrees / angle);
    }
    Owner().SetRotation(RotateTowards(Owner().Rotation(), desired, TurnDegreesPerSecond * Time::Delta()));
}

void MeleeAttack::DealDamage() {
    // Cleared before the early return, so the swing ends even without stats; the robot's face also
    // watches this flag to calm down.
    IsActive = false;
    if (_dealDamageEffect) _dealDamageEffect->Show();
    if (!_stats) return;
    std::vector<IDamageable*> hit;
    for (Collider* collider : Physics::OverlapSphere(Owner().Position(), _attackDistance, Layers::EnemyMask())) {
        IDamageable* target = collider->Owner().GetInParents<IDamageable>();
        // An enemy of two colliders is one target.
        if (!target || !target->IsAlive() || std::ranges::find(hit, target) != hit.end()) continue;
        hit.push_back(target);
        DamagedInfo info;
        info.HitPosition = target->Position();
        info.Damage = _stats->AoeDamage();
        target->TakeDamage(info);
        // Credits the full area damage, whatever the target's shields or remaining health took
        // from it.
        if (_statistic) _statistic->AddDealtDamage(info.Damage);
    }
}

AdditionalHero::AdditionalHero() = default;
AdditionalHero::~AdditionalHero() = default;

void AdditionalHero::OnCreate() {
    Health = Owner().GetInChildren<greenhold::battle::Health>(Inactive::Include);
    if (!Health) throw Error("'{}' has no Health", Owner().Path());
    Attack = Owner().Get<MeleeAttack>();
    if (!Attack) throw Error("'{}' has no MeleeAttack", Owner().Path());
    Effects = Owner().GetInChildren<HeroEffects>(Inactive::Include);
    Shield = std::make_unique<UnitShield>();
    Statistic = std::make_unique<HeroGameplayStatistic>();
    // MeleeAttack keeps the addresses of both, so Statistic must exist by now and must not be
    // replaced while the attack is in use.
    Attack->Setup(Stats, *Statistic);
    Animator = Owner().GetInChildren<PlayerAnimator>();
    // The attack clip's strike is the blow.
    if (Animator) Animator->Configure([this] { Attack->DealDamage(); });
    Hooked = std::make_unique<HookedHandler>(*this);
}

void AdditionalHero::OnEnable() {
    if (_shadow) _shadow->SetActive(true);
    Shield->FirstShieldAdded.Subscribe(WhileEnabled(), [this] {
        if (Effects) Effects->ShowShieldEffect();
    });
    Shield->AllShieldsDestroyed.Subscribe(WhileEnabled(), [this] {
        if (Effects) Effects->HideShieldEffect();
    });
}

void AdditionalHero::LoadStats(const HeroStats& stats) {
    Stats.Load(stats);
}

bool AdditionalHero::IsAlive() const {
    return Health && Health->Value() > 0;
}

void AdditionalHero::TakeDamage(const DamagedInfo& info) {
    Hurt(info.Damage, true);
}

void AdditionalHero::TakeDamage(float damage) {
    Hurt(damage, false);
}

void AdditionalHero::Hurt(float damage, bool logged) {
    // A fallen companion takes no more hits, so no further Damaged events or statistics follow its
    // death.
    if (Health->Value() <= 0) return;
    float reaching = damage;
    const bool hadShield = Shield->ModifyDamage(damage, reaching);
    Health->TakeDamage(reaching);
    if (logged) Log::Info("DMG:{}", reaching);
    Statistic->AddReceivedDamage(reaching);
    // The two parts are rounded up separately, so their sum can exceed the hit: 10.5 damage with
    // 6.2 reaching health is reported as 5 blocked and 7 reaching.
    const int blocked = hadShield ? CeilToInt(damage - reaching) : 0;
    if (_events) _events->Damaged.Raise(*this, blocked, CeilToInt(reaching));
    TryDie();
}

void AdditionalHero::TryDie() {
    if (Health->Progression() <= 0) Die();
}

void AdditionalHero::Die() {
    // Nothing in this class resets the flag, so the fall plays and Died is raised once at most.
    if (_hasDied) return;
    _hasDied = true;
    if (Animator) Animator->Die();
    if (_shadow) _shadow->SetActive(false);
    if (Effects) Effects->HideShieldEffect();
    Attack->IsActive = false;
    Attack->SetEnabled(false);
    // The extra death behaviour is optional and starts before the Died listeners are told.
    if (auto* death = Owner().Get<IHeroDeath>()) death->Execute(*this);
    if (_events) _events->Died.Raise(*this);
}

} // namespace greenhold::battle
