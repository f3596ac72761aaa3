/*
 * Checks at load time that a delivery asset and a scene's delivery points are complete, and throws
 * at the first gap found.
 */
#include "game/settlement/deliveries/SuppliesDeliverySettings.h"

namespace greenhold::settlement {

REGISTER(SuppliesDeliverySettings);
REGISTER(DelivererPoints);
REGISTER(ZiveRaziBusPath);

void SuppliesDeliverySettings::Validate() const {
    // Each kind needs a timeline occasion, but `Water` passes without a carrier.
    for (const DeliveryType type : EnumValues<DeliveryType>)
        if (!Occasions.Contains(type) || (type != DeliveryType::Water && !Carriers.Contains(type)))
            throw Error("{} needs its carrier and its picture on the timeline", type);
    if (!WaterChest || !SuppliesChest || !ProcessedChest || !DustVfxDrop || !SingleWaterBoxCondition)
        throw Error("it needs the three boxes, the dust and the single box's trigger");
}

void DelivererPoints::CheckContent() const {
    if (GroundPoint.empty() || DropPoints.empty() || WaterPoints.empty() || WaterSpawnPoints.empty())
        throw Error("every list of delivery points needs a point");
    if (!BusPath) throw Error("it needs the bus's path");
    // Each ground point needs another one more than 10 away to serve as its exit. A point measures
    // 0 to itself, so a list with a single point is refused.
    for (const auto& spawn : GroundPoint) {
        const auto isExit = [&](const auto& other) {
            return Distance(spawn->Position(), other->Position()) > ShortestCrossing;
        };
        if (std::ranges::none_of(GroundPoint, isExit)) throw Error("'{}' has no exit far enough away", spawn->Name());
    }
}

} // namespace greenhold::settlement
