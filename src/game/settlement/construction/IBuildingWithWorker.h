#pragma once

#include "game/core/utility/React.h"
#include "game/settlement/construction/WorkType.h"

namespace greenhold {
class Object;
}

namespace greenhold::settlement {

class InGameSurvivor;
class Survivor;

// A building that survivors can be assigned to, who then work for it alone.
class IBuildingWithWorker {
public:
    virtual ~IBuildingWithWorker() = default;

    // Whether its workers walk in and stay there.
    virtual bool WorkInside() const = 0;
    // Every flag that a worker must have.
    virtual WorkType GetWorkType() const = 0;
    virtual Object& Transform() const = 0;
    virtual int BuildingId() const = 0;
    virtual int MaxWorkers() const = 0;
    // The level that opens the next slot; 0 when all are open.
    virtual int NextLevelToAddWorker() const = 0;
    virtual void StartWorking(InGameSurvivor& worker) = 0;
    virtual void StopWorking(InGameSurvivor& worker) = 0;

    // In the order of their assignment.
    ReactList<Survivor*> Workers;
};

} // namespace greenhold::settlement
