#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace greenhold {

class BoxCollider;
class Storage;
class SuppliesFactory;
class SuppliesTransitor;
class SupplyView;

// Shows a storage's units in the world.
class StorageView : public Component {
public:
    // Brings a flying item to its place; `flight` cancels that.
    virtual Task<> Put(Ref<SupplyView> item, Scope* flight) = 0;
    // Gives up the item laid last; null if there is none.
    virtual SupplyView* TryGetLast() = 0;

    Storage* GetStorage() const { return _storage.Get(); }
    virtual void SetStorage(Storage& storage);

private:
    Ref<Storage> _storage;

    DESCRIBE(StorageView, (Component));
};

// A view that keeps the very items that flew into it.
class LaidItemsView : public StorageView {
public:
    void Inject(SuppliesTransitor& transitor) { _transitor = &transitor; }

    Task<> Put(Ref<SupplyView> item, Scope* flight) override;
    SupplyView* TryGetLast() override;

protected:
    // Where flights end. Asked once, at the first of them.
    virtual Vec3 HeadPosition() const = 0;
    // The item is not yet among `Supplies`.
    virtual void Lay(SupplyView& item) = 0;

    const std::vector<Ref<SupplyView>>& Supplies() const { return _supplies; }

private:
    SuppliesTransitor* _transitor = nullptr;
    Ref<Object> _headContainer;
    std::vector<Ref<SupplyView>> _supplies;

    DESCRIBE(LaidItemsView, (StorageView));
};

// One item on top of the other, as on a worker's back.
class StackStorageView : public LaidItemsView {
private:
    Vec3 HeadPosition() const override;
    void Lay(SupplyView& item) override;
    float CurrentHeight() const;

    Vec3 _basePosition{0};

    DESCRIBE(StackStorageView, (LaidItemsView), _basePosition);
};

// Rows, then layers, inside a box.
class PlatformStorageView : public LaidItemsView {
private:
    Vec3 HeadPosition() const override { return CellPosition(static_cast<int>(Supplies().size())); }
    void Lay(SupplyView& item) override;
    Vec3 CellPosition(int index) const;

    Ref<BoxCollider> _boxCollider;
    Vec3 _referenceItemSize{0};

    DESCRIBE(PlatformStorageView, (LaidItemsView), _boxCollider);
};

// Shows as many of its own models as the storage is full.
class PreparedStorageView : public StorageView {
public:
    void Inject(SuppliesTransitor& transitor, SuppliesFactory& suppliesFactory);

    Task<> Put(Ref<SupplyView> item, Scope* flight) override;
    SupplyView* TryGetLast() override;
    void SetStorage(Storage& storage) override;

private:
    void OnStart() override { Refresh(); }
    void Refresh();

    std::vector<Ref<Object>> _items;
    SuppliesTransitor* _transitor = nullptr;
    SuppliesFactory* _suppliesFactory = nullptr;

    DESCRIBE(PreparedStorageView, (StorageView), _items);
};

// Switches on the first ⌈share × count⌉ objects and the others off. A share that is not finite shows none.
void ShowShare(const std::vector<Ref<Object>>& objects, float share);

} // namespace greenhold
