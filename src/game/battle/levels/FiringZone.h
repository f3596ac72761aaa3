#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/battle/road/FinishCondition.h"
#include "game/core/utility/Ranges.h"

namespace greenhold::battle {

class EnemiesFactory;
struct EnemyData;
class EnemyEvents;
class IBattlePhases;
class HeroesSquad;
class IDamageable;

// Raises the final shooting's enemies out of the sand one by one, and calls the battle won when as many have died.
// A child of its firing zone.
class FiringZoneEnemiesSpawner : public Component {
public:
    struct SpawnPair {
        int Count = 1;
        EnemyData* Data = nullptr;

        DESCRIBE(SpawnPair, (), Count, Data);
    };

    void Inject(EnemyEvents* events) { _events = events; }
    void Load(EnemiesFactory& factory, IBattlePhases& phases);
    void Activate(std::vector<IDamageable*> fences, HeroesSquad& squad);
    void Deactivate();
    int Count() const { return static_cast<int>(_enemiesData.size()); }
    const std::vector<EnemyData*>& SpawnList() const { return _enemiesData; }

    static constexpr float EnemiesSpeed = 7;

private:
    void OnCreate() override;
    void OnEnemyDied();
    Task<> Spawn(std::vector<IDamageable*> fences);

    float _spawnRadius = 3;
    FloatRange _spawnDelay{0.5f, 1.5f};
    float _enemiesHealthMultiplier = 1;
    std::vector<SpawnPair> _toSpawn;
    EnemyEvents* _events = nullptr;
    EnemiesFactory* _factory = nullptr;
    int _totalCount = 0;
    IBattlePhases* _phases = nullptr;
    HeroesSquad* _heroesSquad = nullptr;
    std::vector<EnemyData*> _enemiesData;
    Scope _listening{this};

    DESCRIBE(FiringZoneEnemiesSpawner, (Component), _spawnRadius, _spawnDelay, _enemiesHealthMultiplier, _toSpawn);
};

// The end of a final-shooting level: a trigger across the road with fences before it. The squad that runs in is
// parked beyond it and, a moment later, stands and shoots while the spawner raises the enemies.
class FiringZone : public FinishCondition, public ContactListener {
public:
    void Load(EnemiesFactory& factory, IBattlePhases& phases);
    // Sinks the fences into the road.
    void HideFences();
    std::vector<IDamageable*> Fences() const;
    // The final shooting.
    TypeId TargetState() const override;

    static constexpr float StartDelay = 1.1f;

private:
    void OnTriggerEnter(Collider& other) override;
    Task<> Start(Ref<HeroesSquad> squad);

    float _placeForwardDistance = 6;
    // Objects that carry a damageable obstacle.
    std::vector<Ref<Object>> _fence;
    Ref<HeroesSquad> _squad;
    bool _isActive = true;

    DESCRIBE(FiringZone, (FinishCondition), _placeForwardDistance, _fence);
};

// The nearest by squared distance; the first on a tie; null for none.
template <class T>
T* FindClosest(const Object& finder, const std::vector<T*>& candidates) {
    T* closest = nullptr;
    float best = 0;
    for (T* each : candidates) {
        if (!each) continue;
        const float distance = SqrLength(each->Position() - finder.Position());
        if (!closest || distance < best) closest = each, best = distance;
    }
    return closest;
}

// The squad that a collider belongs to, if any.
HeroesSquad* TryPickSquad(const Collider& collider);

} // namespace greenhold::battle
