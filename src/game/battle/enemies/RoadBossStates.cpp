/*
 * Runs a road boss through two separate sets of states. The attack loop strikes through an
 * animation callback, roars on a timer and strikes again, with _isRoaring telling the two halves
 * apart. The other set walks, roars and dies on the machine inside DefaultBattleBossStates, whose
 * constructor ties each condition to a switch of state. Enter starts that machine; then Tick asks
 * the conditions and FixedTick moves the body.
 */
#include "game/battle/enemies/RoadBossStates.h"

#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/EnemyAnimators.h"
#include "game/battle/squad/HeroAnimator.h"

namespace greenhold::battle {

AttackLoopBossState::AttackLoopBossState(Enemy& boss, CameraShake* shake,
                                         std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions)
    : EnemyState(boss), _shake(shake), _changeStateConditions(std::move(conditions)) {}

void AttackLoopBossState::Enter(std::optional<TypeId>) {
    // Until the animator calls DealDamage the timer stands still, so Tick cannot start a second
    // blow over the first.
    _isRoaring = false;
    Controller.Animator->DeactivateMovement();
    Controller.Animator->Attack(Callback(&AttackLoopBossState::DealDamage));
}

void AttackLoopBossState::DealDamage() {
    if (_shake) _shake->Activate();
    if (Controller.Attack.Target) Controller.Attack.DealDamage(*Controller.Attack.Target);
    _isRoaring = true;
    _time = RoaringDuration;
    if (Controller.IsAngrySingle)
        Controller.Animator->TriggerAngrySingle();
    else
        Controller.Animator->TriggerAngry();
}

void AttackLoopBossState::Tick() {
    for (auto& condition : _changeStateConditions)
        if (condition->TryChangeState(Controller)) return;
    if (!_isRoaring || Controller.Health->Value() <= 0) return;
    _time -= Time::Delta();
    if (_time >= 0) return;
    auto& attack = Controller.Attack;
    // With no one alive to hit, _time stays below zero and _isRoaring stays set, so the search
    // repeats on later ticks until a target turns up.
    if (!attack.HasAliveTarget()) attack.FindNewAttackTarget(Controller.Squad);
    if (!attack.HasAliveTarget()) return;
    _isRoaring = false;
    Controller.Animator->Attack(Callback(&AttackLoopBossState::DealDamage));
}

bool DefaultBossState::TryBossConditions() {
    for (auto& condition : BossConditions)
        if (condition->TryChangeState()) return true;
    return false;
}

void MoveToTargetPositionDefaultBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->ActivateMovement();
}

void MoveToTargetPositionDefaultBossState::FixedTick() {
    const Vec3 at = Controller.Position();
    const Vec3 offset = _targetPosition - at;
    const float step = _speed * Time::Delta();
    const float distance = glm::length(offset);
    // The last step lands on the target instead of passing it: at speed 3 and a delta of 0.02 the
    // step is 0.06, so a remaining 0.05 is covered at once. A distance of zero also goes this way,
    // which keeps it out of the division.
    const Vec3 next = distance <= step ? _targetPosition : at + offset / distance * step;
    if (Controller.Body)
        Controller.Body->MovePosition(next);
    else
        Controller.Owner().SetPosition(next);
}

void AngryDefaultBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->TriggerAngry();
    if (Controller.Body) Controller.Body->SetKinematic(true);
    _timeToStopAngry = 0;
    // A wait no longer than both animations, 0.935 + 1.38 = 2.315, stops the roar at once, as
    // AngryTime of 2 does. A wait of 4 would stop it after 2.62, leaving 1.38 for the stop
    // animation.
    if (_waitTime <= MinStateDuration)
        Controller.Animator->StopAngry();
    else
        _timeToStopAngry = _waitTime - StopAnimationDuration;
}

void AngryDefaultBossState::Tick() {
    if (_timeToStopAngry > 0) {
        _timeToStopAngry -= Time::Delta();
        if (_timeToStopAngry <= 0) Controller.Animator->StopAngry();
    }
    TryBossConditions();
}

void DeathDefaultBossState::Enter(std::optional<TypeId>) {
    if (auto* collider = Controller.Owner().GetInChildren<Collider>(Inactive::Include)) collider->SetEnabled(false);
    // Comes before Died is raised, so that a listener finds the boss already marked as dead.
    Controller.SetAlive(false);
    if (Controller.Body) Controller.Body->SetKinematic(true);
    Controller.Animator->TriggerDie();
    if (Controller.Events) Controller.Events->Died.Raise(Controller);
}

DefaultBattleBossStates::DefaultBattleBossStates(Enemy& boss, Vec3 position, float speed) {
    using Walk = MoveToTargetPositionDefaultBossState;
    // The callbacks below hold this, so the object must stay at one address while its states can
    // tick.
    std::vector<std::unique_ptr<EnemyChangeStateCondition>> walking;
    walking.push_back(std::make_unique<ArriveTargetPositionChangeStateCondition>(
        position, [this] { _machine.SwitchTo<AngryDefaultBossState>(); }));
    walking.push_back(std::make_unique<DeathEnemyChangeStateCondition>([this] { SwitchToDeath(); }));

    std::vector<std::unique_ptr<EnemyChangeStateCondition>> roaring;
    roaring.push_back(std::make_unique<WaitForTimeChangeStateCondition>(AngryTime, [this] {
        // There is a single walk state, so Setup overwrites the target that its FixedTick steers
        // for, while the speed stays.
        InitialState().Setup(SecondStop);
        _machine.SwitchTo<Walk>();
    }));

    StateMachine::States states;
    states[TypeId::Of<Walk>()] = std::make_unique<Walk>(boss, std::move(walking), position, speed);
    states[TypeId::Of<AngryDefaultBossState>()] =
        std::make_unique<AngryDefaultBossState>(boss, std::move(roaring), AngryTime);
    states[TypeId::Of<DeathDefaultBossState>()] =
        std::make_unique<DeathDefaultBossState>(boss, std::vector<std::unique_ptr<EnemyChangeStateCondition>>{});
    _machine.ReplaceStates(std::move(states));
}

void DefaultBattleBossStates::Enter() {
    _machine.SwitchTo<MoveToTargetPositionDefaultBossState>();
}

void DefaultBattleBossStates::Tick() {
    _machine.Tick();
}

void DefaultBattleBossStates::FixedTick() {
    _machine.FixedTick();
}

void DefaultBattleBossStates::SwitchToDeath() {
    // Entering death again would trigger the animation and raise Died a second time.
    if (!_machine.IsIn<DeathDefaultBossState>()) _machine.SwitchTo<DeathDefaultBossState>();
}

} // namespace greenhold::battle
