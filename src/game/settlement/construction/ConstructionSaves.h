#pragma once

#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/construction/ConstructionSite.h"

namespace greenhold {
class LevelEstates;
}

namespace greenhold::settlement {

class BuildingMover;
class DestructibleBuildings;

// Resumes an unfinished construction where it stood. Owned by the settlement's context.
class ConstructionSiteSaves : public Service, public ISaveBehaviour {
public:
    ConstructionSiteSaves(ConstructionSite& site, ISaveLoad& saveLoad, LevelEstates& levelEstates)
        : _site(site), _saveLoad(saveLoad), _levelEstates(levelEstates) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    void OnStateChanged(ConstructionState state);

    ConstructionSite& _site;
    ISaveLoad& _saveLoad;
    LevelEstates& _levelEstates;
};

// Writes a place's position as its move is approved. Owned by the settlement's context.
class MovedBuildingsSaves : public Service, public ISaveBehaviour {
public:
    MovedBuildingsSaves(ISaveLoad& saveLoad, BuildingMover& mover, Buildings& buildings)
        : _saveLoad(saveLoad), _mover(mover), _buildings(buildings) {}

    LoadingResultType Load() override;
    void OnAppSave() override {}

private:
    ISaveLoad& _saveLoad;
    BuildingMover& _mover;
    Buildings& _buildings;
};

// Writes the list of ruins whenever a building falls or stands again. Owned by the settlement's context.
class DestructibleBuildingsSaves : public Service, public ISaveBehaviour {
public:
    DestructibleBuildingsSaves(DestructibleBuildings& buildings, ISaveLoad& saveLoad)
        : _buildings(buildings), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override {}

private:
    void SaveRuins();

    DestructibleBuildings& _buildings;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
