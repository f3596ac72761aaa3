#pragma once

#include <cstdint>

#include "game/core/saves/ISaveLoad.h"
#include "game/economy/estates/EstateGroup.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold {
class GameTimeService;
class LevelEstates;
} // namespace greenhold

namespace greenhold::settlement {

class IDyingWorkers {
public:
    virtual ~IDyingWorkers() = default;

    Event<InGameSurvivor&> PermanentDie;
};

// For a settlement in which nobody dies.
class DummyDyingWorkers : public IDyingWorkers {};

// Keeps as many common workers as are wanted, and wants as many as the houses hold. Owned by the settlement context.
class WorkersSpawner : public Service, public IInitializable, public IVariablesProvider {
public:
    static constexpr int NeverRecalled = -10000000;

    WorkersSpawner(IDyingWorkers& dyingWorkers, GameTimeService& clock, LevelEstates& levelEstates,
                   LocationSurvivors& survivors, const HeroesSceneList& survivorsList);

    int GetWorkersLimit() const;
    // Only in the first settlement do the houses decide how many work; elsewhere the crew that travelled along does.
    static bool HousesSetTheCrew();
    void RecallWorkers(int maxWorkersAdd);
    // Whatever the wanted number.
    Survivor& AddNewWorker() { return _survivors.AddNewWorker(GetNextWorkerData()); }
    bool SpawnAnyWorkerIfEnoughLimit();
    void RefreshWorkersCount();

    void Initialize() override;
    FormulaVariables AddVariables() override;

    // The wanted number.
    int WorkersCount = 0;
    // One bit for each kind of which one has died for good.
    std::uint64_t SkinSkipMask = 0;
    // In real seconds played.
    int LastRecallTime = NeverRecalled;
    int ReleasedCapsulesCount = 0;
    ModValue RecallingDividerTime{1};
    // After a house or a capsule has raised the wanted number.
    Event<> Refilled;

private:
    const SurvivorData& GetNextWorkerData();
    void OnGroupUpgraded(EstateGroup group, int level);
    void OnPermanentDie(InGameSurvivor& worker);

    IDyingWorkers& _dyingWorkers;
    GameTimeService& _clock;
    LevelEstates& _levelEstates;
    LocationSurvivors& _survivors;
    const HeroesSceneList& _survivorsList;
    std::size_t _workerIterator = 0;
};

// Owned by the settlement context.
class WorkersSpawnerSaves : public Service, public ISaveBehaviour {
public:
    WorkersSpawnerSaves(WorkersSpawner& spawner, ISaveLoad& saveLoad) : _spawner(spawner), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    WorkersSpawner& _spawner;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
