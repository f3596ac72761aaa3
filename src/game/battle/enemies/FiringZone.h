#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace greenhold::battle {

// Raises the final shooting's enemies one by one.
class FiringZoneEnemiesSpawner : public Component {
public:
    int Count() const { return 0; }

private:
    DESCRIBE(FiringZoneEnemiesSpawner, (Component));
};

// Where a final-shooting level ends: the squad stops and fights what rises from it.
class FiringZone : public Component {
public:
    FiringZoneEnemiesSpawner* Spawner() const { return Owner().GetInChildren<FiringZoneEnemiesSpawner>(); }
    void HideFences() {}

private:
    DESCRIBE(FiringZone, (Component));
};

} // namespace greenhold::battle
