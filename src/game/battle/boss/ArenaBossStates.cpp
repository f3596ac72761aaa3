/*
 * Runs the arena boss as a state machine whose special skills come from a repeating list of steps.
 * The switcher keeps the place in that list and publishes the next skill's state type, settings
 * and a flag asking for a weapon switch. The chase is the hub: each tick it reads those values and
 * the shared progression, then goes on to the weapon switch, the skill or a plain attack, and
 * these states come back to it while the squad lives. Timers and tasks started by a state hang on
 * its Entry, which is cancelled when another state is requested. The factory builds the states,
 * keyed by type.
 */
#include "game/battle/boss/ArenaBossStates.h"

#include "engine/async/Waits.h"
#include "engine/base/Error.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/boss/ArenaBoss.h"
#include "game/battle/boss/ArenaBossSkills.h"
#include "game/battle/boss/ArenaEnemiesSpawner.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

namespace {

template <class State, class... Args>
void AddState(StateMachine::States& states, Args&&... args) {
    // An existing entry for the same type is kept, but the new state is still constructed first,
    // so any effect of its constructor happens anyway.
    states.emplace(TypeId::Of<State>(), std::make_unique<State>(std::forward<Args>(args)...));
}

} // namespace

// The one mapping from a configured skill to its state, shared by the switcher, which targets the
// type, and the factory, which registers under it. A new skill needs a case here and in
// AddCustomStates.
TypeId SkillStateType(BossFightStates skill) {
    switch (skill) {
        case BossFightStates::Rush: return TypeId::Of<RushArenaBossState>();
        case BossFightStates::Hook: return TypeId::Of<HookBossState>();
        case BossFightStates::DamageZoneAttack: return TypeId::Of<AoeAttackFightState>();
        case BossFightStates::Rage: return TypeId::Of<RageArenaBossState>();
        case BossFightStates::Shoot: return TypeId::Of<ShootArenaBossState>();
    }
    throw Error("the arena boss has no skill {}", skill);
}

ArenaBossStatesSwitcher::ArenaBossStatesSwitcher(ArenaBoss& boss, FightStateProgression& progression)
    : _boss(boss), _progression(progression) {}

// An empty list is refused because SwitchState takes the index modulo the list's size.
// SetTargetState doesn't touch CurrentState, so it is set here as well.
void ArenaBossStatesSwitcher::LoadStates(std::vector<ArenaBossStateInfo> infos) {
    if (infos.empty()) throw Error("the arena boss needs at least one step in its cycle");
    _infos = std::move(infos);
    SetTargetState();
    CurrentState = _infos[static_cast<std::size_t>(_currentInfoIndex)].SpecialState;
}

// Moves one step on and wraps round: with three steps, index 2 becomes (2 + 1) % 3 = 0.
// PreviousState must be read before the index moves, since the hand switch later needs both ends
// of the change.
void ArenaBossStatesSwitcher::SwitchState() {
    PreviousState = _infos[static_cast<std::size_t>(_currentInfoIndex)].SpecialState;
    _currentInfoIndex = (_currentInfoIndex + 1) % static_cast<int>(_infos.size());
    const ArenaBossStateInfo& info = _infos[static_cast<std::size_t>(_currentInfoIndex)];
    CurrentState = info.SpecialState;
    _boss.AttackManager->SwitchState(info.AttackType);
    SetTargetState();
    // The rage boost outlives the rage state itself and ends here, when the cycle leaves a Rage
    // step.
    if (PreviousState == BossFightStates::Rage) _boss.RageBoost->Deactivate();
}

// Prepares the step at the current index without starting it. The old settings are saved before
// they are overwritten, and the raised flag makes the chase pass through the weapon switch before
// it considers the skill.
void ArenaBossStatesSwitcher::SetTargetState() {
    const BossFightStates skill = _infos[static_cast<std::size_t>(_currentInfoIndex)].SpecialState;
    PreviousSettings = CurrentSettings;
    CurrentSettings = &_boss.Settings->SkillSettings(skill);
    TargetState = SkillStateType(skill);
    _progression.SetCooldown(CurrentSettings->Cooldown);
    WaitForSwitchWeapon = true;
    // A rage comes at the first chance.
    if (skill == BossFightStates::Rage) _progression.SetAvailable();
}

