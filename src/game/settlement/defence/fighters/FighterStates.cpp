/*
 * Runs a fighter's actions as coroutines that advance frame by frame. The two attack states stop
 * the agent, wait for the weapon and land the hit at a set moment of the clip; the others steer
 * the agent to a victim, survivor, defence place, patrol point or tower. What fighters share is
 * claimed through the handler's distributors before setting out, and the states that move stop the
 * agent when they exit.
 */
#include "game/settlement/defence/fighters/FighterStates.h"

#include "engine/base/Time.h"
#include "game/presentation/combat/Guns.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/defence/fighters/FighterBehaviour.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/defence/towers/WatchTower.h"
#include "game/settlement/survivors/Masks.h"

namespace greenhold::settlement {

void Shooting::Execute() {
    // The shot is kept after Fire ends, so entering the state again while its clip still plays
    // starts nothing new.
    if (_shot && _shot->IsPlaying()) return;
    StartCoroutineInState([this] { return Fire(); });
}

void Shooting::Aim() {
    const Destructible* victim = _shooter.Victim();
    if (!victim || !victim->Transform) return;
    // Both turns are about the vertical, so they add up: a victim at 90 degrees with an offset of
    // 10 is aimed at with the body at 100.
    const Quat facing =
        AngleAxis(_shooter.RotationOffset(), Axis::Up) * FacingTowards(_body, victim->Transform->Position());
    TurnTowards(_body, facing, FighterTurnSpeed);
}

Task<> Shooting::Fire() {
    _navAgent.Stop();
    _animations.Aiming();
    co_await NextFrame();
    while (!_shooter.IsShootReady()) {
        Aim();
        co_await NextFrame();
    }
    _shot = _animations.Shoot();
    for (bool isFired = false; _shot->IsPlaying(); co_await NextFrame()) {
        Aim();
        // With the moment at 0.1, frames at 0.04, 0.09 and 0.15 of the clip fire on the third, and
        // isFired keeps the later ones from firing again.
        if (isFired || _shot->NormalizedTime() < ShotAt) continue;
        isFired = true;
        _shooter.ApproveShoot();
        if (Weapon* weapon = _shooter.TryGetWeapon()) weapon->PlayMuzzleFlash();
    }
    _animations.Aiming();
}

void MeleeAttackState::Execute() {
    if ((_strike && _strike->IsPlaying()) || _isStarted) return;
    StartCoroutineInState([this] { return Strike(); });
}

Task<> MeleeAttackState::Strike() {
    _navAgent.Stop();
    _animations.Aiming();
    co_await NextFrame();
    while (!_weapon.IsReady()) {
        _watcher.RotateToTarget();
        co_await NextFrame();
    }
    // From here until the blow, CanExecute holds even if the victim steps out of range, as long as
    // the weapon still has one.
    _isStarted = true;
    _strike = _animations.Shoot();
    // Read each frame, so that a long frame cannot skip the blow.
    for (bool isDealt = false; _strike->IsPlaying(); co_await NextFrame()) {
        _watcher.RotateToTarget();
        if (isDealt || _strike->NormalizedTime() < BlowAt) continue;
        isDealt = true;
        _isStarted = false;
        _weapon.DealDamage();
    }
    if (_isStarted) {
        // A strike cut short by another clip still lands its blow.
        _isStarted = false;
        _weapon.DealDamage();
    }
    _animations.Aiming();
}

void MoveToMeleeAttack::OnExit() {
    _isMoving = false;
    _navAgent.Stop();
}

Task<> MoveToMeleeAttack::Close() {
    _navAgent.StartMove(FighterRunSpeed);
    co_await NextFrame();
    for (int frame = 0;; ++frame, co_await NextFrame()) {
        // Frames 0, 3, 6 and so on decide and the frames between keep to the last decision, so a
        // new path is requested at most every third frame.
        if (frame % FramesBetweenDecisions == 0) {
            Destructible* victim = _weapon.Victim();
            // The victim is asked for anew each time, as the weapon may have changed it. Being in
            // range ends the approach, which leaves the strike to MeleeAttackState.
            if (!victim || !victim->IsAlive || !victim->Transform || _weapon.IsVictimInRange()) co_return;
            const Vec3 at = victim->Transform->Position();
            // While the weapon cools down, a victim 12 away is still followed and one 7 away is
            // waited for; a ready weapon closes in from any distance.
            _isMoving = _weapon.IsReady() || Distance(at, _body.Position()) > MinDistanceToStartMove;
            if (_isMoving) {
                _navAgent.StartMove(FighterRunSpeed);
                _navAgent.MoveTo(at);
            } else {
                _navAgent.Stop();
            }
        }
        if (!_isMoving) _watcher.RotateToTarget();
    }
}

Task<> DefenseSurvivors::Run() {
    // Its own old claim goes first, or the survivor it was already running to would not count as
    // free in the search below.
    _rescue.FreeReservedBy(_body);
    InGameSurvivor* target = _rescue.GetNearestSurvivor(_body.Position(), true);
    // With every scared survivor claimed it helps with the nearest one anyway; Reserve then leaves
    // the first claim as it is.
    if (!target) target = _rescue.GetNearestSurvivor(_body.Position(), false);
    if (!target) co_return;
    // The survivor may be gone after any of the waits below, so the loop tests this reference
    // rather than the raw pointer.
    const Ref<InGameSurvivor> survivor = *target;
    _rescue.Reserve(*target, _body);
    _navAgent.StartMove(FighterRunSpeed);
    _navAgent.MoveTo(target->Position());
    co_await NextFrame();
    while (survivor && _rescue.IsScared(*survivor) && !(!_navAgent.PathPending() && _navAgent.IsFinished()))
        co_await NextFrame();
}

bool DefenseTowersNew::IsRaidActive() const {
    return _raids.IsAnyRaidActive();
}

int DefenseTowersNew::RaidWay() const {
    // With no raid this is -1, the way under which the distributor looks up its shared points;
    // with several, the first one decides.
    return _raids.Active.empty() ? -1 : _raids.Active.front()->Index();
}

Task<> DefenseTowersNew::Hold() {
    // The raid may have ended between the choice of this state and its first frame.
    if (!IsRaidActive()) co_return;
    // A fighter that still holds a place gets the same one back. No frame passes between this
    // search and the claim below, so two fighters cannot settle on one place.
    Object* point = _points.GetFreePoint(RaidWay(), _fighter);
    if (!point) {
        // Every place is held: it stays where it is for as long as the raid lasts.
        _navAgent.Stop();
        while (IsRaidActive()) co_await NextFrame();
        co_return;
    }
    const Ref<Object> place = *point;
    _points.ReservePoint(_fighter, *point);
    _navAgent.StartMove(FighterRunSpeed);
    _navAgent.MoveTo(point->Position());
    co_await NextFrame();
    while (place && (_navAgent.PathPending() || (_navAgent.CanPass() && !_navAgent.IsFinished()))) co_await NextFrame();
    // Reached on arrival and also when no path was found, in which case the fighter defends from
    // where it stopped.
    _navAgent.Stop();
    for (; IsRaidActive() && place; co_await NextFrame()) TurnTowards(_body, place->Rotation(), FighterTurnSpeed);
}

PatrolShelter::PatrolShelter(InGameSurvivor& body, SimpleNavAgent& navAgent, FightersBehaviourHandler& handler)
    : _body(body.Owner()),
      _navAgent(navAgent),
      _bubbles(body.Owner().Require<MessageBubblesActivator>()),
      _points(handler.Patrol),
      _manager(handler.Patrollers),
      _stuck(body.Owner()) {}

void PatrolShelter::OnExit() {
    _bubbles.TryHide();
    _navAgent.Stop();
    // Keeps the point it was walking to, so a circuit broken off on the way to point 12 resumes
    // with point 12.
    _manager.SavePatrolState(_body, _currentPoint);
    _stuck.Stop();
}

Task<> PatrolShelter::Walk() {
    // A circuit being resumed keeps its old path, since the saved index only means something on
    // the path it was saved for.
    if (_path.empty() || !_manager.CanContinuePatrolling(_body)) _path = _points.GenerateSmoothPath();
    // Has to come before the index is read: it sets a new circuit back to 0 and does nothing for a
    // fighter that is still on one.
    _manager.StartPatrol(_body);
    int index = _manager.GetLastPosition(_body);
    _navAgent.StartMove(FighterPatrolSpeed);
    _stuck.Start();
    _bubbles.TryShow();
    for (;;) {
        _currentPoint = index;
        if (index >= static_cast<int>(_path.size())) {
            _manager.Finish(_body);
            co_return;
        }
        // The path is pending from here, so the point cannot count as reached before it has been walked to.
        _navAgent.MoveTo(_path[index]);
        for (;; co_await NextFrame()) {
            const bool isArrived = !_navAgent.PathPending() && _navAgent.IsFinished();
            if (isArrived || !_navAgent.CanPass() || _stuck.IsStuck()) break;
        }
        _stuck.Use();
        index = _currentPoint + 1;
    }
}

RestingNearTower::RestingNearTower(InGameSurvivor& body, INavAgent& path, SimpleNavAgent& navAgent,
                                   FightersBehaviourHandler& handler)
    : _body(body.Owner()),
      _path(path),
      _navAgent(navAgent),
      _bubbles(body.Owner().Require<MessageBubblesActivator>()),
      _handler(handler) {}

void RestingNearTower::OnExit() {
    if (const Move moving = std::exchange(_moving, nullptr)) moving->Stop();
    // Rest switches this off to set the facing itself, so it has to be on again for whatever moves
    // the fighter next.
    _path.CanFinalRotate = true;
    _navAgent.Stop();
    _handler.RestTowers.FreeTower(_body);
    _bubbles.TryHide();
}

Task<> RestingNearTower::Rest() {
    RestTowersDistributor& towers = _handler.RestTowers;
    towers.FreeTower(_body);
    WatchTower* tower = towers.GetFreeTower();
    if (!tower) {
        // No tower to rest by: it stands where it is.
        _navAgent.Stop();
        // The condition is never true, so the state stays active until another one replaces it.
        co_return co_await Until([] { return false; });
    }
    towers.PlaceToTower(_body, *tower);
    const Object& place = tower->Owner();
    _path.CanFinalRotate = false;
    // The offset turns with the tower, so the resting spot keeps to the same side of it however
    // the tower is placed.
    _moving = _path.MoveTo(place.Position() + place.Rotation() * _handler.GetSettings().RestOffset);
    co_await Arrival(_moving);
    _navAgent.Stop();
    _bubbles.TryShow();
    // Unlike the offset, this is a yaw in the world, the same for every tower.
    const Quat facing = Euler(Vec3(0, _handler.GetSettings().RestFacingYaw, 0));
    for (;; co_await NextFrame()) TurnTowards(_body, facing, FighterTurnSpeed);
}

} // namespace greenhold::settlement
