/*
 * Keeps the settlement's spawn points filled with wandering enemies, remembers across runs when
 * each may be filled again, and picks the survivors that enemies go after. A point is filled at
 * start-up, when its trigger happens, or on a second's tick once its restore time has passed.
 * _instances tells which points are taken, and SpawnRestoreTime, keyed by the point's name, tells
 * which are still waiting after a death. The saves must load before AsyncInitialize, which reads
 * those times. Targeting works on the whole enemy list, converted raiders and bosses included.
 */
#include "game/settlement/defence/enemies/WanderingEnemies.h"

#include <limits>

#include "engine/base/Log.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

constexpr std::string_view SavesKey = "wandering_enemies";

} // namespace

REGISTER(WanderingEnemySpawnPoint);

void WanderingEnemySpawnPoint::Validate() const {
    if (!Data) throw Error("data is needed");
    if (MoveRadius < 0 || RespawnTime < 0) throw Error("moveRadius and respawnTime must be 0 or more");
}

WanderingEnemiesFactory::WanderingEnemiesFactory(std::vector<Ref<WanderingEnemySpawnPoint>> spawns,
                                                 EnemiesFactory& enemies, GameTimeService& clock,
                                                 GameObserversUpdater& triggers)
    : _spawns(std::move(spawns)), _enemies(enemies), _clock(clock), _triggers(triggers) {
    // The clock may tick before AsyncInitialize has run; OnSecond ignores those ticks through
    // _isCollected.
    _clock.EverySecondTick.Subscribe(this, &WanderingEnemiesFactory::OnSecond);
}

// Sorts the points into three: locked ones wait for their trigger, those still inside their
// restore time are left to OnSecond, and the rest are filled now. It finishes only when the
// enemies it asked for are made or have failed.
Task<> WanderingEnemiesFactory::AsyncInitialize() {
    _isCollected = true;
    std::vector<Task<>> spawns;
    for (const Ref<WanderingEnemySpawnPoint>& point : _spawns) {
        if (!IsTriggerHappened(*point)) {
            _triggers.AddListener(*point->UnlockTrigger, this, &WanderingEnemiesFactory::OnTrigger, 0);
        } else if (!IsDeadSpawn(*point)) {
            spawns.push_back(Spawn(point));
        }
    }
    for (Task<>& spawn : spawns) co_await spawn;
}

// The bound is exclusive: with a restore time of 1300 the point is dead at 1299 and free at 1300.
// The time is found by the object's name, so points that share a name share their deaths.
bool WanderingEnemiesFactory::IsDeadSpawn(const WanderingEnemySpawnPoint& point) const {
    const auto found = SpawnRestoreTime.find(point.Owner().Name());
    return found != SpawnRestoreTime.end() && _clock.ElapsedSeconds < found->second;
}

bool WanderingEnemiesFactory::IsTriggerHappened(const WanderingEnemySpawnPoint& point) const {
    return !point.UnlockTrigger || _triggers.IsHappened(*point.UnlockTrigger);
}

// True from the request for an enemy until that enemy's object is gone. A body that is still
// sinking therefore holds its point, even if the restore time has already passed.
bool WanderingEnemiesFactory::IsOccupied(const WanderingEnemySpawnPoint& point) const {
    return _instances.contains(&point);
}

Task<> WanderingEnemiesFactory::Spawn(Ref<WanderingEnemySpawnPoint> handle) {
    WanderingEnemySpawnPoint& point = *handle;
    // Occupied from the request on, so that a trigger and the next second cannot both fill it.
    if (IsOccupied(point)) co_return;
    // The empty entry is the reservation; the enemy itself replaces it below.
    _instances[&point] = nullptr;
    Ref<Enemy> enemy;
    try {
        enemy = co_await _enemies.Create(point.Data, point.Owner().Position(), point.Owner().Rotation());
    } catch (const Cancelled&) {
        // A cancellation is passed on, not logged as a failed spawn.
        throw;
    } catch (const std::exception& error) {
        // The point stays free, and one that respawns is tried again on the next second.
        _instances.erase(&point);
        Log::Error("Wandering enemy of {} was not made: {}", point.Owner().Name(), error.what());
        co_return;
    }
    // The point may have gone while its enemy was being made.
    if (!handle) co_return;
    // The enemy comes with a MoveRadius of 0 and would stand still without these two.
    enemy->MoveCenter = point.Owner().Position();
    enemy->MoveRadius = point.MoveRadius;
    _instances[&point] = enemy;
    enemy->Die.Subscribe(this, &WanderingEnemiesFactory::OnEnemyDie);
    enemy->Disposed.Subscribe(this, &WanderingEnemiesFactory::OnEnemyDisposed);
}

