#pragma once

#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/construction/IBuildingWithWorker.h"

namespace greenhold::settlement {

class BuildingPlace;
class Buildings;
class LocationSurvivors;

// Knows every building that takes workers, picks the survivor for a new slot, and says who works where.
// Owned by the settlement's context.
class WorkerToBuildingAssignator : public Service, public IInitializable {
public:
    static constexpr int Order = 51001;

    WorkerToBuildingAssignator(LocationSurvivors& survivors, Buildings& buildings)
        : _survivors(survivors), _buildings(buildings) {}

    void Initialize() override;

    // Does nothing when nobody is available, and does not look at the building's slots. Unless `immediately`, the
    // survivor walks there by himself.
    void AddWorker(IBuildingWithWorker& building, bool immediately);
    // Of the free, healthy survivors who can do its work, the one who can do the least else. Null if there is none.
    Survivor* FindAvailableWorker(const IBuildingWithWorker& building) const;
    void RemoveWorkerFromAllBuildings(Survivor& survivor);

    bool HasWork(const Survivor& survivor) const { return GetWork(survivor) != nullptr; }
    IBuildingWithWorker* GetWork(const Survivor& survivor) const;
    bool IsBuildingHasAnyWorker(const BuildingPlace& place) const;
    // Empty until it has initialised, and fixed from then on.
    const std::vector<Ref<IBuildingWithWorker>>& SpecializedBuildings() const { return _specializedBuildings; }

    // The number of flags.
    static unsigned Count(WorkType types);

    Event<> AssignatorInitialized;

private:
    LocationSurvivors& _survivors;
    Buildings& _buildings;
    std::vector<Ref<IBuildingWithWorker>> _specializedBuildings;
};

// Keeps how many workers each building has; who they are is decided anew at each start.
// Owned by the settlement's context.
class AssignedWorkersSaves : public Service, public ISaveBehaviour {
public:
    static constexpr int SaveOrder = IntMax - 1000;

    AssignedWorkersSaves(WorkerToBuildingAssignator& assignator, ISaveLoad& saveLoad, LocationSurvivors& survivors);

    // It restores once the survivors are there, and writes at every change.
    LoadingResultType Load() override { return LoadingResultType::OK; }
    void OnAppSave() override {}

private:
    Task<> TryRestoreWorkers();
    void RestoreWorkers();
    void OnChanged();

    WorkerToBuildingAssignator& _assignator;
    ISaveLoad& _saveLoad;
    bool _survivorsReady = false;
    bool _assignatorReady = false;
};

} // namespace greenhold::settlement
