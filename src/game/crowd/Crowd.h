#pragma once

#include <functional>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/CallbackPool.h"
#include "engine/base/Event.h"
#include "engine/flow/StateMachine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "game/battle/combat/Damage.h"

namespace greenhold {
class SphereCollider;
class ParticleSystem;
} // namespace greenhold

namespace greenhold {
class Weapon;
}

namespace greenhold::battle {
class InputHandler;
class PlayerAnimator;
struct WeaponConfig;
} // namespace greenhold::battle

namespace greenhold::crowd {

class Crowd;
class CrowdEnemy;
class CrowdUnit;

// The ordered offsets of a crowd's formation: ring 0 is one point at the centre, ring k holds the 6k points around
// it. The list's length is the most units that a crowd can hold.
struct HexPoints : Asset {
    std::vector<Vec3> Positions;

    void Validate() const;
    DESCRIBE(HexPoints, (Asset), Positions);
};

// How far apart a crowd's units stand across the lane and front to back, for a formation whose widest point lies that
// many offsets from its centre: as the formation has them, times 1.7 and a little closer front to back, unless that
// is wider than the lane, whose edge the outermost units then keep off by a metre.
Vec2 FormationSpacing(float halfWidthInOffsets, float laneHalfWidth);

// What the units of every crowd tell the sounds: a unit that died, a final-fight enemy shot down, a hero picked up.
// A service of the crowd run's scene.
class CrowdUnitsEvents : public Service {
public:
    void CallAdded() { Added.Raise(); }
    void CallDied(CrowdUnit& unit) { Died.Raise(unit); }
    void CallZombieDied() { ZombieDied.Raise(); }

    Event<> Added;
    Event<CrowdUnit&> Died;
    Event<> ZombieDied;
};

// One runner of a crowd, taken from a pool and given back when it leaves. Unless it is held in place, it moves at its
// velocity each physics step: the crowd pulls it to its formation point or sends it into a fight. Touching a unit of
// the other side, or a final-fight enemy, costs one of each.
class CrowdUnit : public Component, public ContactListener, public battle::IDamageable {
public:
    void Inject(CrowdUnitsEvents& events) { _events = &events; }

    // As it is taken for a crowd: alive, at full health, with a new speed of its own.
    void Activate();
    void TakeDamage(float damage);
    void Die();

    battle::ShootingPriority GetShootingPriority() const override { return battle::ShootingPriority::Low; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _isAlive; }
    bool IgnoreBackward() const override { return false; }
    float HealthValue() const override { return _health; }
    void TakeDamage(const battle::DamagedInfo& info) override { TakeDamage(info.Damage); }

    bool IsHero() const { return _isHero; }
    float ForcePower() const { return _forcePower; }
    // Held in place: it goes only where it is put.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    // Ignored while it is held in place.
    void SetVelocity(Vec3 velocity);
    // One physics step of its own motion.
    void Step(float seconds);
    battle::PlayerAnimator* Animator() const { return _animator.Get(); }
    Object* Appearance() const { return _appearance.Get(); }
    SphereCollider* Collider() const { return _collider.Get(); }

    // Its gun: where shots leave from, what they are, and how often it fires.
    Weapon* Gun() const { return _weapon.Get(); }
    const battle::WeaponConfig* WeaponConfig() const { return _weaponConfig; }
    bool CanShoot() const;
    void RefreshShootingTimer();
    // As if it had fired a moment ago, so that a crowd's first shots come over the first seconds.
    void RefreshShootingTimerToRandom();

    // Made by the units' factory, rather than placed in the scene as a hero waiting on the lane.
    bool IsPooled() const { return _isPooled; }

    int PointIndex = -1;
    Event<CrowdUnit&> Died;

private:
    friend class CrowdUnitsFactory;
    void Reload(float seconds);

    void OnCreate() override;
    void OnTriggerEnter(greenhold::Collider& other) override { Touch(other); }
    void OnCollisionEnter(greenhold::Collider& other) override { Touch(other); }
    void Touch(const greenhold::Collider& other);

    CrowdUnitsEvents* _events = nullptr;
    bool _isHero = true;
    float _baseHealth = 1;
    float _health = 1;
    bool _isAlive = false;
    float _forcePower = 1;
    bool _isKinematic = false;
    bool _isPooled = false;
    Vec3 _velocity{};
    Ref<Object> _appearance;
    Ref<SphereCollider> _collider;
    Ref<battle::PlayerAnimator> _animator;
    const battle::WeaponConfig* _weaponConfig = nullptr;
    Ref<Weapon> _weapon;
    bool _isShootReady = true;
    // The pause between two shots.
    Scope _reloading{this};

