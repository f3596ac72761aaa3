/*
 * Plays out the final shooting. A squad entering the zone's trigger is sent to its place, and
 * after a pause it stands and shoots while the spawner raises enemies one at a time, each aimed at
 * the nearest standing fence. Load must hand over the factory before the spawner is activated, as
 * Spawn uses it unchecked. Deaths are counted down from the size of the spawn list, and zero leads
 * to PreVictory.
 */
#include "game/battle/levels/FiringZone.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattlePhases.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/EnemyStates.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/SquadStates.h"
#include "game/core/utility/Ranges.h"

namespace greenhold::battle {

// Declared without its contents, since TargetState needs only its type.
class FinalShootingState;

REGISTER(FiringZone);
REGISTER(FiringZoneEnemiesSpawner);

// Looks up the hierarchy from the collider, so a hit on any hero under the squad finds it.
HeroesSquad* TryPickSquad(const Collider& collider) {
    return collider.Owner().GetInParents<HeroesSquad>();
}

// Unrolls the pairs into one entry per enemy, then mixes them: counts of 3 and 2 give five entries
// in random order.
void FiringZoneEnemiesSpawner::OnCreate() {
    for (const auto& pair : _toSpawn)
        for (int i = 0; i < pair.Count; ++i) _enemiesData.push_back(pair.Data);
    Random::Shuffle(_enemiesData);
}

void FiringZoneEnemiesSpawner::Load(EnemiesFactory& factory, IBattlePhases& phases) {
    _factory = &factory;
    _phases = &phases;
}

void FiringZoneEnemiesSpawner::Activate(std::vector<IDamageable*> fences, HeroesSquad& squad) {
    _heroesSquad = &squad;
    if (_phases) _phases->StartFinalShooting();
    // Ends an earlier run's spawning and subscription, so that a second activation does not count
    // deaths twice.
    _listening.CancelWork();
    if (_events) _events->Died.Subscribe(&_listening, [this] { OnEnemyDied(); });
    // Set before spawning starts, so that the first death already finds the full count.
    _totalCount = Count();
    Spawn(std::move(fences)).Within(&_listening);
}

void FiringZoneEnemiesSpawner::Deactivate() {
    _listening.CancelWork();
}

Task<> FiringZoneEnemiesSpawner::Spawn(std::vector<IDamageable*> fences) {
    // Copied: the fences may break while the enemies rise.
    std::vector<Ref<IDamageable>> fenceRefs(fences.begin(), fences.end());
    // Walks a copy, because the loop is suspended between enemies and the list must not change
    // under it.
    for (EnemyData* data : std::vector(_enemiesData)) {
        const Vec2 disc = Random::InsideUnitCircle() * _spawnRadius;
        const Vec3 at = Owner().Position() + Vec3(disc.x, 0, disc.y);
        Enemy& enemy = _factory->Create(*data, at, _enemiesHealthMultiplier);
        // Gathered anew for each enemy, so that none is sent at a broken fence; with none left the
        // target is null.
        std::vector<IDamageable*> standing;
        for (const auto& fence : fenceRefs)
            if (fence) standing.push_back(fence.Get());
        enemy.SetTarget(FindClosest(enemy.Owner(), standing));
        enemy.SetSquad(_heroesSquad);
        // Replaces the speed that Create worked out from the level.
        enemy.Movement->Setup(EnemiesSpeed);
        if (auto* machine = enemy.StateMachine()) machine->Emerge();
        co_await Delay(_spawnDelay.Random());
    }
}

void FiringZoneEnemiesSpawner::OnEnemyDied() {
    // Any death counts, also one of an enemy that this zone did not raise.
    if (--_totalCount == 0 && _phases) _phases->PreVictory();
}

void FiringZone::Load(EnemiesFactory& factory, IBattlePhases& phases) {
    if (auto* spawner = Owner().GetInChildren<FiringZoneEnemiesSpawner>(Inactive::Include))
        spawner->Load(factory, phases);
}

std::vector<IDamageable*> FiringZone::Fences() const {
    std::vector<IDamageable*> fences;
    for (const auto& fence : _fence)
        if (fence)
            if (auto* damageable = fence->Get<IDamageable>()) fences.push_back(damageable);
    return fences;
}

void FiringZone::HideFences() {
    for (const auto& fence : _fence)
        if (fence) Tween::MoveY(this, fence, -3, 0.3f);
}

TypeId FiringZone::TargetState() const {
    return TypeId::Of<FinalShootingState>();
}

void FiringZone::OnTriggerEnter(Collider& other) {
    if (!_isActive) return;
    HeroesSquad* squad = TryPickSquad(other);
    if (!squad) return;
    // Cleared at once, so that the squad's other colliders do not start the zone again.
    _isActive = false;
    _squad = squad;
    // Parked beyond the zone along z: a zone at 100 with a distance of 6 gives 106.
    squad->MoveToTarget(Owner().Position() + Vec3(0, 0, _placeForwardDistance));
    Start(_squad).Within(WhileActive());
}

Task<> FiringZone::Start(Ref<HeroesSquad> squad) {
    co_await RealDelay(StartDelay);
    // The squad may have gone during the wait.
    if (!squad) co_return;
    squad->StateMachine().StartShootingStanding();
    auto* spawner = Owner().GetInChildren<FiringZoneEnemiesSpawner>(Inactive::Include);
    if (!spawner) co_return;
    spawner->Activate(Fences(), *squad);
}

} // namespace greenhold::battle
