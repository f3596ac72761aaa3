/*
 * Makes one storage for each listed supply and keeps their counts in the save. The first list
 * starts at capacity 0, unavailable until a capacity is set; the second is unlimited. Loading puts
 * in the saved amounts and then marks the storages as loaded. Completing a location empties the
 * materials listed there and saves at once, while the unlimited supplies stay.
 */
#include "game/economy/supplies/Storages.h"

#include "game/core/cheats/Cheats.h"

namespace greenhold {

using enum SupplyType;

Storages::Storages() {
    for (const SupplyType type : {Wood, Water, DirtyWater, PurificatedWater, Rocks, Iron, WoodPlanks, Bricks})
        CreateStorage(type, false);
    for (const SupplyType type : {Caps, Gems, Tickets, DevoCrystal, DevoCola}) CreateStorage(type, true);
    AddCheats("gems", Gems, 10000);
    AddCheats("caps", Caps, 10000000);
    AddCheats("water", Water, 1000);
    // For scripts that need a full store: up to its capacity.
    for (const auto& [name, type] : {std::pair{"wood", Wood}, std::pair{"rocks", Rocks}, std::pair{"iron", Iron}}) {
        Storage& storage = (*this)[type];
        AddCheat(this, std::string("fill-") + name, [&storage] {
            // Not below zero for a store already over its capacity: with a capacity of 50, holding
            // 30 puts 20 and holding 60 puts 0.
            storage.PutImmediately(storage.Type(), std::max(storage.Capacity() - storage.Count(), 0));
        });
    }
}

Storage& Storages::operator[](SupplyType type) const {
    if (Storage* storage = Find(type)) return *storage;
    throw Error("There is no storage for {}", type);
}

bool Storages::IsStorageAvailable(SupplyType type) const {
    return Find(type) && Find(type)->Capacity() > 0;
}

bool Storages::IsStorageInfinite(SupplyType type) const {
    return Find(type) && Find(type)->Capacity() == Storage::Unlimited;
}

void Storages::Dispose() {
    for (const auto& storage : _storages) storage->Dispose();
}

void Storages::CreateStorage(SupplyType type, bool isInfinity) {
    // Allocated on its own, so its address in List and in the cheats stays good as the vector
    // grows.
    Storage& storage = *_storages.emplace_back(std::make_unique<Storage>(type, 0, isInfinity ? Storage::Unlimited : 0));
    List.Add(&storage);
    storage.CapacityChanged.Subscribe(this, [this, type] { CapacityChanged.Raise(type); });
}

Storage* Storages::Find(SupplyType type) const {
    const auto found = std::ranges::find(_storages, type, &Storage::Type);
    return found == _storages.end() ? nullptr : found->get();
}

void Storages::AddCheats(const std::string& name, SupplyType type, int amount) {
    Storage& storage = (*this)[type];
    AddCheat(this, "add-" + name, [&storage, amount] { storage.PutImmediately(storage.Type(), amount); });
    AddCheat(this, "remove-" + name, [&storage] { storage.Remove(storage.Count()); });
}

LoadingResultType StoragesSaves::Load() {
    // A put adds to the count, so this gives the saved amount only while the storages still hold
    // the 0 they are made with. The key is the enum entry's name: a renamed entry would load 0.
    for (Storage* storage : _storages)
        storage->PutImmediately(storage->Type(),
                                _saveLoad.LoadWithin(EnumName(storage->Type()), 0, 0, IntMax, SaveGroup::Storages));
    _storages.SetLoaded();
    return LoadingResultType::OK;
}

void StoragesSaves::OnAppSave() {
    // Units in flight are saved as if they had landed, for a load knows no flights.
    for (const Storage* storage : _storages)
        _saveLoad.Save(EnumName(storage->Type()), storage->CountWithIncoming(), SaveGroup::Storages);
}

void StoragesSaves::PerformLocationComplete() {
    for (const SupplyType type : {Wood, Water, PurificatedWater, Rocks, Iron, WoodPlanks, Bricks})
        _storages[type].Remove(_storages[type].Count());
    OnAppSave();
}

} // namespace greenhold
