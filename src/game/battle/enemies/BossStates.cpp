/*
 * Runs a boss through a script of states held in a queue, whose front is the current one.
 * StatesSequence passes ticks to the front state, and that state or one of its conditions calls
 * Next to move on or SwitchToDeath to drop the rest of the script. As these calls come from inside
 * the state being removed, removed states are kept until the running calls return.
 * EnemiesStatesFactory and DefaultBossStates build the scripts, binding each condition to its
 * sequence by reference.
 */
#include "game/battle/enemies/BossStates.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/combat/Health.h"
#include "game/battle/enemies/BrokenRoad.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/EnemyAnimators.h"
#include "game/battle/enemies/RoadBossStates.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

REGISTER(EnemyDeathFeedbacks);

namespace {

using Conditions = std::vector<std::unique_ptr<EnemyChangeStateCondition>>;

// A braced list would have to copy its elements, which unique_ptr forbids, so each one is moved
// in. The argument order is kept, and it is the order in which the conditions are asked.
template <class... Condition>
Conditions Make(std::unique_ptr<Condition>... conditions) {
    Conditions list;
    (list.push_back(std::move(conditions)), ...);
    return list;
}

// Straight at the point, and onto it once it is within this step's reach.
void MoveTowards(Enemy& boss, Vec3 point, float speed) {
    const Vec3 at = boss.Position();
    const float step = speed * Time::Delta();
    const Vec3 offset = point - at;
    const float distance = glm::length(offset);
    // With a speed of 30 and a delta of 0.02 s the step is 0.6: from 0.5 away the boss lands on
    // the point, from 3 away it covers a fifth of the offset. Standing on the point takes the
    // first branch too, which avoids dividing by a zero distance as long as the speed is not
    // negative.
    const Vec3 next = distance <= step ? point : at + offset / distance * step;
    if (boss.Body)
        boss.Body->MovePosition(next);
    else
        boss.Owner().SetPosition(next);
}

void SetBossKinematic(Enemy& boss, bool isKinematic) {
    if (boss.Body) boss.Body->SetKinematic(isKinematic);
}

// A member's own health: heroes do not report theirs as targets do.
float HealthOf(const IDamageable& member) {
    if (const auto* squadMember = dynamic_cast<const ISquadMember*>(&member)) return squadMember->GetHealth().Value();
    return member.HealthValue();
}

} // namespace

// Only appends: the first state is entered by Enter, and the later ones by Next as their turn
// comes.
StatesSequence& StatesSequence::Add(std::unique_ptr<StateMachineState> state) {
    _states.push_back(std::move(state));
    return *this;
}

void StatesSequence::Enter() {
    Call call(*this);
    _deactivated = false;
    if (auto* head = CurrentState()) head->Enter(std::nullopt);
}

// The front state is read once, so one that comes to the front during this tick gets its own first
// tick in the next call.
void StatesSequence::Tick() {
    Call call(*this);
    if (auto* head = CurrentState()) head->Tick();
}

void StatesSequence::FixedTick() {
    Call call(*this);
    if (auto* head = CurrentState()) head->FixedTick();
}

// Leaves the front state and enters the one behind it. After the last state the sequence is empty,
// and a further call does nothing.
void StatesSequence::Next() {
    if (_states.empty()) return;
    Call call(*this);
    // Taken out of the queue before Exit, so that the front is already the successor whose type
    // Exit receives, or an empty type at the end of the script. The object must survive this call,
    // as the callback that is running often belongs to one of its conditions.
    auto removed = std::move(_states.front());
    _states.pop_front();
    auto* head = CurrentState();
    StateMachineState& leaving = *removed;
    removed->Exit(head ? TypeId(typeid(*head)) : TypeId());
    const TypeId from = typeid(leaving);
    Remove(std::move(removed));
    if (head) head->Enter(from);
}

// Ends the script for good: the current state gets its Exit, while those still waiting are removed
// without one, as they were never entered. The death state is then the only one left.
void StatesSequence::SwitchToDeath(std::unique_ptr<StateMachineState> death) {
    Call call(*this);
    if (auto* head = CurrentState()) head->Exit(TypeId());
    while (!_states.empty()) {
        Remove(std::move(_states.front()));
        _states.pop_front();
    }
    _states.push_back(std::move(death));
    _states.front()->Enter(std::nullopt);
}

