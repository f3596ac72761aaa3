/*
 * Shows a storage's units as items or as models. Laid views keep the items that flew in, stacked
 * or in the cells of a box, and give back the last one. The prepared view uses up arriving items,
 * switches on a share of its own models as the storage changes, and makes a new item when one is
 * taken.
 */
#include "game/economy/supplies/StorageView.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/economy/supplies/Storage.h"
#include "game/economy/supplies/SuppliesTransitor.h"
#include "game/economy/supplies/SupplyView.h"

namespace greenhold {

REGISTER(StackStorageView);
REGISTER(PlatformStorageView);
REGISTER(PreparedStorageView);

void StorageView::SetStorage(Storage& storage) {
    _storage = storage;
}

Task<> LaidItemsView::Put(Ref<SupplyView> item, Scope* flight) {
    if (!_headContainer) {
        _headContainer = Object::Create("HeadContainer", &Owner());
        _headContainer->SetPosition(HeadPosition());
    }
    co_await _transitor->Transit(item, _headContainer, flight);
    // Laid before it joins the list: the stack's height and the cell index are worked out from the
    // items already there.
    Lay(*item);
    _supplies.push_back(item);
}

SupplyView* LaidItemsView::TryGetLast() {
    if (_supplies.empty()) return nullptr;
    SupplyView* last = _supplies.back().Get();
    _supplies.pop_back();
    return last;
}

Vec3 StackStorageView::HeadPosition() const {
    return Owner().Position() + _basePosition + Axis::Up * CurrentHeight();
}

void StackStorageView::Lay(SupplyView& item) {
    item.Owner().SetParent(&Owner(), Keep::LocalPose);
    item.Owner().SetLocalPosition(Axis::Up * CurrentHeight());
    item.Owner().SetLocalRotation(NoRotation);
}

float StackStorageView::CurrentHeight() const {
    float height = 0;
    for (const auto& item : Supplies()) height += item ? item->Size.y : 0;
    return height;
}

void PlatformStorageView::Lay(SupplyView& item) {
    // The first item sets the cell size for those laid after it, until the platform is empty
    // again.
    if (Supplies().empty()) _referenceItemSize = item.Size;
    item.Owner().SetParent(&Owner());
    item.Owner().SetPosition(CellPosition(static_cast<int>(Supplies().size())));
    item.Owner().SetLocalRotation(NoRotation);
}

// Fills a row along x, then rows along z, then layers upwards, with no limit on layers. With 4
// columns and 12 cells a layer, index 17 is cell 5 of layer 1: column 1, row 1, all counted from
// 0.
Vec3 PlatformStorageView::CellPosition(int index) const {
    const Vec3 box = _boxCollider->Size();
    const Vec3 cell = _referenceItemSize;
    // The size is still zero before the first item is laid, hence the checks.
    const int columns = cell.x > 0 ? FloorToInt(box.x / cell.x) : 0;
    const int perLayer = cell.z > 0 ? columns * FloorToInt(box.z / cell.z) : 0;
    // A box too small for one cell piles everything up on the first.
    const Vec3 place = perLayer > 0 ? Vec3(index % perLayer % columns, index / perLayer, index % perLayer / columns)
                                    : Vec3(0, index, 0);
    // From the box's low corner, half a cell inwards reaches the first cell's centre.
    return _boxCollider->Owner().Position() + _boxCollider->Centre() - box / 2.f + cell / 2.f + place * cell;
}

void PreparedStorageView::Inject(SuppliesTransitor& transitor, SuppliesFactory& suppliesFactory) {
    _transitor = &transitor;
    _suppliesFactory = &suppliesFactory;
}

Task<> PreparedStorageView::Put(Ref<SupplyView> item, Scope* flight) {
    co_await _transitor->Transit(item, Owner(), flight);
    item->Utilize();
}

SupplyView* PreparedStorageView::TryGetLast() {
    const auto lead = std::find_if(_items.rbegin(), _items.rend(), [](const auto& model) { return model->IsActive(); });
    SupplyView& item = _suppliesFactory->Create(GetStorage()->Type());
    item.Owner().SetPosition(lead == _items.rend() ? Owner().Position() : (*lead)->Position());
    item.Owner().SetRotation(NoRotation);
    return &item;
}

void PreparedStorageView::SetStorage(Storage& storage) {
    // Must come before the base call, after which the former storage can no longer be reached.
    if (Storage* former = GetStorage()) former->Changed.Unsubscribe(this);
    StorageView::SetStorage(storage);
    storage.Changed.Subscribe(this, &PreparedStorageView::Refresh);
    Refresh();
}

void PreparedStorageView::Refresh() {
    const Storage* storage = GetStorage();
    // A capacity of 0 makes this division not finite, which ShowShare takes as none.
    ShowShare(_items, storage ? static_cast<float>(storage->Count()) / static_cast<float>(storage->Capacity()) : 0);
}

void ShowShare(const std::vector<Ref<Object>>& objects, float share) {
    // Rounded up, so that a nearly empty store still shows one: a share of 0.3 of 5 objects is
    // 1.5, so 2 are on. Above 1, all are.
    const int shown = std::isfinite(share) ? CeilToInt(share * static_cast<float>(objects.size())) : 0;
    for (int i = 0; i < std::ssize(objects); ++i) objects[i]->SetActive(i < shown);
}

} // namespace greenhold
