#pragma once

#include "engine/async/Task.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "game/battle/combat/Damage.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold {
class Collider;
}

namespace greenhold::battle {
class DamageableObstacle;
class EnemiesCounterView;
class IBattleEnemyAnimator;
struct WeaponConfig;
} // namespace greenhold::battle

namespace greenhold::crowd {

class Crowd;
class CrowdEnemiesSpawner;
class CrowdUnit;
class CrowdUnitsEvents;

// One enemy of a final fight's wave: it rises from the ground, breaks the fence in its lane, then runs into the
// nearest unit of the crowd. It loses one hit point to every shot, whatever the shot's damage.
class CrowdEnemy : public PoolItem, public battle::IDamageable {
public:
    enum class State { Emerge, MoveToTarget, MoveForwardToTarget, AttackTarget, Dead, Idle };

    void Inject(CrowdUnitsEvents& events) { _events = &events; }

    void Spawn(Crowd& heroes, battle::DamageableObstacle* fence, float health);
    // Killed by touching a unit: no sound of its own.
    void Die();
    State CurrentState() const { return _state; }

    battle::ShootingPriority GetShootingPriority() const override { return battle::ShootingPriority::Low; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _isAlive; }
    bool IgnoreBackward() const override { return false; }
    float HealthValue() const override { return _health; }
    void TakeDamage(const battle::DamagedInfo& info) override;
    Stamp UseStamp() const override { return PoolItem::UseStamp(); }

    Event<CrowdEnemy&> Died;

private:
    void OnCreate() override;
    void OnUpdate() override;
    Task<> Emerge();
    void Kill(bool shot);
    Task<> Sink();
    void FindTarget();
    void StartAttack();
    bool TargetIsAlive() const;
    Vec3 TargetPosition() const;

    CrowdUnitsEvents* _events = nullptr;
    Ref<Collider> _collider;
    battle::IBattleEnemyAnimator* _animator = nullptr;
    Ref<Crowd> _heroes;
    Ref<battle::DamageableObstacle> _fence;
    Ref<CrowdUnit> _unit;
    State _state = State::Idle;
    bool _isAlive = false;
    float _health = 1;
    float _speed = 5;
    float _attackDelay = 2;
    Scope _life{this};
    bool _isAttackReady = true;
    // The pause between two blows.
    Scope _resting{&_life};

    DESCRIBE(CrowdEnemy, (PoolItem), _speed, _attackDelay);
};

struct SpawnPair {
    int Count = 1;
    TemplateOf<CrowdEnemy> Prefab;

    DESCRIBE(SpawnPair, (), Count, Prefab);
};

// The final fight's wave: a shuffled list of enemies that come one by one into the spawn area, facing the crowd.
class CrowdEnemiesSpawner : public Component {
public:
    void Inject(ObjectPool& pool, CrowdUnitsEvents& events) {
        _pool = &pool;
        _events = &events;
    }

    // Shows the counter and starts the wave against that crowd.
    void Activate(Crowd& heroes);
    // The living enemy nearest the crowd: the one of least z.
    CrowdEnemy* Closest() const;
    // Hides the counter and sinks the fences.
    void HideFences();
    int Left() const { return _totalCount; }

    // Once, when every enemy of the wave is dead.
    Event<> Finished;
    // Each enemy that dies, for its effect.
    Event<CrowdEnemy&> EnemyDied;

private:
    Task<> Wave();
    void Create(const TemplateOf<CrowdEnemy>& source, float health);
    void HandleDeath(CrowdEnemy& enemy);
    battle::DamageableObstacle* FenceInLane(float x) const;

    ObjectPool* _pool = nullptr;
    CrowdUnitsEvents* _events = nullptr;
    std::vector<SpawnPair> _spawnData;
    // x across the lane, z from the spawner's own z.
    Vec2 _min{-5, 0};
    Vec2 _max{5, 6};
    float _spawnMinDelay = 0.2f;
    float _spawnMaxDelay = 0.5f;
    float _fenceHealth = 3;
    Ref<battle::EnemiesCounterView> _counterView;
    std::vector<Ref<battle::DamageableObstacle>> _fences;
    std::vector<Ref<CrowdEnemy>> _list;
    int _totalCount = 0;
    Ref<Crowd> _heroes;

    DESCRIBE(CrowdEnemiesSpawner, (Component), _spawnData, _min, _max, _spawnMinDelay, _spawnMaxDelay, _fenceHealth,
             _counterView, _fences);
};

// Fires the crowd's guns: the run shooter straight ahead while the crowd may shoot, the final-fight shooter at the
// wave's nearest enemy. One random unit a turn, so that the crowd fires as a ragged volley.
class ShootingSystem : public Component {
public:
    void Inject(Crowd& heroes, ObjectPool& pool) {
        _crowd = &heroes;
        _pool = &pool;
    }

    // Fires at the nearest enemy of that wave until deactivated.
    void Activate(CrowdEnemiesSpawner& spawner);
    void Deactivate() { _finalFight.CancelWork(); }

    // The shot of one unit, at the target or straight ahead without one.
    static void Shoot(ObjectPool& pool, CrowdUnit& unit, battle::IDamageable* target, bool runShot);

private:
    void OnStart() override;
    void OnUpdate() override;
    Task<> RunShooting();
    Task<> FinalFight(Ref<CrowdEnemiesSpawner> spawner);
    CrowdUnit* PickReadyUnit() const;

    Crowd* _crowd = nullptr;
    ObjectPool* _pool = nullptr;
    bool _runActive = false;
    Scope _finalFight{this};

    DESCRIBE(ShootingSystem, (Component));
};

} // namespace greenhold::crowd