// Unlike SwitchToDeath, this calls no Exit, so whatever a state undoes there stays as it is.
void StatesSequence::Deactivate() {
    _deactivated = true;
    while (!_states.empty()) {
        Remove(std::move(_states.front()));
        _states.pop_front();
    }
    // Inside a state's own call the removed objects have to wait, or the state would be destroyed
    // while its method runs.
    if (_depth == 0) _removed.clear();
}

void StatesSequence::Remove(std::unique_ptr<StateMachineState> state) {
    // Its timers and callbacks end now; the object itself once the calls on the stack have returned.
    if (auto* scope = dynamic_cast<Scope*>(state.get())) scope->CancelWork();
    _removed.push_back(std::move(state));
}

// The speed covers the gap down to the roar distance plus the way the squad goes in that time. For
// 4 s, a distance of 50, a roar at 10 and a squad speed of 5 it is (50 - 10 + 20) / 4 = 15. The
// time divides, so it must be above zero.
RunToRoarInitData::RunToRoarInitData(float timeToDestination, float distanceToPlayer, float startRoarDistance,
                                     float squadSpeed)
    : StartRoarDistance(startRoarDistance),
      Speed((distanceToPlayer - startRoarDistance + squadSpeed * timeToDestination) / timeToDestination) {}

// Stops at the first condition that fires, since a second one could move the script again and skip
// a state. Earlier conditions therefore take precedence within a call.
bool ConditionalBossState::AskFirst() {
    for (auto& condition : _changeStateConditions)
        if (condition->TryChangeState(Controller)) return true;
    return false;
}

void ConditionalBossState::AskAll() {
    // A condition may end this state's script, but the state itself lives on until this call has returned.
    for (auto& condition : _changeStateConditions) condition->TryChangeState(Controller);
}

bool ConditionalBossState::IsDead() const {
    return Controller.Health->Value() <= 0;
}

RunToRoarBossState::RunToRoarBossState(Enemy& boss, RunToRoarInitData data,
                                       std::unique_ptr<EnemyChangeStateCondition> arrival)
    : ConditionalBossState(boss, Make(std::move(arrival))), _initData(data) {}

void RunToRoarBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->TriggerRush();
}

void RunToRoarBossState::FixedTick() {
    const Vec3 at = Controller.Position();
    const float squadZ = Controller.Squad ? Controller.Squad->Owner().Position().z : at.z;
    // The point is worked out anew at each step because the squad moves; x and y stay the boss's
    // own, so it runs along z only.
    MoveTowards(Controller, {at.x, at.y, squadZ + _initData.StartRoarDistance}, _initData.Speed);
    AskFirst();
}

AngryBossState::AngryBossState(Enemy& boss, StatesSequence& sequence, float waitTime, Conditions conditions)
    : ConditionalBossState(boss, std::move(conditions)), _sequence(sequence), _waitTime(waitTime) {}

void AngryBossState::Enter(std::optional<TypeId>) {
    SetBossKinematic(Controller, true);
    // As a child of the road the boss is carried by any motion of it, and keeping the world pose
    // prevents a jump. Exit undoes this.
    if (Controller.Road) Controller.Owner().SetParent(Controller.Road.Get(), Keep::WorldPose);
    // Zero means that no stop is pending, so a value left from before cannot trigger one in Tick.
    _timeToStopAngry = 0;
    if (Controller.IsAngrySingle) {
        Controller.Animator->TriggerAngrySingle();
        return;
    }
    Controller.Animator->TriggerAngry();
    // The stop is started StopAnimationDuration before the wait ends, leaving time for it to play
    // out. A wait of exactly MinStateDuration, as the factory passes, fails this test and stops
    // the animation at once.
    if (_waitTime > MinStateDuration)
        _timeToStopAngry = _waitTime - StopAnimationDuration;
    else
        Controller.Animator->StopAngry();
}

