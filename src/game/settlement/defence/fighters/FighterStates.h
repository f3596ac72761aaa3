#pragma once

#include "engine/flow/BehaviourTree.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/combat/FighterWeapons.h"
#include "game/settlement/defence/fighters/FighterMovement.h"
#include "game/settlement/defence/fighters/FightersBehaviourHandler.h"

namespace greenhold::settlement {

class FighterBehaviour;
class MessageBubblesActivator;
class TowerDefenceRunner;

// Fighters run wherever they are needed, and walk their circuits at a stroll.
inline constexpr float FighterRunSpeed = 5;
inline constexpr float FighterPatrolSpeed = 3.5f;
// Degrees a second.
inline constexpr float FighterTurnSpeed = 360;

// Stands, aims at the victim and fires on the shot's moment whenever the gun is ready; a shot in progress is not
// begun again.
class Shooting : public BehaviourState {
public:
    // The shot's moment in its clip.
    static constexpr float ShotAt = 0.1f;

    Shooting(FighterShooter& shooter, FighterAnimations& animations, InGameSurvivor& body, SimpleNavAgent& navAgent)
        : _shooter(shooter.Weapon), _animations(animations), _body(body.Owner()), _navAgent(navAgent) {}

    bool CanExecute() override { return _shooter.Victim(); }
    void Execute() override;

private:
    Task<> Fire();
    // Toward the victim, turned aside by the stats' offset.
    void Aim();

    Shooter& _shooter;
    FighterAnimations& _animations;
    Object& _body;
    SimpleNavAgent& _navAgent;
    Playing _shot;
};

// Stands, faces the victim and strikes when the weapon is ready; a blow once begun lands at its moment, wherever the
// victim has gone by then.
class MeleeAttackState : public BehaviourState {
public:
    // The blow's moment in its clip.
    static constexpr float BlowAt = 0.1f;

    MeleeAttackState(MeleeAttacker& weapon, FighterAnimations& animations, InGameSurvivor& body,
                     SimpleNavAgent& navAgent)
        : _weapon(weapon),
          _animations(animations),
          _body(body.Owner()),
          _navAgent(navAgent),
          _watcher(body.Owner(), weapon) {}

    bool CanExecute() override { return _weapon.Victim() && (_weapon.IsVictimInRange() || _isStarted); }
    void Execute() override;
    void OnExit() override { _isStarted = false; }

private:
    Task<> Strike();

    MeleeAttacker& _weapon;
    FighterAnimations& _animations;
    Object& _body;
    SimpleNavAgent& _navAgent;
    FighterTargetWatcher _watcher;
    Playing _strike;
    bool _isStarted = false;
};

// Closes in on a living victim; while the weapon cools down it waits near one, facing it.
class MoveToMeleeAttack : public BehaviourState {
public:
    static constexpr float MinDistanceToStartMove = 9;
    static constexpr int FramesBetweenDecisions = 3;

    MoveToMeleeAttack(MeleeAttacker& weapon, InGameSurvivor& body, SimpleNavAgent& navAgent)
        : _weapon(weapon), _body(body.Owner()), _navAgent(navAgent), _watcher(body.Owner(), weapon) {}

    bool CanExecute() override { return _weapon.Victim() && _weapon.Victim()->IsAlive; }
    void Execute() override {
        StartCoroutineInState([this] { return Close(); });
    }
    void OnExit() override;

private:
    Task<> Close();

    MeleeAttacker& _weapon;
    Object& _body;
    SimpleNavAgent& _navAgent;
    FighterTargetWatcher _watcher;
    bool _isMoving = false;
};

// Runs to the nearest scared survivor that nobody has set out for, so that the attack takes over once the attacker is
// in reach.
class DefenseSurvivors : public BehaviourState {
public:
    DefenseSurvivors(InGameSurvivor& body, SimpleNavAgent& navAgent, FightersBehaviourHandler& handler)
        : _body(body.Owner()), _navAgent(navAgent), _rescue(handler.Rescue) {}

    bool CanExecute() override { return _rescue.IsScaredReservedBy(_body) || _rescue.HasScared(); }
    void Execute() override {
        StartCoroutineInState([this] { return Run(); });
    }
    // The claim stays until the next rescue or until the survivor calms down.
    void OnExit() override { _navAgent.Stop(); }

private:
    Task<> Run();

    Object& _body;
    SimpleNavAgent& _navAgent;
    SurvivorsToRescueDistributor& _rescue;
};

// Holds a place of the raid's way while a raid is under way, facing the way the place faces. With no place left it
// stands where it is.
class DefenseTowersNew : public BehaviourState {
public:
    DefenseTowersNew(InGameSurvivor& body, FighterBehaviour& fighter, SimpleNavAgent& navAgent,
                     FightersBehaviourHandler& handler, TowerDefenceRunner& raids)
        : _body(body.Owner()), _fighter(fighter), _navAgent(navAgent), _points(handler.Points), _raids(raids) {}

    bool CanExecute() override { return IsRaidActive(); }
    void Execute() override {
        StartCoroutineInState([this] { return Hold(); });
    }
    // The place stays reserved until the handler sees the fighter busy elsewhere.
    void OnExit() override { _navAgent.Stop(); }

private:
    bool IsRaidActive() const;
    int RaidWay() const;
    Task<> Hold();

    Object& _body;
    FighterBehaviour& _fighter;
    SimpleNavAgent& _navAgent;
    DefenceTowerPointsDistributor& _points;
    TowerDefenceRunner& _raids;
};

// Walks a circuit of the shelter when its turn comes, skipping a point it cannot reach or gets stuck on, and takes up
// an interrupted circuit where it left it.
class PatrolShelter : public BehaviourState {
public:
    PatrolShelter(InGameSurvivor& body, SimpleNavAgent& navAgent, FightersBehaviourHandler& handler);

    bool CanExecute() override { return _manager.CanStartPatrol(_body) || _manager.CanContinuePatrolling(_body); }
    void Execute() override {
        StartCoroutineInState([this] { return Walk(); });
    }
    void OnExit() override;
    const std::vector<Vec3>& Path() const { return _path; }

private:
    Task<> Walk();

    Object& _body;
    SimpleNavAgent& _navAgent;
    MessageBubblesActivator& _bubbles;
    PatrolPoints& _points;
    PatrolManager& _manager;
    std::vector<Vec3> _path;
    int _currentPoint = 0;
    StuckChecker _stuck;
};

// Rests beside a watch tower of its own, looking out, and chats now and then. Without any tower it stands where it is.
class RestingNearTower : public BehaviourState {
public:
    RestingNearTower(InGameSurvivor& body, INavAgent& path, SimpleNavAgent& navAgent,
                     FightersBehaviourHandler& handler);

    bool CanExecute() override { return true; }
    void Execute() override {
        StartCoroutineInState([this] { return Rest(); });
    }
    void OnExit() override;

private:
    Task<> Rest();

    Object& _body;
    INavAgent& _path;
    SimpleNavAgent& _navAgent;
    MessageBubblesActivator& _bubbles;
    FightersBehaviourHandler& _handler;
    Move _moving;
};

} // namespace greenhold::settlement
