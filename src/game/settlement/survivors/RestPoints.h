#pragma once

#include "game/settlement/construction/CentralBuilding.h"
#include "game/settlement/survivors/Survivor.h"

namespace greenhold::settlement {

struct RestBuildingPoint {
    EstateGroup Building = EstateGroup::NONE;
    // From that group's place, in world units.
    Vec3 Offset{0};

    DESCRIBE(RestBuildingPoint, (), Building, Offset);
};

struct BuildingDistributorConfig : Asset {
    OrderedMap<const SurvivorData*, RestBuildingPoint> SpecializationsBuildings;

    DESCRIBE(BuildingDistributorConfig, (Asset), SpecializationsBuildings);
};

// Tells each kind of survivor where to rest. Owned by the settlement's context.
class BuildingDistributor : public Service {
public:
    BuildingDistributor(Buildings& buildings, CentralBuilding& centralBuilding, const BuildingDistributorConfig& config)
        : _buildings(buildings), _centralBuilding(centralBuilding), _config(config) {}

    // The central building's for a kind without a rest point.
    Vec3 GetBuildingPosition(const SurvivorData& survivor) const;
    // The gate counts even before it is built.
    bool HasAvailableSpecializationBuilding(const SurvivorData& survivor) const;

private:
    const BuildingPlace& PlaceOf(const RestBuildingPoint& point) const;

    Buildings& _buildings;
    CentralBuilding& _centralBuilding;
    const BuildingDistributorConfig& _config;
};

} // namespace greenhold::settlement