void AngryBossState::Tick() {
    // Being above zero before the subtraction and not after it happens once, so StopAngry is
    // triggered a single time.
    if (!Controller.IsAngrySingle && _timeToStopAngry > 0) {
        _timeToStopAngry -= Time::Delta();
        if (_timeToStopAngry <= 0) Controller.Animator->StopAngry();
    }
    AskAll();
    // A condition asked just above may have moved the script on or switched it to a death state
    // already; without the IsCurrent test a second death state would replace that one.
    if (IsCurrent(_sequence) && IsDead()) _sequence.SwitchToDeath(std::make_unique<FallDownBossState>(Controller));
}

// Only the parent is undone; the body stays kinematic for the states that follow.
void AngryBossState::Exit(TypeId) {
    Controller.Owner().SetParent(nullptr, Keep::WorldPose);
}

FollowSquadBossState::FollowSquadBossState(Enemy& boss, float followDuration,
                                           std::unique_ptr<EnemyChangeStateCondition> condition)
    : ConditionalBossState(boss, Make(std::move(condition))), _followDuration(followDuration) {}

void FollowSquadBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->ActivateMovement();
    const float squadZ = Controller.Squad ? Controller.Squad->Owner().Position().z : Controller.Position().z;
    // Fixed on entry: the run's own speed plus what spreads the present gap over the follow
    // duration. A gap of 41.6 over 20.8 s adds 2. Without a squad the gap counts as 0.
    _speed = Controller.RunDirection->MoveSpeed() + (Controller.Position().z - squadZ) / _followDuration;
}

void FollowSquadBossState::Tick() {
    AskFirst();
}

void FollowSquadBossState::FixedTick() {
    const Vec3 at = Controller.Position();
    const float squadZ = Controller.Squad ? Controller.Squad->Owner().Position().z : at.z;
    MoveTowards(Controller, {at.x, at.y, squadZ}, _speed);
}

RunToAttackBossState::RunToAttackBossState(Enemy& boss, StatesSequence& sequence, float runDuration)
    : EnemyState(boss), _sequence(sequence), _runDuration(runDuration) {}

void RunToAttackBossState::Enter(std::optional<TypeId>) {
    Log::Info("Run to attack");
    Controller.Animator->TriggerRush();
    const float squadZ = Controller.Squad ? Controller.Squad->Owner().Position().z : Controller.Position().z;
    // Also fixed on entry, so a change of the run's speed during the state has no effect. A gap of
    // 22 over 11 s adds 2 to the run's speed.
    _speed = (Controller.Position().z - squadZ) / _runDuration + Controller.RunDirection->MoveSpeed();
}

void RunToAttackBossState::Tick() {
    // Checked on each tick, ahead of the countdown, so that death is not delayed by it. The return
    // matters: a call of Next further down would remove the death state just entered.
    if (Controller.Health->Value() <= 0) {
        _sequence.SwitchToDeath(std::make_unique<FallDownBossState>(Controller));
        return;
    }
    // Counts ticks, not seconds. After a check with a delay of 5, four ticks return here and the
    // fifth measures the distance again.
    if (--_checkAttackTime >= 1) return;
    _checkAttackTime = CheckAttackDelay;
    if (Controller.Squad && SqrLength(Controller.Position() - Controller.Squad->Center()) < MinAttackDistance)
        _sequence.Next();
}

void RunToAttackBossState::FixedTick() {
    const Vec3 at = Controller.Position();
    const float squadZ = Controller.Squad ? Controller.Squad->Owner().Position().z : at.z;
    // Coming from a larger z, the boss aims 3 units short of the squad's own position.
    MoveTowards(Controller, {at.x, at.y, squadZ + 3}, _speed);
}

AttackBossState::AttackBossState(Enemy& boss, StatesSequence& sequence, CameraShake* shake,
                                 std::unique_ptr<EnemyChangeStateCondition> condition)
    : ConditionalBossState(boss, Make(std::move(condition))), _sequence(sequence), _shake(shake) {}

void AttackBossState::Enter(std::optional<TypeId>) {
    // The blow falls when the animation calls back, not on entry. Removing the state cancels its
    // callbacks, so a boss that dies during the swing no longer strikes.
    Controller.Animator->Attack(Callback(&AttackBossState::OnHit));
}