ArenaBossStateMachine& ArenaBossState::Machine() const {
    return *Controller.StateMachine;
}

bool ArenaBossState::SquadHasHeroes() const {
    return Controller.Squad && Controller.Squad->IsAlive();
}

void ArenaBossState::ReturnToFight() const {
    if (SquadHasHeroes())
        Machine().SwitchTo<PursuitArenaBossState>();
    else
        Machine().Idle();
}

// The timer belongs to Entry, so a state left early, by death for instance, doesn't pull the boss
// back into the fight later.
void ArenaBossState::ReturnAfter(float seconds) {
    After(&Entry, seconds, [this] { ReturnToFight(); });
}

void ArenaBossStateMachine::Idle() {
    SwitchTo<IdleArenaBossState>();
}

void ArenaBossStateMachine::Die() {
    SwitchTo<DeathArenaBossState>();
}

bool ArenaBossStateMachine::IsDead() const {
    return IsIn<DeathArenaBossState>();
}

void ArenaBossStateMachine::RequestSwitch(TypeId type) {
    // Death is final: requests made after it are dropped without an error.
    if (IsDead()) return;
    // What the entry left behind would otherwise act on the state that follows it.
    if (auto* leaving = dynamic_cast<ArenaBossState*>(CurrentState())) leaving->Entry.CancelWork();
    StateMachine::SwitchTo(type);
}

// This happens at construction, not on entry, so the boss's Body must be set before the factory
// runs. The animator and its clips may still be absent.
IdleArenaBossState::IdleArenaBossState(ArenaBoss& boss) : ArenaBossState(boss) {
    boss.Body->SetKinematic(true);
    if (boss.Animator && boss.AnimationsSet) boss.Animator->Play(boss.AnimationsSet->Idle.Clip);
}

// With no attack or no squad this is false, which the chase takes as a reason to follow. The
// distance is measured to the squad, while FixedTick walks towards the current target.
bool PursuitArenaBossState::InFollowRange() const {
    IArenaBossAttack* attack = Controller.AttackManager->CurrentAttack();
    return attack && Controller.Squad &&
           attack->InRange(Controller.Position(), Controller.Squad->Transform().Position(), StopFollowDistance);
}

// The body stays non-kinematic from here until Exit, through any StopFollow in between. The rage
// multiplier is read once, so the walk clip keeps its speed until the next start.
void PursuitArenaBossState::StartFollow() {
    _isFollowing = true;
    Controller.Body->SetKinematic(false);
    Controller.Animator->Play(Controller.AnimationsSet->Walk.Clip, Controller.RageBoost->MoveSpeedMultiplier());
    Controller.Movement->Reset();
}

void PursuitArenaBossState::StopFollow() {
    _isFollowing = false;
    // Keeps a boss at the edge of its range from flickering between walking and standing: it stops
    // at once, but may start again only when this delay has run out in Tick.
    _startFollowDelay = RestartFollowDelay;
    Controller.Animator->AngryWithIdle(Controller.AnimationsSet->Angry.Clip, Controller.AnimationsSet->Idle.Clip);
}

void PursuitArenaBossState::Enter(std::optional<TypeId>) {
    _startFollowDelay = 0;
    if (InFollowRange())
        StopFollow();
    else
        StartFollow();
}

void PursuitArenaBossState::Exit(TypeId) {
    Controller.Body->SetKinematic(true);
}

