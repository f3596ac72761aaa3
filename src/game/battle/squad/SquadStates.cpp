/*
 * Drives the squad through its battle by a machine that holds one object per state and starts in
 * the idle one. The states work on the same squad: in the road run the frame tick picks targets
 * and triggers shots, while the fixed tick reads the drag, moves the squad and plays the queued
 * shot sounds. Entering a state sets the units' animation, and the running states reuse their
 * per-unit entry for units that join later. Values a state needs on entry, such as the target
 * position, must be set before the switch.
 */
#include "game/battle/squad/SquadStates.h"

#include "engine/base/Time.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/ShootingAudio.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/JoystickRun.h"
#include "game/battle/squad/Movement.h"

namespace greenhold::battle {
namespace {

void ForEachHero(const HeroesSquad& squad, const std::function<void(Hero&)>& action) {
    squad.ApplyToUnits(action);
}

// Over a copy: a blow may end a companion's life and so its place in the list.
void ForEachCompanion(const HeroesSquad& squad, const std::function<void(AdditionalHero&)>& action) {
    const std::vector<Ref<AdditionalHero>> companions(squad.AdditionalHeroes());
    for (const Ref<AdditionalHero>& companion : companions)
        if (companion && companion->IsAlive()) action(*companion);
}

} // namespace

void IdleSquadState::Exit(TypeId) {
    ForEachHero(Squad, [](Hero& hero) { hero.Shooting->Activate(); });
}

void ShootingRunSquadState::Enter(std::optional<TypeId>) {
    ForEachHero(Squad, [this](Hero& hero) { ApplyEnterToUnit(hero); });
    ForEachCompanion(Squad, [this](AdditionalHero& companion) {
        if (!companion.Animator) return;
        // Direction 0, where the squad stands and the road comes, still plays the forward run.
        companion.Animator->SetRunForwardDirection(Squad.Movement().Direction() < 0 ? -1 : 1);
        companion.Animator->StartRun();
    });
}

void ShootingRunSquadState::ApplyEnterToUnit(Hero& hero) {
    if (hero.Animator) {
        hero.Animator->SetRunForwardDirection(Squad.Movement().Direction() < 0 ? -1 : 1);
        hero.Animator->StartRun();
    }
    // Drops a target left from before. Without auto aim the run's tick sets none, so the guns keep
    // an empty target for the whole run.
    hero.Shooting->Target = {};
}

void ShootingRunSquadState::Tick() {
    EnemiesPickerZone* zone = Squad.PickerZone();
    ShootingAudioHandler& audio = Squad.ShootingAudioHandler();
    ForEachHero(Squad, [&](Hero& hero) {
        ShootingController& gun = *hero.Shooting;
        if (!gun.WeaponConfig->CanAnimate || !zone || !zone->CanShoot(gun.ShootingRange)) {
            // A gun that cannot animate, has no zone or has nothing to shoot at within its range
            // falls silent here, whatever its timer says.
            audio.TryDeactivateLoopSound(hero);
            return;
        }
        // Comes before the timer check so that the loop sounds on through the waits between shots.
        audio.TryPlayLoopSound(hero);
        if (!gun.CanShoot()) return;
        if (UseAutoAim) gun.Target = zone->GetTarget(hero.Position(), hero.Stats.Damage());
        // Restarted with each triggered shot, so that the gun waits again before its next one.
        gun.RefreshShootingTimer();
        if (hero.Animator) hero.Animator->TriggerShoot();
        // Only queued here; the fixed tick plays it.
        audio.TryAddToQueue(hero);
    });
    // The companions go for whatever comes within their reach.
    ForEachCompanion(Squad, [zone](AdditionalHero& companion) {
        MeleeAttack& attack = *companion.Attack;
        if (!attack.CanAttack()) return;
        IDamageable* target =
            zone ? zone->TryGetClosestTargetInRange(companion.Position(), attack.AttackDistance()) : nullptr;
        if (!target) {
            attack.AddDelay();
            return;
        }
        if (companion.Animator) companion.Animator->TriggerAttack();
        attack.Attack(*target);
    });
}

// Without an input the offset stays 0 and the squad runs straight on. The input must be ticked
// before its offset is read, and once per step, as the offset covers only the travel since the
// last tick.
void ShootingRunSquadState::FixedTick() {
    float deltaX = 0;
    if (Input) {
        Input->Tick();
        deltaX = Input->DeltaX();
    }
    Squad.Movement().SideMove(deltaX);
    Squad.Movement().ForwardMove();
    Squad.AnimateMove(deltaX);
    Squad.ShootingAudioHandler().TryPlaySound();
}

// The loops are looked after by this state's tick alone, so they have to be ended before it stops
// running.
void ShootingRunSquadState::Exit(TypeId) {
    ForEachHero(Squad, [this](Hero& hero) { Squad.ShootingAudioHandler().TryDeactivateLoopSound(hero); });
}

void MoveToTargetSquadState::Enter(std::optional<TypeId>) {
    const float x = Squad.UnitsContainer()->LocalPosition().x;
    // The container slides back to the middle, so the heroes lean the opposite way from its
    // offset: at x = 1.5 the side is -1.
    const int side = x > 0 ? -1 : (x < 0 ? 1 : 0);
    ForEachHero(Squad, [side](Hero& hero) {
        if (hero.Animator) hero.Animator->Move(side);
    });
    // Speeds are fixed on entry from the distance still to go: 1.5 units sideways give 2 per
    // second, 6 units forward give 8. The forward one may be negative and loses its sign when
    // used.
    _speed.x = std::abs(x) / Seconds;
    _speed.y = (_targetPosition.z - Squad.Owner().Position().z) / Seconds;
}

void MoveToTargetSquadState::FixedTick() {
    Object& squad = Squad.Owner();
    // Squared distance, so this means within 0.00001 units. Once the squad has arrived, later
    // steps do nothing, and the container stops moving too.
    if (SqrLength(squad.Position() - _targetPosition) < 1e-10f) return;
    // A target behind the squad is still reached, rather than run away from.
    squad.SetPosition(MoveTowards(squad.Position(), _targetPosition, std::abs(_speed.y) * Time::Delta()));
    Object& container = *Squad.UnitsContainer();
    container.SetLocalPosition(MoveTowards(container.LocalPosition(), Vec3(0), _speed.x * Time::Delta()));
    // Passed only in the step that arrives, so the run animation is stopped once and not in every
    // later step.
    if (SqrLength(squad.Position() - _targetPosition) >= 1e-10f) return;
    ForEachHero(Squad, [](Hero& hero) {
        if (hero.Animator) hero.Animator->Stop();
    });
}

void ShootingStandSquadState::Enter(std::optional<TypeId>) {
    ForEachHero(Squad, [](Hero& hero) {
        if (hero.Animator) hero.Animator->TriggerIdle();
        // Random first waits keep the heroes from firing in unison.
        hero.Shooting->RefreshShootingTimerToRandom();
        // Standing heroes play shots from their own audio source, not through the squad's queue,
        // so the clip has to be in place before the first shot.
        if (hero.Audio) hero.Audio->Clip = hero.Shooting->Sound().Clip;
    });
    ForEachCompanion(Squad, [](AdditionalHero& companion) {
        if (companion.Animator) companion.Animator->TriggerIdle();
    });
}

void ShootingStandSquadState::Tick() {
    EnemiesPickerZone* zone = Squad.PickerZone();
    if (!zone) return;
    ForEachHero(Squad, [zone](Hero& hero) {
        ShootingController& gun = *hero.Shooting;
        if (!gun.CanShoot() || !zone->CanShoot(gun.ShootingRange)) return;
        // When the zone offers nothing, the gun keeps its last target and still fires.
        if (IDamageable* target = zone->GetTarget(hero.Position(), hero.Stats.Damage())) gun.Target = target;
        gun.RefreshShootingTimer();
        if (hero.Animator) hero.Animator->TriggerShoot();
        if (hero.Audio && hero.Audio->Clip) hero.Audio->Play();
    });
}

void VictoryRunSquadState::Enter(std::optional<TypeId>) {
    ForEachHero(Squad, [this](Hero& hero) { ApplyEnterToUnit(hero); });
    ForEachCompanion(Squad, [this](AdditionalHero& companion) {
        if (!companion.Animator) return;
        companion.Animator->SetRunForwardDirection(Squad.Movement().Direction());
        companion.Animator->StartRun();
    });
}

void VictoryRunSquadState::ApplyEnterToUnit(Hero& hero) {
    // Comes before the animator check, so that a hero without an animator is silenced as well.
    Squad.ShootingAudioHandler().TryDeactivateLoopSound(hero);
    if (!hero.Animator) return;
    hero.Animator->SetRunForwardDirection(Squad.Movement().Direction());
    hero.Animator->StartRun();
}

void VictoryRunSquadState::FixedTick() {
    // A zero offset leaves the drag unread: the squad runs straight off.
    Squad.Movement().SideMove(0);
    Squad.Movement().ForwardMove();
    Squad.AnimateMove(0);
}

SquadStateMachine::SquadStateMachine(HeroesSquad& squad)
    : StateMachine(CreateStates(squad), TypeId::Of<IdleSquadState>()) {}

// Static, because it runs before the base class is built. A state must be listed under its own
// type to be reachable by a switch. The same object serves each entry, so what was set on it, such
// as an input or a target, is still there next time.
StateMachine::States SquadStateMachine::CreateStates(HeroesSquad& squad) {
    States states;
    states.emplace(TypeId::Of<IdleSquadState>(), std::make_unique<IdleSquadState>(squad));
    states.emplace(TypeId::Of<ShootingRunSquadState>(), std::make_unique<ShootingRunSquadState>(squad));
    states.emplace(TypeId::Of<MoveToTargetSquadState>(), std::make_unique<MoveToTargetSquadState>(squad));
    states.emplace(TypeId::Of<ShootingStandSquadState>(), std::make_unique<ShootingStandSquadState>(squad));
    states.emplace(TypeId::Of<VictoryRunSquadState>(), std::make_unique<VictoryRunSquadState>(squad));
    states.emplace(TypeId::Of<JoystickRunSquadState>(), std::make_unique<JoystickRunSquadState>(squad));
    return states;
}

void SquadStateMachine::MoveToTarget(Vec3 position) {
    // Set before the switch, since entering works out the speeds from it.
    Get<MoveToTargetSquadState>().SetTarget(position);
    SwitchTo<MoveToTargetSquadState>();
}

void SquadStateMachine::JoystickRun() {
    SwitchTo<JoystickRunSquadState>();
}

} // namespace greenhold::battle
