/*
 * Carries an enemy from pooled creation to death: it finds the body's parts once, restores them
 * when enabled, and passes frame and physics ticks to a state machine or a boss script, whichever
 * is present. Setting one puts the other away, so the two are not held together. Damage lowers the
 * health, after which a machine is told of the death or the push, while a script is not told.
 * OnCreate has to run before ticks or damage, which use the health unchecked.
 */
#include "game/battle/enemies/Enemy.h"

#include <algorithm>
#include <limits>

#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LodGroup.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/enemies/BossStates.h"
#include "game/battle/enemies/EnemyAnimators.h"
#include "game/battle/enemies/EnemyStates.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/presentation/effects/DamagedPainter.h"

namespace greenhold::battle {

REGISTER(Enemy);
REGISTER(EnemyEffects);

namespace {

// Horizontal, and none when the point is all but reached.
Vec3 FlatDirection(Vec3 from, Vec3 to) {
    Vec3 offset = to - from;
    // Height goes before the length is taken, so a target above or below does not shorten the
    // horizontal direction.
    offset.y = 0;
    const float length = glm::length(offset);
    return length < 0.00001f ? Vec3(0) : offset / length;
}

// Of the living, by squared distance; the first on a tie.
template <class Handle>
IDamageable* Nearest(const std::vector<Handle>& members, Vec3 from) {
    IDamageable* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Handle& member : members) {
        IDamageable* each = member.Get();
        if (!each || !each->IsAlive()) continue;
        // The order of squared distances is that of the distances, so no root is needed. Height
        // counts here.
        const float distance = SqrLength(each->Position() - from);
        if (distance < best) best = distance, nearest = each;
    }
    return nearest;
}

} // namespace

// Must come before range checks and area blows, which use the controller unchecked. The squared
// reach is kept apart from the stats: a range of 1 gives 2.89, a range of 3 gives 9. The
// cool-down's start is left as it was.
void EnemyAttack::Setup(Enemy& controller, const AttackStats& stats) {
    _controller = &controller;
    _stats = stats;
    _time = ChangeTargetTime;
    const float range = std::max(_stats.AttackRange, 1.7f);
    _attackDistance = range * range;
}

void EnemyAttack::SetDamage(float damage, float aoeDamage) {
    _stats.Damage = damage;
    _stats.AoeDamage = aoeDamage;
}

void EnemyAttack::Activate() {
    _previousAttackTime = Time::Now();
}

bool EnemyAttack::CanAttack() const {
    // With a delay of 2, a blow activated at 10 allows the next one only after 12.
    return _previousAttackTime + _stats.AttackDelay < Time::Now();
}

bool EnemyAttack::HasAliveTarget() const {
    return Target && Target->IsAlive();
}

void EnemyAttack::UpdateTime() {
    // Runs on below zero, so a change of target stays allowed until TryResetTime is called.
    _time -= Time::Delta();
}

void EnemyAttack::TryResetTime() {
    if (_time <= 0) _time = ChangeTargetTime;
}

bool EnemyAttack::IsTargetInRange() const {
    if (!HasAliveTarget()) return false;
    const Vec3 own = _controller->Position();
    const Vec3 target = Target->Position();
    const Vec3 offset = target - own;
    const float length = glm::length(offset);
    const Vec3 direction = length < 0.00001f ? Vec3(0) : offset / length;
    // Measures the gap between the two, less one unit on the target's side and the enemy's radius
    // on its own. With radius 0.5 and the least reach of 1.7, a target 3 away leaves 1.5, squared
    // 2.25, which is within 2.89; one 3.5 away leaves 2, squared 4, which is not.
    return SqrLength((target - direction) - (own + direction * _controller->Radius)) <= _attackDistance;
}

bool EnemyAttack::FindNewAttackTarget(const HeroesSquad* squad) {
    if (!squad) return false;
    const Vec3 from = _controller->Position();
    // Companions come first whatever the distance: one 10 away is chosen over a hero 3 away.
    if (auto* companion = Nearest(squad->AdditionalHeroes(), from)) {
        Target = companion;
        return true;
    }
    if (auto* hero = Nearest(squad->Heroes(), from)) {
        Target = hero;
        return true;
    }
    return false;
}

void EnemyAttack::DealDamage(IDamageable& target) {
    // The radius only switches the kind of blow. An area blow ignores the target passed in and
    // picks its victims by row.
    if (_stats.AoeRadius > 0)
        DealAoeDamage();
    else
        DealSingeDamage(target, _stats.Damage);
}

void EnemyAttack::DealSingeDamage(IDamageable& target, float amount) {
    DamagedInfo info;
    info.Damage = amount;
    info.PushMultiplier = 1;
    info.HitPosition = target.Position();
    target.TakeDamage(info);
}

