/*
 * Tells the settlement which supply a storage building holds and how many workers its current
 * level allows. The level arrives through OnViewUpdated and is zero until then.
 */
#pragma once

#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/IBuildingWithWorker.h"

namespace greenhold::settlement {

// The building of one storage, beside its `BuildingPlace`. Its workers stay outside and carry only its supply.
class StorageBuilding : public BuildingBehaviour, public IBuildingWithWorker {
public:
    SupplyType Type() const { return _supplyType; }

    // With false here the dispatcher doesn't call the workers in, so they can hold orders while
    // assigned to the building.
    bool WorkInside() const override { return false; }
    WorkType GetWorkType() const override { return _workType; }
    Object& Transform() const override { return Owner(); }
    int BuildingId() const override { return Owner().Require<BuildingPlace>().BuildingId; }
    int MaxWorkers() const override { return Clamp(_level, 0, MostWorkers); }
    // Each level up to four adds one worker: level 2 gives 3, and level 4 gives 0, since no
    // further level adds any.
    int NextLevelToAddWorker() const override { return _level < MostWorkers ? _level + 1 : 0; }
    void StartWorking(InGameSurvivor&) override {}
    void StopWorking(InGameSurvivor&) override {}

    void OnViewUpdated(int level, Object&) override { _level = level; }
    void OnDeconstructPrevious() override {}

private:
    static constexpr int MostWorkers = 4;

    SupplyType _supplyType = SupplyType::Undefined;
    WorkType _workType = WorkType::None;
    int _level = 0;

    DESCRIBE(StorageBuilding, (BuildingBehaviour), _supplyType, _workType);
};

} // namespace greenhold::settlement
