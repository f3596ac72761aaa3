/*
 * Turns a level's list of items into objects on the road as the run goes on. Initialize fills a
 * table from item type to spawn method, and must come before any item is laid. Activate stores the
 * level, places a finish if the level has one and starts the Spawn task, which advances a schedule
 * frame by frame. The schedule hands items to SpawnItem, which places them relative to the squad
 * and passes them on through the table.
 */
#include "game/battle/levels/BattleLevelSpawner.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/levels/FiringZone.h"
#include "game/battle/road/AssetsCollection.h"
#include "game/battle/road/BarrelsFactory.h"
#include "game/battle/road/FinishCondition.h"
#include "game/battle/road/Gates.h"
#include "game/battle/road/Hazards.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

BattleLevelSpawner::BattleLevelSpawner(EnemiesFactory& enemiesFactory, GatesFactory& gatesFactory,
                                       TrapsFactory& trapsFactory, BarrelsFactory& barrelsFactory,
                                       HeroesFactory& heroesFactory, FencesFactory& fencesFactory,
                                       AssetsCollection& assets, const SquadRunDirectionState& runDirection)
    : _enemiesFactory(enemiesFactory),
      _gatesFactory(gatesFactory),
      _barrelsFactory(barrelsFactory),
      _heroesFactory(heroesFactory),
      _fencesFactory(fencesFactory),
      _assets(assets),
      _trapsFactory(trapsFactory),
      _runDirection(runDirection) {}

void BattleLevelSpawner::Initialize() {
    // The keys are exact types, and each spawn method casts its item on the strength of them. A
    // new kind of item needs its own entry here, even if it derives from one of these.
    _spawnActions[typeid(EnemyItem)] = [this](const LevelItem& item, Vec3 at) { SpawnEnemy(item, at); };
    _spawnActions[typeid(BarrelItem)] = [this](const LevelItem& item, Vec3 at) { SpawnBarrel(item, at); };
    _spawnActions[typeid(GateItem)] = [this](const LevelItem& item, Vec3 at) { SpawnGates(item, at); };
    _spawnActions[typeid(FenceItem)] = [this](const LevelItem& item, Vec3 at) { SpawnFence(item, at); };
}

void BattleLevelSpawner::Activate(const BattleLevelInfo& levelInfo, IBattlePhases& phases) {
    // Only the address is kept, so the level must outlive the spawning and later calls to
    // TotalEnemiesCount. It is set before Spawn, which reads it.
    _levelInfo = &levelInfo;
    // Cleared first, so that a level won in another way does not keep the finish of an earlier
    // activation.
    FinishTrigger = nullptr;
    if (levelInfo.VictoryCondition.Condition == VictoryCondition::EnterFinish) {
        if (!_assets.Finish) throw Error("The battle's assets have no finish");
        FinishTrigger = &Instantiate(_assets.Finish, levelInfo.VictoryCondition.Position, NoRotation);
    }
    _barrelsFactory.FillUpgradeRewards();
    _spawnProcess = Spawn(&phases);
}

void BattleLevelSpawner::Deactivate() {
    // The level and the zone are kept, so TotalEnemiesCount and Zone still answer afterwards.
    _spawnProcess.Cancel();
}

HeroesSquad* BattleLevelSpawner::Squad() const {
    return _heroesFactory.Squad();
}

Task<> BattleLevelSpawner::Spawn(IBattlePhases* phases) {
    // Read once: a later change of pace does not reach a running level.
    const float runSpeed = _runDirection.MoveSpeed();

    if (_levelInfo->VictoryCondition.Condition == VictoryCondition::FinalShooting) {
        if (!_assets.FiringZone) throw Error("The battle's assets have no firing zone");
        // The zone stands at the position the level gives, unlike the items, whose z is shifted by
        // the squad's.
        _zone =
            Instantiate(*_assets.FiringZone, _levelInfo->VictoryCondition.Position, NoRotation).Require<FiringZone>();
        _zone->Load(_enemiesFactory, *phases);
    }

    LevelItemsSchedule schedule(*_levelInfo);
    const auto spawn = [this](const LevelItem& item, float offset) { SpawnItem(item, offset); };
    schedule.Start(spawn);
    while (!schedule.IsOver()) {
        co_await NextFrame();
        // Progress is the starting speed times the frame's time, not the distance the squad has
        // really moved: at speed 5 a frame of 0.02 advances the schedule by 0.1.
        schedule.Advance(runSpeed * Time::Delta(), spawn);
    }
}

void BattleLevelSpawner::SpawnItem(const LevelItem& item, float offset) {
    // The squad may be gone in the frame that the battle is lost; the item then counts as laid.
    const HeroesSquad* squad = _heroesFactory.Squad();
    if (!squad) return;
    Vec3 position = item.Position;
    // Only z is shifted: an item at z 40, with the squad at 10 and an offset of -5, lands at 45.
    position.z += squad->Owner().Position().z + offset;
    const auto action = _spawnActions.find(typeid(item));
    if (action == _spawnActions.end())
        throw Error("There is no way to lay a {} on the road", TypeId(typeid(item)).Name());
    action->second(item, position);
}

void BattleLevelSpawner::SpawnEnemy(const LevelItem& item, Vec3 position) {
    // Data is dereferenced here, so an enemy item must have it set before it is laid.
    _enemiesFactory.Create(*static_cast<const EnemyItem&>(item).Data, position, 1.f);
}

void BattleLevelSpawner::SpawnBarrel(const LevelItem& item, Vec3 position) {
    const auto& barrel = static_cast<const BarrelItem&>(item);
    if (barrel.Rewards.empty()) throw Error("A barrel on the road has no reward");
    // Both explosive kinds take just the position; for them the rest of the item, modifiers
    // included, is not read.
    switch (barrel.Rewards.front().RewardType) {
        case BarrelRewardType::ExplosionRow: _barrelsFactory.CreateExplosionBarrelsRow(position); break;
        case BarrelRewardType::Explosion: _barrelsFactory.CreateExplosionBarrel(position); break;
        default: _barrelsFactory.Create(barrel, position); break;
    }
}

void BattleLevelSpawner::SpawnGates(const LevelItem& item, Vec3 position) {
    const auto& gate = static_cast<const GateItem&>(item);
    // A trap uses nothing of the gate but its place, so Type and Value have no effect on it.
    if (gate.PrefabType == GateType::Trap)
        _trapsFactory.Create(position);
    else
        _gatesFactory.Create(gate, position);
}

void BattleLevelSpawner::SpawnFence(const LevelItem&, Vec3 position) {
    _fencesFactory.Create(_assets.Fence, position);
}

} // namespace greenhold::battle