void AttackBossState::Tick() {
    // Death goes first and returns, since the wait asked below could otherwise call Next on the
    // sequence that has just switched to the death state.
    if (IsDead()) {
        _sequence.SwitchToDeath(std::make_unique<FallDownBossState>(Controller));
        return;
    }
    AskFirst();
}

void AttackBossState::OnHit() {
    if (_shake) _shake->Activate();
    Controller.Animator->DeactivateMovement();
    if (!Controller.Squad) return;
    const auto blow = [](IDamageable& member, float damage) {
        DamagedInfo info;
        info.Damage = damage;
        info.PushMultiplier = 1;
        info.HitPosition = member.Position();
        member.TakeDamage(info);
    };
    // Copies: the blow kills, and the dead leave the squad's lists.
    const auto companions = Controller.Squad->AdditionalHeroes();
    // One more than the health left, so 40 health takes 41 damage. Each entry is tested when its
    // turn comes, as an earlier blow may have changed it.
    for (auto each = companions.rbegin(); each != companions.rend(); ++each)
        if (*each && (*each)->IsAlive()) blow(**each, HealthOf(**each) + 1);
    const auto heroes = Controller.Squad->Heroes();
    for (auto each = heroes.rbegin(); each != heroes.rend(); ++each) {
        if (!*each) continue;
        const float crushing = (*each)->GetHealth().Value() + 1;
        // This hero takes a quarter of the crushing damage: with 99 health that is 25 instead of
        // 100.
        blow(**each, (*each)->Name == HeroName::Riruded ? crushing * 0.25f : crushing);
    }
}

IdleBossState::IdleBossState(Enemy& boss, std::unique_ptr<EnemyChangeStateCondition> condition)
    : ConditionalBossState(boss, Make(std::move(condition))) {}

void IdleBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->DeactivateMovement();
}

// Moves straight to the point on all axes and halts there, unlike MoveToPositionBossState, which
// keeps to a fixed velocity along z.
MoveToTargetPositionBossState::MoveToTargetPositionBossState(Enemy& boss, Vec3 target, float speed,
                                                             Conditions conditions)
    : ConditionalBossState(boss, std::move(conditions)), _targetPosition(target), _speed(speed) {}

void MoveToTargetPositionBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->ActivateMovement();
}

void MoveToTargetPositionBossState::FixedTick() {
    MoveTowards(Controller, _targetPosition, _speed);
    AskFirst();
}

MoveToPositionBossState::MoveToPositionBossState(Enemy& boss, Vec3 target, float duration, Conditions conditions)
    : ConditionalBossState(boss, std::move(conditions)), _targetPosition(target + Vec3(0, 0, 1)), _duration(duration) {}

void MoveToPositionBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->ActivateMovement();
    // The constructor has put the target 1 further along z. For a given z of 10, a boss at 30 and
    // 4 s this is (11 - 30) / 4 = -4.75 a second. Nothing halts the boss at the target; it moves
    // on until the state is left. The duration must not be zero.
    _moveVector = {0, 0, (_targetPosition.z - Controller.Position().z) / _duration};
}

void MoveToPositionBossState::FixedTick() {
    const Vec3 next = Controller.Position() + _moveVector * Time::Delta();
    if (Controller.Body)
        Controller.Body->MovePosition(next);
    else
        Controller.Owner().SetPosition(next);
}

// The death used by the states that hold their sequence. Unlike DeathBossState, it leaves the
// collider and the alive flag as they are.
void FallDownBossState::Enter(std::optional<TypeId>) {
    SetBossKinematic(Controller, true);
    Controller.Animator->TriggerDie();
    if (Controller.Events) Controller.Events->Died.Raise(Controller);
}

