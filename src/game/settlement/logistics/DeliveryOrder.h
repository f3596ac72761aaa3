#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold::settlement {

class IBuildingWithWorker;

// Lower values are served first.
enum class DeliveryRequestOrder { ConstructionSite = -100, Normal = 0 };

// What a storage still wants. Shared by its producer, which keeps `Count` current, the dispatcher and the orders.
class DeliveryRequest {
public:
    DeliveryRequest(Storage& destination, int count, DeliveryRequestOrder requestOrder)
        : Destination(destination), Count(count), RequestOrder(requestOrder), _type(destination.Type()) {}

    SupplyType Type() const { return _type; }
    bool IsForConstruction() const { return RequestOrder == DeliveryRequestOrder::ConstructionSite; }

    Ref<Storage> Destination;
    // May be 0 or less.
    int Count;
    DeliveryRequestOrder RequestOrder;

private:
    SupplyType _type;
};

// One trip of one harvester. Shared, because it may be withdrawn while a routine still holds it.
struct DeliveryOrder {
    SupplyType Type() const { return Request->Type(); }

    // Null when there was nothing to take from: the harvester then drops the order.
    Ref<ISuppliesSource> Source;
    std::shared_ptr<DeliveryRequest> Request;
    int Count = 0;
    bool IsLoadingFinished = false;
    bool IsUnloadFinished = false;
};

// Anyone who can carry supplies. Every harvester is a scope, so it can be kept as a `Ref`.
class IHarvester {
public:
    virtual ~IHarvester() = default;

    virtual const std::shared_ptr<DeliveryOrder>& Order() const = 0;
    // Null takes the order away.
    virtual void SetDeliveryOrder(std::shared_ptr<DeliveryOrder> order) = 0;

    virtual int BackpackCapacity() const = 0;
    // With the units still flying in.
    virtual int LoadedCount() const = 0;
    int FreePlace() const { return BackpackCapacity() - LoadedCount(); }
    // The kind of the load, while there is one.
    virtual SupplyType LoadedType() const = 0;
    virtual Vec3 Position() const = 0;

    virtual bool CanGathering(SupplyType type) const = 0;
    // Seconds for one unit; `multiplicator` receives the speed in force.
    virtual float GetGatheringTime(const ISuppliesSource& source, float& multiplicator) const = 0;
    virtual bool CanDelivering() const = 0;
    virtual bool CanWorkingOnConstructionSite() const = 0;

    // Those who are not common workers are asked first.
    virtual bool IsCommonWorker() const = 0;
    // The building that the harvester is assigned to, if any.
    virtual IBuildingWithWorker* BuildingWork() const = 0;
};

// The room left in a storage once everything in flight has landed.
inline int MissingCount(const Storage& storage) {
    return SaturateToInt(std::int64_t{storage.Capacity()} - storage.CountWithIncoming());
}

} // namespace greenhold::settlement
