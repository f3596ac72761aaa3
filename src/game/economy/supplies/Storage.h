#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class IAttractorFactoryStrategy;
class Object;
class StorageView;
class SupplyView;

// Anything that workers take supplies from. Every source is a scope, so it can be kept as a `Ref`.
class ISuppliesSource {
public:
    virtual ~ISuppliesSource() = default;
    virtual SupplyType Type() const = 0;
    virtual int Count() const = 0;
    virtual int Capacity() const = 0;
    // Where workers walk to and taken items appear; null for a source that stands nowhere.
    virtual Object* Transform() const = 0;
    virtual void Take(int count) = 0;
    // Refills a rechargeable source.
    virtual void Reset() = 0;

    // After every change of count or capacity.
    Event<ISuppliesSource&> Changed;
};

// A giver of supplies, from which they fly to their counter.
class ISuppliesAddSource {
public:
    virtual ~ISuppliesAddSource() = default;
    // Whether `StartPosition` lies on a canvas rather than in the world.
    virtual bool IsSuppliesSourceUI() const = 0;
    virtual Vec3 StartPosition() const = 0;
    // Null for the default effect.
    virtual IAttractorFactoryStrategy* SpecificAnimationStrategy() const { return nullptr; }
};

struct AddToStorageArgs {
    int Amount = 0;
    // Null when the units came from no giver. Good only during the event.
    const ISuppliesAddSource* Source = nullptr;
};

// Whole units of one supply, and those still flying in. It refuses nothing: a spender checks `Count` first, and a
// filler compares `CountWithIncoming` with `Capacity`. Owned by `Storages`, the construction site, a survivor or a
// building.
class Storage final : public Scope, public ISuppliesSource {
public:
    static constexpr int Unlimited = IntMax;

    explicit Storage(SupplyType type = SupplyType::Undefined, int startCount = 0, int capacity = 0);
    ~Storage() override;

    SupplyType Type() const override { return _type; }
    int Count() const override { return _countFolded; }
    int CountFolded() const { return _countFolded; }
    int CountIncoming() const { return static_cast<int>(_incoming.size()); }
    int CountWithIncoming() const { return SaturateToInt(std::int64_t{_countFolded} + CountIncoming()); }
    // 0 means that the storage is not available.
    int Capacity() const override { return _capacity; }
    void SetCapacity(int capacity);

    StorageView* View() const { return _view.Get(); }
    void SetView(StorageView& view);
    Object* Transform() const override;

    // A put never fails, so it tells nothing back; the type is the caller's to get right.
    void PutImmediately(SupplyType, int count) { Add({count}); }
    void PutFromSource(const ISuppliesAddSource& source, int count) { Add({count, &source}); }
    // Counts the unit as incoming while its item flies to the view.
    Task<> Put(Ref<SupplyView> item);

    void Remove(int count);
    // One unit with an item that shows it, which the caller then owns; null if there is no such item.
    SupplyView* TryTake();
    // One unit, whatever the count.
    void Take(int count) override;
    void Reset() override;
    void Dispose();

    // Stands for the storage while it has no view.
    Ref<Object> DefaultTransform;
    Event<Storage&> CapacityChanged;
    // Before `Changed`.
    Event<Storage&, AddToStorageArgs> Added;

private:
    struct Incoming {
        Ref<SupplyView> Item;
        Ref<Scope> Flight;
    };

    void Add(AddToStorageArgs args);
    SupplyView* TryGetFromIncoming();

    SupplyType _type;
    int _countFolded;
    int _capacity;
    std::vector<Incoming> _incoming;
    Ref<StorageView> _view;
};

} // namespace greenhold