// The order of the checks is their priority: a lost target, the weapon switch, a fallen squad, the
// skill, then the plain attack. Following is updated before the last four, so it reacts even in a
// frame that ends in a switch.
void PursuitArenaBossState::Tick() {
    const float delta = Time::Delta();
    _startFollowDelay -= delta;
    _stateProgression.UpdateTime(delta);
    ArenaBossAttackManager& attacks = *Controller.AttackManager;
    // A lost target sends the boss to rest, but the frame's other checks still run.
    if (!attacks.HasAliveTarget() && (!Controller.Squad || !attacks.FindNewAttackTarget(*Controller.Squad)))
        Machine().Idle();
    // Stops once the machine has left the chase, so the checks below don't ask for another switch
    // on behalf of a state already left.
    if (!Machine().IsIn<PursuitArenaBossState>()) return;

    const bool inRange = InFollowRange();
    if (_isFollowing && inRange)
        StopFollow();
    else if (!_isFollowing && !inRange && _startFollowDelay <= 0)
        StartFollow();

    ArenaBossStatesSwitcher& switcher = *Controller.StatesSwitcher;
    if (switcher.WaitForSwitchWeapon) {
        Machine().SwitchTo<SwitchWeaponState>();
        return;
    }
    if (Controller.Squad && !Controller.Squad->IsAlive()) {
        Machine().Idle();
        return;
    }
    // When both the skill and a plain attack are ready, the skill wins.
    if (_stateProgression.CanActivate() && switcher.TargetState) {
        Machine().Switch(*switcher.TargetState);
        return;
    }
    // The margin is 0 here, not StopFollowDistance as in InFollowRange, so standing still and
    // being able to strike are separate tests.
    IArenaBossAttack* attack = attacks.CurrentAttack();
    if (attack && attack->CanAttack() && Controller.Squad &&
        attack->InRange(Controller.Position(), Controller.Squad->Transform().Position(), 0))
        Machine().SwitchTo<AttackArenaBossState>();
}

void PursuitArenaBossState::FixedTick() {
    if (!_isFollowing) return;
    if (IDamageable* target = Controller.AttackManager->Target.Get()) Controller.Movement->MoveTo(target->Position());
}

// There are two timings. An attack that overrides its duration, such as a ShootingAttack with a
// delay between projectiles, is executed at once and timed by its own Duration. Any other waits
// for the animator's callback to deal its damage and is timed by the clip. Both return after
// ReturnShare of that time.
void AttackArenaBossState::Enter(std::optional<TypeId>) {
    IArenaBossAttack* attack = Controller.AttackManager->CurrentAttack();
    if (!attack) {
        ReturnToFight();
        return;
    }
    const float speed = Controller.RageBoost->AttackSpeedMultiplier();
    if (attack->OverrideDuration()) {
        Controller.Animator->Attack(attack->Animation(), nullptr, speed);
        attack->ExecuteAttack(Controller.Owner(), Controller.AttackManager->Target.Get());
        ReturnAfter(ReturnShare * attack->Duration());
        return;
    }
    ClipState& clip = Controller.Animator->Attack(attack->Animation(), [this] { DealDamage(); }, speed);
    ReturnAfter(ReturnShare * clip.Duration());
}

// The attack and target are looked up again at the moment of the hit, not kept from Enter, and the
// target passed on may be null.
void AttackArenaBossState::DealDamage() {
    if (_shake) _shake->Activate();
    if (IArenaBossAttack* attack = Controller.AttackManager->CurrentAttack())
        attack->ExecuteAttack(Controller.Owner(), Controller.AttackManager->Target.Get());
}

void AttackArenaBossState::Tick() {
    IDamageable* target = Controller.AttackManager->Target.Get();
    if (!target) return;
    const Vec3 direction = FlatDirection(target->Position() - Controller.Position());
    // A zero direction gives nothing to look along, so the boss keeps its facing.
    if (direction != Vec3(0)) Controller.Owner().SetRotation(LookRotation(direction));
}

void SwitchWeaponState::Enter(std::optional<TypeId>) {
    ClipState& clip = Controller.Animator->PlaySwitchWeapon();
    ArenaBossStatesSwitcher& switcher = *Controller.StatesSwitcher;
    if (Controller.Effects && switcher.CurrentSettings) Controller.Effects->ShowSkill(switcher.CurrentSettings->Icon);
    // Half the clip goes to the hands' switch as its timing. For a 2 second clip that is 1, and a
    // boss without such hands waits 2 * 1 = 2 seconds, the whole clip.
    Under(&Entry, SwitchHands(0.5f * clip.Length()));
    if (Controller.EnemiesSpawner) Controller.EnemiesSpawner->Spawn();
}

