/*
 * Runs an ordinary enemy's behaviour as states that hand over to one another, and decides when a
 * boss state may move on. An enemy emerges, walks towards the squad, runs at a hero, strikes,
 * pauses, and then strikes or chases again; a hit throws it back into one of the two runs, and it
 * idles when no target is found. The states share the enemy's attack target and timers, its body
 * and its animator. Switches go through EnemyStateMachine, whose guarded requests are refused once
 * the enemy is dying.
 */
#include "game/battle/enemies/EnemyStates.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/enemies/BossStates.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/EnemyAnimators.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

REGISTER(AttackChangeStateCondition);

namespace {

void SetKinematic(Enemy& enemy, bool isKinematic) {
    if (enemy.Body) enemy.Body->SetKinematic(isKinematic);
}

void SetVelocity(Enemy& enemy, Vec3 velocity) {
    if (enemy.Body) enemy.Body->SetVelocity(velocity);
}

// About the vertical axis only.
void Face(Enemy& enemy, Vec3 point) {
    Vec3 offset = point - enemy.Position();
    offset.y = 0;
    // Compared squared, so the limit is a distance of 0.0001. Any nearer there is no direction to
    // look along, and the old rotation stays.
    if (SqrLength(offset) > 1e-8f) enemy.Owner().SetRotation(LookRotation(offset, Axis::Up));
}

bool HasLivingHero(const Enemy& enemy) {
    return enemy.Squad && enemy.Squad->IsAlive();
}

// Assumes that the machine exists. Code that runs from a timer or an animation event checks
// StateMachine() for null first.
EnemyStateMachine& Machine(Enemy& enemy) {
    return *enemy.StateMachine();
}

} // namespace

bool EnemyChangeStateCondition::TryChangeState(Enemy&) {
    return true;
}

bool DeathEnemyChangeStateCondition::TryChangeState(Enemy& enemy) {
    // Fire always answers true, so the result is the health test itself, and the change runs only
    // when that test holds.
    return enemy.Health->Value() <= 0 && Fire();
}

bool ArriveTargetPositionChangeStateCondition::TryChangeState(Enemy& enemy) {
    const Vec3 at = enemy.Body ? enemy.Body->Owner().Position() : enemy.Position();
    // The limit is a distance of 0.00001, so the enemy has to be put on the point; merely coming
    // close does not count.
    return SqrLength(at - _targetPosition) < 1e-10f && Fire();
}

Vec3 FollowTarget::GetFollowPosition() const {
    // Refreshed only when asked, so a lost target is remembered where the last call found it, not
    // where it vanished.
    if (_target) _last = _target->Position() + _offset;
    return _last;
}

bool ArriveTargetChangeStateCondition::TryChangeState(Enemy& enemy) {
    return SqrLength(enemy.Position() - _followTarget->GetFollowPosition()) < 1e-10f && Fire();
}

bool WaitForTimeChangeStateCondition::TryChangeState(Enemy&) {
    // Each ask takes off a whole frame, so ask once per frame: 1 second at 0.25 per frame fires on
    // the fourth ask, and asking twice a frame would halve the wait.
    _waitTime -= Time::Delta();
    return _waitTime <= 0 && Fire();
}

void RunningToTargetEnemyState::Enter(std::optional<TypeId>) {
    Controller.Animator->ActivateMovement();
    SetKinematic(Controller, false);
    RepickTarget();
}

// Keeps a living target until the attack allows a change. False means that a search was needed and
// found nobody.
bool RunningToTargetEnemyState::RepickTarget() {
    auto& attack = Controller.Attack;
    if (attack.HasAliveTarget() && !attack.CanChangeTarget()) return true;
    attack.TryResetTime();
    return attack.FindNewAttackTarget(Controller.Squad);
}