void DeathBossState::Enter(std::optional<TypeId>) {
    if (auto* collider = Controller.Owner().GetInChildren<Collider>(Inactive::Include)) collider->SetEnabled(false);
    // Cleared before Died is raised, so that its listeners already find the boss dead.
    Controller.SetAlive(false);
    SetBossKinematic(Controller, true);
    Controller.Animator->TriggerDie();
    if (auto* feedbacks = Controller.Owner().GetInChildren<EnemyDeathFeedbacks>(Inactive::Include))
        feedbacks->Activate();
    if (Controller.Events) Controller.Events->Died.Raise(Controller);
}

void EnemyDeathFeedbacks::Activate() {
    // Each group runs on its own timer, so delays of 0.5 s and 2 s both count from this call. The
    // effects are copied into the callback, which runs after the loop has ended, and each is
    // tested then because it may be gone.
    for (const auto& feedback : _effectsFeedbacks)
        After(WhileActive(), feedback.Delay, [effects = feedback.Effects] {
            for (const auto& effect : effects)
                if (effect) effect->SetActive(true);
        });
}

std::unique_ptr<StatesSequence> EnemiesStatesFactory::CreateBossStates(Enemy& boss, HeroesSquad& squad) const {
    // The states and their callbacks keep references to this object, so it lives on the heap:
    // returning the pointer does not change its address.
    auto sequence = std::make_unique<StatesSequence>();
    auto& script = *sequence;
    CreateRunToRoar(script, boss, squad, 2);
    CreateAngryState(script, boss, AngryBossState::MinStateDuration);
    // The first number sets the speed and the second the stay: the state is left after 12.5 s,
    // about 60% of the follow duration.
    CreateFollowSquadBossState(script, boss, 20.8f, 12.5f);
    CreateAndAddRunToAttackBossState(script, boss, 1);
    CreateAndAddFifthState(script, boss);
    CreateAngryState(script, boss, 4);
    for (int round = 0; round < 3; ++round) {
        CreateAndAddRunToAttackBossState(script, boss, 11);
        CreateAndAddFifthState(script, boss);
        // The last round has no roar, so the script ends with an attack. That makes 6 states
        // before the loop and 8 in it, 14 in all.
        if (round < 2) CreateAngryState(script, boss, AngryBossState::MinStateDuration);
    }
    return sequence;
}

void EnemiesStatesFactory::CreateRunToRoar(StatesSequence& sequence, Enemy& boss, HeroesSquad& squad,
                                           float duration) const {
    // The boss covers 65 - 21 = 44 in 2 s, which gives 22 plus the squad's speed. The offset
    // repeats the 21 because the arrival condition must watch the point that the state runs to.
    sequence.Add(CreateRunToRoarBossState(
        sequence, boss, squad, RunToRoarInitData(duration, 65, 21, squad.Movement().MoveSpeed()), {0, 0, 21}));
}

// The same wait goes to the state, which times its animation by it, and to the condition that ends
// the state; if they differed, the stop animation would be cut short or end early.
void EnemiesStatesFactory::CreateAngryState(StatesSequence& sequence, Enemy& boss, float waitTime) const {
    sequence.Add(std::make_unique<AngryBossState>(
        boss, sequence, waitTime,
        Make(std::make_unique<WaitForTimeChangeStateCondition>(waitTime, [&sequence] { sequence.Next(); }))));
}

void EnemiesStatesFactory::CreateFollowSquadBossState(StatesSequence& sequence, Enemy& boss, float followDuration,
                                                      float stateDuration) const {
    sequence.Add(std::make_unique<FollowSquadBossState>(
        boss, followDuration,
        std::make_unique<WaitForTimeChangeStateCondition>(stateDuration, [&sequence] { sequence.Next(); })));
}

void EnemiesStatesFactory::CreateAndAddRunToAttackBossState(StatesSequence& sequence, Enemy& boss,
                                                            float duration) const {
    // Takes no condition: the state calls Next itself once the squad is near enough.
    sequence.Add(std::make_unique<RunToAttackBossState>(boss, sequence, duration));
}

void EnemiesStatesFactory::CreateAndAddFifthState(StatesSequence& sequence, Enemy& boss) const {
    sequence.Add(std::make_unique<AttackBossState>(
        boss, sequence, _shake,
        std::make_unique<WaitForTimeChangeStateCondition>(1.5f, [&sequence] { sequence.Next(); })));
}