// One trigger may unlock several points. The spawns are not awaited; each reports its own failure
// in the log.
void WanderingEnemiesFactory::OnTrigger(const GameObserver& trigger) {
    for (const Ref<WanderingEnemySpawnPoint>& point : _spawns)
        if (point && point->UnlockTrigger == &trigger) Spawn(point);
}

void WanderingEnemiesFactory::OnSecond() {
    if (!_isCollected) return;
    for (const Ref<WanderingEnemySpawnPoint>& point : _spawns) {
        // Points without Respawn are skipped for good here, so they are filled only at start-up or
        // by their trigger.
        if (point && point->Respawn && IsTriggerHappened(*point) && !IsDeadSpawn(*point) && !IsOccupied(*point))
            Spawn(point);
    }
}

void WanderingEnemiesFactory::OnEnemyDie(Enemy& enemy) {
    for (const auto& [point, instance] : _instances) {
        if (instance != &enemy) continue;
        // Killed at second 1000 with a RespawnTime of 300, the point may be filled again from
        // 1300. The entry in _instances stays until the body is disposed.
        SpawnRestoreTime[point->Owner().Name()] = point->Respawn ? _clock.ElapsedSeconds + point->RespawnTime : Never;
    }
    enemy.Die.Unsubscribe(this, &WanderingEnemiesFactory::OnEnemyDie);
}

// An enemy removed without dying sets no restore time, so a respawning point can be filled again
// on the next second. Points still waiting for their enemy hold an empty entry, which does not
// match and is kept.
void WanderingEnemiesFactory::OnEnemyDisposed(Enemy& enemy) {
    enemy.Die.Unsubscribe(this, &WanderingEnemiesFactory::OnEnemyDie);
    std::erase_if(_instances, [&](const auto& entry) { return entry.second == &enemy; });
}

LoadingResultType WanderingEnemiesSaves::Load() {
    // Loaded times are merged in by name, overwriting those already there. Loaded after the first
    // spawns, they would come too late to keep a point empty whose enemy was killed in an earlier
    // run.
    for (const auto& [name, time] : _saveLoad.Load(SavesKey, std::map<std::string, int>(), SaveGroup::Enemies))
        _factory.SpawnRestoreTime[name] = time;
    return LoadingResultType::OK;
}

void WanderingEnemiesSaves::OnAppSave() {
    _saveLoad.Save(SavesKey, _factory.SpawnRestoreTime, SaveGroup::Enemies);
}

// Gives idle enemies a target and takes away targets that are inactive or in agony. Distance is
// not checked again once a target is set, so an enemy keeps chasing beyond its AggressiveRange.
// After losing a target it looks for a new one on the next frame.
void WanderingEnemiesAttackSurvivors::Tick() {
    try {
        for (const Ref<Enemy>& enemy : _enemies.List.Snapshot()) {
            if (!enemy || !enemy->IsAlive()) continue;
            if (enemy->HasTarget()) {
                const Ref<InGameSurvivor>& target = enemy->Target;
                if (!target->Owner().IsActiveInHierarchy() || target->IsAgony) enemy->SetTarget(nullptr);
            } else if (InGameSurvivor* survivor = TryFindTargetInRange(*enemy)) {
                enemy->SetTarget(survivor);
            }
        }
    } catch (const std::exception&) {
        // A survivor gone in the middle of the pass; the next frame starts afresh.
    }
}

// Finds the nearest active survivor that is not in agony, a robot or a fighter, then checks the
// range. With a range of 8 and survivors at 6 and 9 it gives the one at 6; with only the one at 9
// it gives null. Enemies from a raid have no practical limit, and of two equally near survivors
// the earlier in the list wins.
InGameSurvivor* WanderingEnemiesAttackSurvivors::TryFindTargetInRange(const Enemy& enemy) const {
    const float range = enemy.FromRaid ? std::numeric_limits<float>::max() : enemy.Data->AggressiveRange;
    InGameSurvivor* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const Ref<InGameSurvivor>& survivor : _survivors.InGame) {
        if (!survivor || !survivor->Owner().IsActiveInHierarchy() || survivor->IsAgony) continue;
        const SurvivorData& data = survivor->Soul().Data;
        if (data.IsRobot || data.IsFighter) continue;
        const float distance = Distance(survivor->Position(), enemy.Owner().Position());
        if (distance < nearestDistance) {
            nearest = survivor.Get();
            nearestDistance = distance;
        }
    }
    return nearest && nearestDistance <= range ? nearest : nullptr;
}

} // namespace greenhold::settlement
