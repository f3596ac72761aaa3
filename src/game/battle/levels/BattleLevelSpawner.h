#pragma once

#include <functional>
#include <map>
#include <typeindex>

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "game/battle/road/LevelItemsSchedule.h"

namespace greenhold::battle {

class AssetsCollection;
class BarrelsFactory;
class EnemiesFactory;
class FencesFactory;
class FinishBattleTrigger;
class IBattlePhases;
class GatesFactory;
class HeroesFactory;
class HeroesSquad;
class TrapsFactory;
struct SquadRunDirectionState;
class FiringZone;

// Lays the current level's items on the road while the squad runs, each by the factory of its kind, and places the
// final-shooting zone. Owned by the battle scene's context; the gameplay state activates it.
class BattleLevelSpawner : public Service, public IInitializable {
public:
    BattleLevelSpawner(EnemiesFactory& enemiesFactory, GatesFactory& gatesFactory, TrapsFactory& trapsFactory,
                       BarrelsFactory& barrelsFactory, HeroesFactory& heroesFactory, FencesFactory& fencesFactory,
                       AssetsCollection& assets, const SquadRunDirectionState& runDirection);

    void Initialize() override;
    void Activate(const BattleLevelInfo& levelInfo, IBattlePhases& phases);
    // What is already on the road stays.
    void Deactivate();

    int TotalEnemiesCount() const { return _levelInfo ? _levelInfo->EnemiesCount() : 0; }
    // The zone where the squad makes its stand, on a level that ends so, once it is laid.
    FiringZone* Zone() const { return _zone.Get(); }
    // Null once the squad is gone.
    HeroesSquad* Squad() const;
    // The finish of a level won by reaching it, laid when the level is activated; null in the others.
    FinishBattleTrigger* FinishTrigger = nullptr;

private:
    using SpawnAction = std::function<void(const LevelItem&, Vec3 position)>;

    Task<> Spawn(IBattlePhases* phases);
    void SpawnItem(const LevelItem& item, float offset);
    void SpawnEnemy(const LevelItem& item, Vec3 position);
    void SpawnBarrel(const LevelItem& item, Vec3 position);
    void SpawnGates(const LevelItem& item, Vec3 position);
    void SpawnFence(const LevelItem& item, Vec3 position);

    EnemiesFactory& _enemiesFactory;
    GatesFactory& _gatesFactory;
    BarrelsFactory& _barrelsFactory;
    HeroesFactory& _heroesFactory;
    FencesFactory& _fencesFactory;
    AssetsCollection& _assets;
    TrapsFactory& _trapsFactory;
    const SquadRunDirectionState& _runDirection;
    const BattleLevelInfo* _levelInfo = nullptr;
    Ref<FiringZone> _zone;
    Task<> _spawnProcess;
    std::map<std::type_index, SpawnAction> _spawnActions;
};

} // namespace greenhold::battle