Task<> SwitchWeaponState::SwitchHands(float half) {
    ArenaBossStatesSwitcher& switcher = *Controller.StatesSwitcher;
    if (auto* hands = Controller.Owner().GetInChildren<BlendShapeHandsSwitcher>(Inactive::Include))
        co_await Under(&Entry, hands->Switch(switcher.PreviousState, switcher.CurrentState, half));
    else
        co_await Delay(2 * half);
    // Back to the chase whatever the squad's state: the chase itself sees to a lost squad.
    Machine().SwitchTo<PursuitArenaBossState>();
}

// Cleared on any way out, even an interrupted switch. Left raised, it would send the chase
// straight back here on its next tick.
void SwitchWeaponState::Exit(TypeId) {
    Controller.StatesSwitcher->WaitForSwitchWeapon = false;
}

// Sets no timer and no way back, since the machine refuses to leave this state.
void DeathArenaBossState::Enter(std::optional<TypeId>) {
    Controller.Health->Clear();
    if (auto* collider = Controller.Owner().GetInChildren<Collider>()) collider->SetEnabled(false);
    Controller.SetAlive(false);
    Controller.Body->SetKinematic(true);
    Controller.Animator->TriggerDie();
    Controller.HideShadow();
}

void StunnedArenaBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->Play(Controller.AnimationsSet->Stun.Clip);
    if (Controller.Effects && Controller.Effects->StunEffect) Controller.Effects->StunEffect->SetActive(true);
    // The stun's length comes from the Rage settings, whichever skill led to it.
    ReturnAfter(Controller.Settings->Rage.StunDuration);
}

// The effect is hidden here and not by the timer, so a stun cut short hides it too.
void StunnedArenaBossState::Exit(TypeId) {
    if (Controller.Effects && Controller.Effects->StunEffect) Controller.Effects->StunEffect->SetActive(false);
}

// Passes straight through: the boost is switched on and the boss goes back to the chase within the
// same entry.
void RageArenaBossState::Enter(std::optional<TypeId>) {
    _stateProgression.Reset();
    Controller.RageBoost->Activate(Controller.Settings->Rage);
    ReturnToFight();
}

// The states keep references to what they are given, so the boss, progression and zone must
// outlive the returned map. The common states are always built, the skill states only for skills
// in the list.
StateMachine::States ArenaBossStatesFactory::CreateBossStates(ArenaBoss& boss,
                                                              const std::vector<ArenaBossStateInfo>& infos,
                                                              BossFightZoneTile& zone,
                                                              FightStateProgression& progression) const {
    StateMachine::States states;
    AddState<IdleArenaBossState>(states, boss);
    AddState<PursuitArenaBossState>(states, boss, progression);
    AddState<AttackArenaBossState>(states, boss, _shake);
    AddState<SwitchWeaponState>(states, boss);
    AddState<DeathArenaBossState>(states, boss);
    AddState<StunnedArenaBossState>(states, boss);
    AddCustomStates(states, boss, progression, infos, zone);
    return states;
}

void ArenaBossStatesFactory::AddCustomStates(StateMachine::States& states, ArenaBoss& boss,
                                             FightStateProgression& progression,
                                             const std::vector<ArenaBossStateInfo>& infos,
                                             BossFightZoneTile& zone) const {
    for (const ArenaBossStateInfo& info : infos) {
        // A skill may appear in several steps but gets one state: Rush, Hook, Rush builds two.
        // Repeated steps therefore share whatever that state keeps between entries.
        if (states.contains(SkillStateType(info.SpecialState))) continue;
        switch (info.SpecialState) {
            case BossFightStates::Rush: AddState<RushArenaBossState>(states, boss, progression, zone); break;
            case BossFightStates::Hook: AddState<HookBossState>(states, boss, progression, zone); break;
            case BossFightStates::DamageZoneAttack:
                AddState<AoeAttackFightState>(states, boss, progression, zone);
                break;
            case BossFightStates::Rage: AddState<RageArenaBossState>(states, boss, progression); break;
            case BossFightStates::Shoot: AddState<ShootArenaBossState>(states, boss, progression, _pool); break;
        }
    }
}

} // namespace greenhold::battle
