#pragma once

#include "engine/di/Lifecycle.h"

namespace greenhold {
class LevelEstates;
}

namespace greenhold::settlement {

class InGameSurvivor;
class LocationSurvivors;
class WorkerToBuildingAssignator;
struct VODESettings;

// Off the green the ground is poisoned: it wears down whoever stands there, by what the respirators leave through, and
// the green, or the campfire before there is a green, mends those who have not been hurt for a while.
// Owned by the settlement context.
class DirtyZoneHitterAndRestorer : public Service, public ITickable {
public:
    DirtyZoneHitterAndRestorer(LocationSurvivors& survivors, const VODESettings& settings, LevelEstates& levelEstates,
                               WorkerToBuildingAssignator& assignator)
        : _survivors(survivors), _settings(settings), _levelEstates(levelEstates), _assignator(assignator) {}

    void Tick() override;

    bool CanRestoreHealth(const InGameSurvivor& survivor) const;
    bool CanGetDamage(const InGameSurvivor& survivor) const;
    // Per second.
    float GetDamage(const InGameSurvivor& survivor) const;
    bool CanRestoreNearCampfire(const InGameSurvivor& survivor) const;

private:
    // The scene settles in its first frames, and the survivors with it.
    static constexpr int SkippedTicks = 3;

    LocationSurvivors& _survivors;
    const VODESettings& _settings;
    LevelEstates& _levelEstates;
    WorkerToBuildingAssignator& _assignator;
    int _skip = 0;
};

} // namespace greenhold::settlement
