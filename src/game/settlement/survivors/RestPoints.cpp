/*
 * Looks up a kind's rest point by its address and turns it into a world position or a yes or no on
 * whether its building can be used.
 */
#include "game/settlement/survivors/RestPoints.h"

namespace greenhold::settlement {

Vec3 BuildingDistributor::GetBuildingPosition(const SurvivorData& survivor) const {
    const RestBuildingPoint* point = _config.SpecializationsBuildings.Find(&survivor);
    return point ? PlaceOf(*point).Owner().Position() + point->Offset : _centralBuilding.Owner().Position();
}

bool BuildingDistributor::HasAvailableSpecializationBuilding(const SurvivorData& survivor) const {
    const RestBuildingPoint* point = _config.SpecializationsBuildings.Find(&survivor);
    // The gate is tested first, so its place is not looked up here; another group without a place
    // throws.
    return point && (point->Building == EstateGroup::GATE || _buildings.GetBuildingLevel(PlaceOf(*point)) > 0);
}

const BuildingPlace& BuildingDistributor::PlaceOf(const RestBuildingPoint& point) const {
    const BuildingPlace* place = _buildings.GetBuildingPlace(point.Building);
    if (!place) throw Error("{} has a rest point but no building place", point.Building);
    return *place;
}

REGISTER(BuildingDistributorConfig);

} // namespace greenhold::settlement