void EnemyAttack::DealAoeDamage() {
    const HeroesSquad* squad = _controller->Squad;
    if (!squad) return;
    // Copies: a blow may kill and so remove whom it hits.
    const auto companions = squad->AdditionalHeroes();
    bool hitCompanion = false;
    for (auto each = companions.rbegin(); each != companions.rend(); ++each) {
        if (!*each || !(*each)->IsAlive()) continue;
        DealSingeDamage(**each, _stats.AoeDamage);
        hitCompanion = true;
    }

    const auto heroes = squad->Heroes();
    const float ownZ = _controller->Position().z;
    std::vector<float> rows;
    for (const auto& hero : heroes)
        if (hero && std::ranges::find(rows, hero->Position().z) == rows.end()) rows.push_back(hero->Position().z);
    // Nearest row first; being stable, the sort leaves two equally near rows in the order the
    // squad lists them.
    std::ranges::stable_sort(rows, {}, [ownZ](float z) { return std::abs(z - ownZ); });
    // A struck companion shields the second row. With the enemy at z 10 and rows at 0, -2.5 and
    // -5, the blow reaches 0 and -2.5, or only 0 behind a companion. The minimum keeps resize from
    // growing the list, which would add a false row at z 0.
    rows.resize(std::min<std::size_t>(rows.size(), hitCompanion ? 1 : 2));
    for (auto each = heroes.rbegin(); each != heroes.rend(); ++each)
        if (*each && std::ranges::find(rows, (*each)->Position().z) != rows.end())
            DealSingeDamage(**each, _stats.AoeDamage);
}

void EnemyMovement::MoveForward() {
    // The squad lies towards negative z. This sets no rotation, unlike the two moves below, and
    // like them it wipes any vertical speed.
    _rigidbody->SetVelocity({0, 0, -_moveSpeed});
}

void EnemyMovement::ForceToTarget(Vec3 point) {
    // A point all but reached gives zero velocity, so the enemy stops and keeps its facing.
    const Vec3 velocity = FlatDirection(_rigidbody->Owner().Position(), point) * _moveSpeed;
    _rigidbody->SetVelocity(velocity);
    Face(velocity);
}

void EnemyMovement::ForceToTargetSlightly(Vec3 point) {
    const Vec3 direction = FlatDirection(_rigidbody->Owner().Position(), point);
    // At speed 5, a direction of (0.6, 0, -0.8) becomes (0.6, 0, -4).
    const Vec3 velocity(direction.x, 0, direction.z * _moveSpeed);
    _rigidbody->SetVelocity(velocity);
    Face(velocity);
}

void EnemyMovement::Face(Vec3 velocity) {
    // A zero velocity has no direction to look along, so the last rotation stays.
    if (SqrLength(velocity) > 1e-8f) _rigidbody->Owner().SetRotation(LookRotation(velocity, Axis::Up));
}

bool EnemyPushTimer::CanPush() const {
    // The comparison is strict, so even with no delay a second hit at the same clock reading does
    // not push again.
    return _timeToPush < Time::Now();
}

void EnemyPushTimer::SavePushed() {
    _timeToPush = Time::Now() + _delay;
}

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

void Enemy::Initialize(ObjectPool& pool, const std::string& key) {
    PoolItem::Initialize(pool, key);
    OnCreate();
}

void Enemy::OnCreate() {
    // Initialize calls this directly as well, so Movement, which is made last, marks that the
    // parts were already found.
    if (Movement) return;
    Animator = Owner().GetInChildren<IBattleEnemyAnimator>(Inactive::Include);
    if (Animator) Animator->Initialize();
    Body = Owner().Get<Rigidbody>();
    // Added when missing, so Health is set from here on, whereas the painter may stay null.
    Health = &Owner().GetOrAdd<greenhold::battle::Health>();
    Painter = Owner().GetInChildren<DamagedPainter>(Inactive::Include);
    Movement = std::make_unique<EnemyMovement>(Body);
}

// Undoes what a former life may have left: a kinematic body, a hidden appearance, a collider
// switched off by Die. There may be no machine yet on the first enable.
void Enemy::OnEnable() {
    _isAlive = true;
    if (Body) Body->SetKinematic(false);
    ShowAppearance(true);
    if (auto* collider = Owner().GetInChildren<Collider>(Inactive::Include)) collider->SetEnabled(true);
    if (_machine) _machine->RunToTarget();
}

void Enemy::CheckContent() const {
    if (!Owner().GetInChildren<IBattleEnemyAnimator>(Inactive::Include))
        throw Error("'{}' needs an enemy animator", Owner().Path());
    if (!Owner().Get<Rigidbody>()) throw Error("'{}' needs a Rigidbody", Owner().Path());
    if (!Owner().GetInChildren<Collider>(Inactive::Include)) throw Error("'{}' needs a collider", Owner().Path());
}