    DESCRIBE(CrowdUnit, (Component), _isHero, _baseHealth, _appearance, _animator, _weaponConfig);
};

// The templates that crowds take their units from.
struct CrowdUnitsCollection : Asset {
    TemplateOf<CrowdUnit> DefaultUnit;
    TemplateOf<CrowdUnit> Enemy;

    DESCRIBE(CrowdUnitsCollection, (Asset), DefaultUnit, Enemy);
};

// Keeps the player's and the enemy crowds' units, so that crowds grow without making objects. A service of the scene.
class CrowdUnitsFactory : public Service {
public:
    explicit CrowdUnitsFactory(const CrowdUnitsCollection& collection);

    // Makes the units that a crowd run needs at most at once, and puts them away.
    void Preload();
    CrowdUnit& Create(Object& container, Vec3 position, bool isEnemy);
    void Return(CrowdUnit& unit);

private:
    CallbackPool<Ref<CrowdUnit>> MakeUnitsPool(TemplateOf<CrowdUnit> source);

    const CrowdUnitsCollection& _collection;
    Ref<Object> _store;
    CallbackPool<Ref<CrowdUnit>> _units;
    CallbackPool<Ref<CrowdUnit>> _enemies;
};

// One place of the formation, in the crowd container's space.
struct UnitPoint {
    int Index = 0;
    Vec3 Position{};
    Ref<CrowdUnit> Unit;

    bool IsFree() const { return !Unit; }
    void Place(CrowdUnit& unit);
    void Free() { Unit = nullptr; }
};

// The extent and centre of a crowd's formation, in its container's space; counted down after a departure so that the
// formation closes its gaps once the losses settle.
class CrowdBounds {
public:
    static constexpr int CountdownFrames = 20;

    void AddPosition(CrowdUnit& unit) { _units.emplace_back(&unit); }
    // Restarts the countdown.
    void RemovePosition(const CrowdUnit& unit);
    void UpdateBoundaries();
    // Once a frame; true in the frame that the countdown runs out.
    bool Tick();
    void Activate() { _isActive = true; }
    void Deactivate() { _isActive = false; }

    Vec3 Center{};
    float Left = 0, Right = 0, Up = 0, Down = 0, WidthHalf = 0;

private:
    std::vector<Ref<CrowdUnit>> _units;
    int _countdown = 0;
    bool _isActive = true;
};

// How the crowd's units are pulled by their bodies each physics step.
enum class MagnetState { Center = 0, Points = 1, Deactivated = 2 };
DESCRIBE_ENUM(MagnetState, Center, Points, Deactivated)

// The crowd's states: what all of its units do together.
class CrowdState : public StateMachineState {
public:
    explicit CrowdState(Crowd& crowd) : Owner(crowd) {}
    void Enter(std::optional<TypeId>) override {}
    void Exit(TypeId) override {}
    // For a unit that joins while the state is current.
    virtual void ApplyStateToUnits(CrowdUnit&) {}

protected:
    Crowd& Owner;
};

class IdleCrowdState : public CrowdState {
public:
    using CrowdState::CrowdState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;
};

// Runs forward, steered sideways by the player's drag.
class RunningCrowdState : public CrowdState {
public:
    using CrowdState::CrowdState;
    void Enter(std::optional<TypeId>) override;
    void Tick() override;
    void ApplyStateToUnits(CrowdUnit& unit) override;
};

// Runs straight on, after the final fight.
class ForwardRunCrowdState : public CrowdState {
public:
    using CrowdState::CrowdState;
    void Enter(std::optional<TypeId>) override;
    void Tick() override;
    void ApplyStateToUnits(CrowdUnit& unit) override;
};

// Every unit runs at its own speed into the point between two crowds.
class FightCrowdState : public CrowdState {
public:
    using CrowdState::CrowdState;
    void SetTarget(Vec3 target) { _target = target; }
    void Enter(std::optional<TypeId>) override;
    void FixedTick() override;
    void Exit(TypeId) override;

private:
    Vec3 _target{};
};

// The units run into firing rows before the final fight.
class RebuildToShootingCrowdState : public CrowdState {
public:
    using CrowdState::CrowdState;
    void Enter(std::optional<TypeId>) override;
};

// The units stand in their rows and shoot.
class ShootingCrowdState : public CrowdState {
public:
    using CrowdState::CrowdState;
    void Enter(std::optional<TypeId>) override;
};

class CrowdStateMachine : public StateMachine {
public:
    explicit CrowdStateMachine(Crowd& crowd);