void RunningToTargetEnemyState::Tick() {
    auto& attack = Controller.Attack;
    attack.UpdateTime();
    if ((Controller.Squad && !Controller.Squad->IsAlive()) || !RepickTarget()) {
        Machine(Controller).Idle();
        return;
    }
    // Only the distance along the road counts, however far to the side the hero is. At z 30
    // against a hero at z 15 the gap is 15 and the run begins; a gap of exactly 16 is still too
    // far.
    if (std::abs(Controller.Position().z - attack.Target->Position().z) < RunToAttackDistance)
        Machine(Controller).RunToAttackTarget();
}

void RunningToTargetEnemyState::FixedTick() {
    if (Controller.Attack.HasAliveTarget())
        Controller.Movement->ForceToTargetSlightly(Controller.Attack.Target->Position());
}

void RunningToAttackEnemyState::Enter(std::optional<TypeId>) {
    SetKinematic(Controller, false);
    Controller.Animator->ActivateMovement();
    if (!Controller.Attack.HasAliveTarget() && !Controller.Attack.FindNewAttackTarget(Controller.Squad))
        Machine(Controller).Idle();
}

void RunningToAttackEnemyState::Tick() {
    Controller.Attack.UpdateTime();
}

void RunningToAttackEnemyState::FixedTick() {
    auto& attack = Controller.Attack;
    // TakeDamageEnemyState leaves its push velocity on the body when it ends; clearing it at each
    // physics step stops that drift here.
    SetVelocity(Controller, Vec3(0));
    if (!attack.HasAliveTarget() || attack.CanChangeTarget()) {
        attack.TryResetTime();
        if (!attack.FindNewAttackTarget(Controller.Squad)) {
            Machine(Controller).Idle();
            return;
        }
    }
    if (attack.CanAttack() && attack.IsTargetInRange()) {
        if (attack.CanAttack()) Machine(Controller).Attack();
        return;
    }
    // Also reached when the target is in range but the attack is not ready, so the enemy keeps
    // closing in meanwhile. For a hero at z 5 it heads for z 6.
    Controller.Movement->ForceToTarget(attack.Target->Position() + Vec3(0, 0, 1));
}

void AttackEnemyState::Enter(std::optional<TypeId>) {
    SetKinematic(Controller, true);
    Controller.Attack.Activate();
    Controller.Animator->Attack(Callback(&AttackEnemyState::OnHit));
    Controller.Animator->DeactivateMovement();
}

void AttackEnemyState::FixedTick() {
    // Only a target that is gone ends the attack here; the run it switches to looks for another.
    if (!Controller.Attack.Target) {
        Machine(Controller).RunToAttackTarget();
        return;
    }
    Face(Controller, Controller.Attack.Target->Position());
}

void AttackEnemyState::OnHit() {
    // Also a stale hit of an earlier attack lands only while this state is the one playing.
    if (!Controller.StateMachine() || !Controller.StateMachine()->IsIn<AttackEnemyState>()) return;
    if (Controller.Attack.Target) Controller.Attack.DealDamage(*Controller.Attack.Target);
    // Leaving at the first hit means that a second "Hit" in the same clip does no damage. It
    // happens without a target too, so the blow always leads on to the pause.
    Machine(Controller).IdleAttack();
}

void IdleAttackEnemyState::Enter(std::optional<TypeId>) {
    SetKinematic(Controller, true);
    Controller.Animator->ActivateMovement();
    // Drops a check still pending from an earlier visit, so that only the new one is waiting.
    CancelWork();
    AfterReal(this, CheckDelay, [this] { Check(); });
}

void IdleAttackEnemyState::Check() {
    auto* machine = Controller.StateMachine();
    if (!machine) return;
    if (Controller.Attack.IsTargetInRange())
        machine->Attack();
    else
        machine->RunToAttackTarget();
}

void IdleAttackEnemyState::FixedTick() {
    if (Controller.Attack.Target) Face(Controller, Controller.Attack.Target->Position());
}

// This runs once, when CreateStates builds the set, whichever state the machine starts in. The
// body and animator must already be set on the enemy for it to have an effect.
IdleEnemyState::IdleEnemyState(Enemy& controller) : EnemyState(controller) {
    SetKinematic(Controller, true);
    if (Controller.Animator) {
        Controller.Animator->TriggerIdle();
        Controller.Animator->DeactivateMovement();
    }
}