void Enemy::ShowAppearance(bool shown) {
    if (Appearance) Appearance->SetActive(shown);
    if (_shadow) _shadow->SetActive(shown);
}

void Enemy::SetStates(StateMachine::States states, std::optional<TypeId> initial) {
    RetireSequence();
    if (_machine)
        _machine->ReplaceStates(std::move(states), initial);
    else
        _machine = std::make_unique<EnemyStateMachine>(std::move(states), initial);
}

void Enemy::SetStates(std::unique_ptr<StatesSequence> sequence) {
    RetireSequence();
    // A boss is never given a machine again, but a script may follow one.
    if (_machine) _machine->Clear();
    _machine.reset();
    _sequence = std::move(sequence);
    // Entered only once it is stored, so that a first state asking for Sequence() finds this
    // script and not null.
    _sequence->Enter();
}

void Enemy::RetireSequence() {
    if (!_sequence) return;
    // The call may come from one of the script's own states, so the script is silenced and set
    // aside instead of being destroyed under it.
    _sequence->Deactivate();
    _retiredSequences.push_back(std::move(_sequence));
}

void Enemy::OnUpdate() {
    // No state of a retired script is running at this point, so they can be freed before the new
    // tick.
    _retiredSequences.clear();
    if (_machine) {
        _machine->Tick();
    } else if (_sequence) {
        // A script that has run out still lets its boss fall, or the level could not be won.
        if (_sequence->HasRunOut() && Health->Value() <= 0)
            _sequence->SwitchToDeath(std::make_unique<FallDownBossState>(*this));
        _sequence->Tick();
    }
}

void Enemy::OnFixedUpdate() {
    if (_machine)
        _machine->FixedTick();
    else if (_sequence)
        _sequence->FixedTick();
}

void Enemy::TakeDamage(const DamagedInfo& hit) {
    if (!_isAlive) return;
    // A copy, so that the struck object can be filled in without changing the caller's hit.
    DamagedInfo info = hit;
    info.HitTransform = Owner();
    if (Painter) Painter->PaintDamaged();
    // Raised before the health drops and for the killing hit too, with the full damage even if
    // less health was left.
    if (Events) Events->Damaged.Raise(info);
    Health->TakeDamage(info.Damage);
    if (Health->Value() <= 0) {
        // A road boss is left to its script, whose states watch its health.
        if (_machine) _machine->Die();
        return;
    }
    // Only a living enemy with a push state is pushed, and not in mid-attack, so a blow under way
    // is not broken off.
    if (!_machine || !_machine->HasState<TakeDamageEnemyState>() || info.PushMultiplier == 0 ||
        _machine->IsIn<AttackEnemyState>())
        return;
    auto& push = _machine->Get<TakeDamageEnemyState>();
    if (PushTimer.CanPush()) {
        PushTimer.SavePushed();
        _machine->TakeDamage();
        push.PushMultiplier = info.PushMultiplier;
    } else if (info.PushMultiplier > push.PushMultiplier) {
        // Within the delay a stronger hit only raises the multiplier; it restarts neither the
        // state nor the delay. After a push of 1, a hit of 2 makes it 2, and another of 1 changes
        // nothing.
        push.PushMultiplier = info.PushMultiplier;
    }
}

void Enemy::Die() {
    if (_machine) {
        // Refused once dying, so that a second blast raises no second death.
        _machine->Die();
    } else if (_sequence) {
        // A dropped script does not count as run out, so OnUpdate will not start a fall after the
        // blast.
        _sequence->Deactivate();
        // A boss walks without gravity and stands on the road; blown off its feet, it falls through the broken bridge.
        if (auto* collider = Owner().GetInChildren<Collider>(Inactive::Include)) collider->SetEnabled(false);
        if (Body) {
            // A kinematic body ignores gravity, and frozen axes would hold it in place, so both
            // have to go for it to drop.
            Body->SetKinematic(false);
            Body->UseGravity = true;
            Body->FreezePosition = Freeze::None;
            Body->FreezeRotation = Freeze::None;
        }
    }
}

void Enemy::ToggleLod() {
    if (auto* own = Owner().Get<LodGroup>(); own && own->IsEnabled()) own->ForceLod(0);
    for (Object* child : Owner().Children())
        if (auto* group = child->GetInChildren<LodGroup>(); group && group->IsEnabled()) {
            group->ForceLod(0);
            // Stops at the first child with an enabled group; children after it keep their usual
            // choice of detail.
            break;
        }
}

void EnemyEffects::TakeDamage() {
    // Switching off first makes an effect that is still active from an earlier hit start afresh.
    // Die does the same.
    if (_takeDamageEffect) _takeDamageEffect->SetActive(false), _takeDamageEffect->SetActive(true);
}

void EnemyEffects::Die() {
    if (_deathEffect) _deathEffect->SetActive(false), _deathEffect->SetActive(true);
}

} // namespace greenhold::battle