    void Idle() { SwitchTo<IdleCrowdState>(); }
    void Run() { SwitchTo<RunningCrowdState>(); }
    void RunForward() { SwitchTo<ForwardRunCrowdState>(); }
    void StartFight(Vec3 target);
    void RebuildToShooting() { SwitchTo<RebuildToShootingCrowdState>(); }
    void StartShooting() { SwitchTo<ShootingCrowdState>(); }
    CrowdState& Current() const { return static_cast<CrowdState&>(*CurrentState()); }

private:
    static States CreateStates(Crowd& crowd);
};

// A group of units that moves as one body: the player's crowd runs the lane and is steered by dragging; enemy crowds
// stand until a fight. The first child of its object is the container that holds the units on their formation
// points; the formation only grows, and its length in points is the most units that the crowd can hold.
class Crowd : public Component {
public:
    void Inject(CrowdUnitsFactory& factory) { _factory = &factory; }

    // The player's crowd at the start of a run.
    void AddInitialUnits();
    // Raises the count at once and makes the units over the next frames, ten a frame; as many as the formation has
    // room for.
    void Add(int count, bool isEnemy);
    // A unit that was waiting on the lane joins.
    void Add(CrowdUnit& unit);
    // The outermost units leave first.
    void Remove(int count);
    void StartRun() { _stateMachine->Run(); }
    void StartFight(Vec3 target) { _stateMachine->StartFight(target); }
    void ApplyToUnits(const std::function<void(CrowdUnit&)>& action) const;
    // Re-centres the container on the units left after a fight, without moving any of them in the world.
    void UpdateCenter();
    // Starts closing the formation's gaps, one unit a frame.
    void Rebuild();
    void SetMagnet(MagnetState state);
    MagnetState Magnet() const { return _magnetState; }

    // Forward, then sideways towards the target moved by the drag, within the lane.
    void Move(float additionalSide);
    void ResetMovement();

    int TotalCount() const { return _count; }
    int Capacity() const { return static_cast<int>(_points->Positions.size()); }
    // The container's world position plus the formation's centre.
    Vec3 Center() const;
    const std::vector<UnitPoint>& UsedPoints() const { return _usedPoints; }
    CrowdBounds& Bounds() { return _bounds; }
    Object& Container() const { return *_container; }
    Object* CounterFollowPoint() const { return _counterFollowPoint.Get(); }
    battle::InputHandler* Input() const { return _input.Get(); }
    CrowdStateMachine& StateMachine() const { return *_stateMachine; }
    float AttackMoveSpeed() const { return _attackMoveSpeed; }

    bool CanShoot = false;
    Event<> Died;
    Event<CrowdUnit&> UnitDied;
    Event<Crowd&> CountChanged;
    Event<> RebuildFinished;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    Task<> AddSequence(int count, bool isEnemy);
    Task<> FlyIn(std::vector<Ref<CrowdUnit>> batch);
    Task<> Compact();
    UnitPoint& GetOrCreatePoint();
    Vec3 PointPosition(int index) const;
    // Spaces the points for the crowd's count, so that it keeps to the lane however many it holds.
    void FitFormation();
    void Attach(CrowdUnit& unit, UnitPoint& point);
    void HandleDeath(CrowdUnit& unit);
    void MoveCounterPoint();
    void PlayEffect(const Ref<ParticleSystem>& effect) const;

    CrowdUnitsFactory* _factory = nullptr;
    const HexPoints* _points = nullptr;
    int _initialCount = 10;
    float _attackMoveSpeed = 6;
    // Sideways, forward; units a second.
    Vec2 _moveSpeed{12, 8};
    float _roadBounds = 6;
    float _magnetForce = 6;
    bool _animate = true;
    Ref<battle::InputHandler> _input;
    Ref<Object> _counterFollowPoint;
    Ref<ParticleSystem> _addEffect;
    Ref<ParticleSystem> _removeEffect;

    std::unique_ptr<CrowdStateMachine> _stateMachine;
    Ref<Object> _container;
    std::vector<UnitPoint> _usedPoints;
    // The widest offset among the formation's first n + 1 points, for each n.
    std::vector<float> _halfWidths;
    Vec2 _spacing{0, 0};
    CrowdBounds _bounds;
    MagnetState _magnetState = MagnetState::Center;
    int _count = 0;
    bool _hasFreePoints = false;
    int _freePointStart = 0;
    float _sideTarget = 0;
    Scope _compacting{this};

    DESCRIBE(Crowd, (Component), _points, _initialCount, _attackMoveSpeed, _moveSpeed, _roadBounds, _magnetForce,
             _animate, _input, _counterFollowPoint, _addEffect, _removeEffect, CanShoot);
};

// Finds the crowd or the living unit that a collider belongs to.
Crowd* TryPickCrowd(const Collider& collider);
CrowdUnit* TryPickAliveUnit(const Collider& collider);

} // namespace greenhold::crowd