void EnemiesStatesFactory::CreateAndAddIdleState(StatesSequence& sequence, Enemy& boss) const {
    sequence.Add(std::make_unique<IdleBossState>(
        boss, std::make_unique<WaitForTimeChangeStateCondition>(2, [&sequence] { sequence.Next(); })));
}

void EnemiesStatesFactory::CreateMoveToTargetPositionBossState(StatesSequence& sequence, Enemy& boss,
                                                               float duration) const {
    // Read while the script is being built, not when the state begins. Without a road or a broken
    // tile, the boss's position at that moment serves as the target.
    Vec3 target = boss.Position();
    if (_road)
        if (const std::optional<Vec3> broken = _road->BrokenTilePosition()) target = *broken;
    sequence.Add(std::make_unique<MoveToPositionBossState>(
        boss, target, duration,
        Make(std::make_unique<WaitForTimeChangeStateCondition>(duration, [&sequence] { sequence.Next(); }))));
}

void EnemiesStatesFactory::CreateFallDownBossState(StatesSequence& sequence, Enemy& boss) const {
    sequence.Add(std::make_unique<FallDownBossState>(boss));
}

// Only builds the state; the caller adds it to the sequence.
std::unique_ptr<RunToRoarBossState> EnemiesStatesFactory::CreateRunToRoarBossState(StatesSequence& sequence,
                                                                                   Enemy& boss, HeroesSquad& squad,
                                                                                   RunToRoarInitData data,
                                                                                   Vec3 followOffset) const {
    return std::make_unique<RunToRoarBossState>(
        boss, data,
        std::make_unique<ArriveTargetChangeStateCondition>(std::make_unique<FollowTarget>(squad.Owner(), followOffset),
                                                           [&sequence] { sequence.Next(); }));
}

std::unique_ptr<StatesSequence> DefaultBossStates::CreateStatesSequence(Enemy& boss, CameraShake* shake) {
    auto sequence = std::make_unique<StatesSequence>();
    // Read once here, so both walks keep this speed even if the boss's own changes later.
    const float speed = boss.Movement->Speed();
    CreateMoveToTargetPosition(*sequence, boss, FirstStop, speed);
    CreateAngryState(*sequence, boss, 2);
    CreateMoveToTargetPosition(*sequence, boss, SecondStop, speed);
    CreateAttackState(*sequence, boss, shake);
    return sequence;
}

namespace {

// Holds the sequence and the boss by reference, so both must outlive the condition.
std::unique_ptr<EnemyChangeStateCondition> DeathCondition(StatesSequence& sequence, Enemy& boss) {
    return std::make_unique<DeathEnemyChangeStateCondition>(
        [&sequence, &boss] { sequence.SwitchToDeath(std::make_unique<DeathBossState>(boss)); });
}

} // namespace

void DefaultBossStates::CreateMoveToTargetPosition(StatesSequence& sequence, Enemy& boss, Vec3 position, float speed) {
    sequence.Add(std::make_unique<MoveToTargetPositionBossState>(
        boss, position, speed,
        Make(std::make_unique<ArriveTargetPositionChangeStateCondition>(position, [&sequence] { sequence.Next(); }),
             DeathCondition(sequence, boss))));
}

void DefaultBossStates::CreateAngryState(StatesSequence& sequence, Enemy& boss, float waitTime) {
    // AngryBossState asks all its conditions. If the wait ends on the tick in which the death
    // condition fires, Next enters the following state and the switch to death replaces it at
    // once.
    sequence.Add(std::make_unique<AngryBossState>(
        boss, sequence, waitTime,
        Make(std::make_unique<WaitForTimeChangeStateCondition>(waitTime, [&sequence] { sequence.Next(); }),
             DeathCondition(sequence, boss))));
}

void DefaultBossStates::CreateAttackState(StatesSequence& sequence, Enemy& boss, CameraShake* shake) {
    // Death is the only condition given, so the script has no timed way out of its last state.
    sequence.Add(std::make_unique<AttackLoopBossState>(boss, shake, Make(DeathCondition(sequence, boss))));
}

} // namespace greenhold::battle