void IdleEnemyState::Tick() {
    // Enter does nothing and both runs make the body movable, so it is fixed in place here.
    SetKinematic(Controller, true);
    if (HasLivingHero(Controller)) Machine(Controller).RunToAttackTarget();
}

void TakeDamageEnemyState::Enter(std::optional<TypeId>) {
    _stopTime = PushTime;
    Controller.Animator->TriggerTakeDamage();
}

void TakeDamageEnemyState::Tick() {
    PushMultiplier = std::max(PushMultiplier, 1.f);
    // The remaining time scales the push, which fades evenly: with a multiplier of 1 it starts at
    // 0.1 * 60 = 6 and is 3 halfway through. Multipliers below 1 count as 1.
    SetVelocity(Controller, Vec3(0, 0, 1) * _stopTime * PushPower * PushMultiplier);
    _stopTime -= Time::Delta();
    if (_stopTime > 0) return;
    // This is a fixed place on the road, not a distance to the target: from z 9 the enemy runs at
    // a hero, from z 10 it resumes the approach.
    if (Controller.Position().z < 10)
        Machine(Controller).RunToAttackTarget();
    else
        Machine(Controller).RunToTarget();
}

void EmergeEnemyState::Enter(std::optional<TypeId>) {
    if (auto* capsule = Controller.Owner().GetInChildren<CapsuleCollider>(Inactive::Include))
        capsule->SetEnabled(false);
    Controller.Animator->TriggerEmerge();
    CancelWork();
    Rise().Within(&Controller);
}

Task<> EmergeEnemyState::Rise() {
    // The trigger was only just set; a frame later the animator can report the emerging
    // animation's length. At 2 seconds the wait is 1.8, and at 0 there is no further delay.
    co_await NextFrame();
    co_await Delay(0.9f * Controller.Animator->CurrentAnimationLength());
    if (auto* machine = Controller.StateMachine()) machine->RunToTarget();
}

void EmergeEnemyState::Exit(TypeId) {
    CancelWork();
    // Undoes what Enter switched off, whichever state follows, so an enemy that leaves early can
    // be hit too.
    if (auto* capsule = Controller.Owner().GetInChildren<CapsuleCollider>(Inactive::Include)) capsule->SetEnabled(true);
}

void DeathEnemyState::Enter(std::optional<TypeId>) {
    if (auto* collider = Controller.Owner().GetInChildren<Collider>(Inactive::Include)) collider->SetEnabled(false);
    Controller.SetAlive(false);
    SetKinematic(Controller, true);
    Controller.Animator->TriggerDie();
    Controller.ShowAppearance(false);
    // Raised last, so listeners find the collider off and the enemy no longer alive.
    if (Controller.Events) Controller.Events->Died.Raise(Controller);
}

EnemyStateMachine::EnemyStateMachine(Enemy& enemy, std::optional<TypeId> initial)
    : EnemyStateMachine(CreateStates(enemy), initial) {}

EnemyStateMachine::EnemyStateMachine(States states, std::optional<TypeId> initial)
    : StateMachine(std::move(states), initial) {}

// Each state is stored under its own type, the key by which the machine's requests find it.
StateMachine::States EnemyStateMachine::CreateStates(Enemy& enemy) {
    States states;
    AddState<IdleEnemyState>(states, enemy);
    AddState<EmergeEnemyState>(states, enemy);
    AddState<RunningToTargetEnemyState>(states, enemy);
    AddState<RunningToAttackEnemyState>(states, enemy);
    AddState<TakeDamageEnemyState>(states, enemy);
    AddState<AttackEnemyState>(states, enemy);
    AddState<IdleAttackEnemyState>(states, enemy);
    AddState<DeathEnemyState>(states, enemy);
    return states;
}

} // namespace greenhold::battle
