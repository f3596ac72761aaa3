#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold::settlement {

class SuppliesSources;

// A tree, a rock, a heap of iron or a water place: a few charges that may grow back.
// Its object's name is its save key.
class SupplySpot : public Component, public ISuppliesSource {
public:
    void Inject(SuppliesSources& sources);
    SupplyType Type() const override { return _supplyType; }
    int Count() const override { return _count; }
    int Capacity() const override { return _capacity; }
    Object* Transform() const override { return &Owner(); }
    Vec3 Position() const;
    // Not finite for a capacity of 0.
    float Progress() const { return static_cast<float>(_count) / static_cast<float>(_capacity); }

    void Take(int count) override { SetCountForced(_count - count); }
    void Reset() override;
    void SetCountForced(int count);
    void SetCapacity(int capacity, bool saveProportion);

    // Seconds from running empty to the refill; 0 for never.
    int RespawnTime = 0;
    // Lower is taken first, and 0 last.
    int Order = 0;
    // After the `Changed` of a refill.
    Event<ISuppliesSource&> Reseted;

private:
    SupplyType _supplyType = SupplyType::Undefined;
    int _count = 5;
    int _capacity = 5;

    DESCRIBE(SupplySpot, (Component), RespawnTime, Order, _supplyType, _count, _capacity);
};

// A heap that shows one object for each unit, and never refills. Its object's name is its save key.
class PileSupplySpot : public Component, public ISuppliesSource {
public:
    void Inject(SuppliesSources& sources);
    SupplyType Type() const override { return _supplyType; }
    int Count() const override;
    int Capacity() const override { return static_cast<int>(_items.size()); }
    Object* Transform() const override { return &Owner(); }

    // From the first item on, so list the top of the heap first.
    void Take(int count) override;
    void Reset() override {}
    // Raises nothing.
    void SetCountForced(int count);

private:
    std::vector<Ref<Object>> _items;
    SupplyType _supplyType = SupplyType::Undefined;

    DESCRIBE(PileSupplySpot, (Component), _items, _supplyType);
};

} // namespace greenhold::settlement
