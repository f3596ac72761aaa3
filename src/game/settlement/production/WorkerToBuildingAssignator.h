#pragma once

#include <vector>

#include "game/settlement/production/IBuildingWithWorker.h"

namespace greenhold::settlement {

// Knows who works for which building. Owned by the settlement context.
class WorkerToBuildingAssignator : public Service {
public:
    bool HasWork(Survivor& survivor) const { return GetWork(survivor) != nullptr; }
    IBuildingWithWorker* GetWork(Survivor& survivor) const {
        for (IBuildingWithWorker* building : _specializedBuildings)
            if (building->Workers.Contains(&survivor)) return building;
        return nullptr;
    }

private:
    std::vector<IBuildingWithWorker*> _specializedBuildings;
};

} // namespace greenhold::settlement
