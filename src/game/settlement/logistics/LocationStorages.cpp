/*
 * Connects storages with the building groups that hold them: a group's level sets the capacity,
 * its view is handed to the storage, and the room left becomes a delivery request. Upgrades and
 * new views arrive as events. Changes of a storage and a repeating timer both lead to
 * `UpdateStorageOrder`, which keeps at most one request for each supply. Formulas can read the
 * same levels and capacities by a supply's name.
 */
#include "game/settlement/logistics/LocationStorages.h"

#include "engine/async/Waits.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/StorageView.h"
#include "game/economy/supplies/Storages.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/logistics/LogisticsDispatcher.h"
#include "game/settlement/logistics/SuppliesSources.h"

namespace greenhold::settlement {
namespace {

constexpr float RefreshSeconds = 0.5f;

// The array is indexed by level, so level 0 holds nothing and a negative level is not allowed.
// Beyond the array each level adds 10: level 7 gives 100 + 10 * 2 = 120.
int CapacityAt(int level) {
    constexpr std::array capacitiesPerLevel{0, 20, 30, 50, 80, 100};
    constexpr int last = capacitiesPerLevel.size() - 1;
    return level <= last ? capacitiesPerLevel[level] : capacitiesPerLevel[last] + 10 * (level - last);
}

// In a formula, "Water" stands for the purifier, whose own supply is `waterMeans`.
SupplyType ParseSupply(const std::string& name, SupplyType waterMeans) {
    const auto type = ParseEnum<SupplyType>(name);
    if (!type) throw Error("'{}' is no SupplyType", name);
    return type == SupplyType::Water ? waterMeans : *type;
}

} // namespace

LocationStorages::LocationStorages(Storages& storages, LevelEstates& levelEstates, Buildings& buildings,
                                   LogisticsDispatcher& logisticsDispatcher, SuppliesSources& suppliesSources)
    : _levelEstates(levelEstates),
      _storages(storages),
      _buildings(buildings),
      _logisticsDispatcher(logisticsDispatcher),
      _suppliesSources(suppliesSources) {
    _table.Add(SupplyType::Wood, EstateGroup::WOOD_STORAGE);
    _table.Add(SupplyType::Rocks, EstateGroup::STONE_STORAGE);
    _table.Add(SupplyType::Iron, EstateGroup::IRON_STORAGE);
    // The purifier is listed under `DirtyWater` alone; `SetStorageLevel` takes care of its two
    // other storages.
    _table.Add(SupplyType::DirtyWater, EstateGroup::WATER_PURIFICATION);
    _table.Add(SupplyType::WoodPlanks, EstateGroup::SAWMILL);
    _table.Add(SupplyType::Bricks, EstateGroup::BRICKMILL);
}

void LocationStorages::Initialize() {
    for (const auto& [type, group] : _table.Pairs()) {
        Storage& storage = _storages[type];
        if (Object* view = _buildings.GetView(_levelEstates.GetGroupBase(group))) HookView(group, *view);
        if (BuildingPlace* place = _buildings.GetBuildingPlace(group)) storage.DefaultTransform = place->Owner();
        SetStorageLevel(type, _levelEstates.GetGroupLevel(group));
        // A new capacity raises `Changed` too.
        storage.Changed.Subscribe(this, [this, &storage] { UpdateStorageOrder(storage); });
        // The capacity was set before the subscription, so this call makes up for the change that
        // nobody heard.
        UpdateStorageOrder(storage);
        _suppliesSources.Add(storage, SourceOrder::Storage);
    }
    _levelEstates.GroupUpgraded.Subscribe(this, [this](EstateGroup group, int level) {
        // Groups that hold no supply are upgraded as well, and have no entry in the table.
        if (const auto type = _table.TryGet(group)) SetStorageLevel(*type, level);
    });
    _buildings.BuildingViewChanged.Subscribe(this, &LocationStorages::HookView);
    KeepOrdered();
}

Task<> LocationStorages::KeepOrdered() {
    while (true) {
        // This repeats the work of the `Changed` handler, so a request also catches up with
        // changes that raise no event.
        for (const auto& [type, group] : _table.Pairs()) UpdateStorageOrder(_storages[type]);
        co_await Delay(RefreshSeconds);
    }
}

FormulaFunctions LocationStorages::AddFunctions() {
    // "Water" has to become `DirtyWater` here, the one water supply that the table knows.
    const auto level = [this](const std::string& name) {
        const auto group = _table.TryGet(ParseSupply(name, SupplyType::DirtyWater));
        if (!group) throw Error("No building stores {}", name);
        return static_cast<float>(_levelEstates.GetGroupLevel(*group));
    };
    // Here "Water" means the purified store: at level 3 it yields 60, not the 30 of `DirtyWater`.
    const auto capacity = [this](const std::string& name) {
        return static_cast<float>(_storages[ParseSupply(name, SupplyType::PurificatedWater)].Capacity());
    };
    return {{"storage_level", level}, {"storage_capacity", capacity}};
}

void LocationStorages::SetStorageLevel(SupplyType type, int level) {
    const int unlimitedOnceBuilt = level > 0 ? Storage::Unlimited : 0;
    // One level drives three storages: level 3 gives unlimited `Water`, 30 `DirtyWater` and 60
    // `PurificatedWater`, and level 0 closes all three.
    if (type == SupplyType::DirtyWater) {
        _storages[SupplyType::Water].SetCapacity(unlimitedOnceBuilt);
        _storages[SupplyType::DirtyWater].SetCapacity(10 * level);
        _storages[SupplyType::PurificatedWater].SetCapacity(20 * level);
    } else {
        _storages[type].SetCapacity(SuppliesUtils::IsProcessedSupply(type) ? unlimitedOnceBuilt : CapacityAt(level));
    }
}

void LocationStorages::HookView(EstateGroup group, Object& view) {
    // Views of buildings without a storage arrive here too, and are passed over.
    const auto type = _table.TryGet(group);
    auto* storageView = type ? view.Get<StorageView>() : nullptr;
    if (storageView) _storages[*type].SetView(*storageView);
}

void LocationStorages::UpdateStorageOrder(Storage& storage) {
    // A capacity of 0 means that the building does not stand yet, so nothing is requested for it.
    if (storage.Type() == SupplyType::WoodPlanks || storage.Capacity() == 0) return;
    auto& request = _requests[storage.Type()];
    // Units on their way count as delivered: a capacity of 50 with 30 stored or incoming leaves 20
    // to request.
    const int missing = MissingCount(storage);
    if (missing <= 0) {
        // Emptying the entry lets the next shortage create a fresh request.
        if (request) _logisticsDispatcher.RemoveDeliveryRequest(std::exchange(request, nullptr));
    } else if (request) {
        // The dispatcher and the orders share this object, so changing it in place is enough for
        // them to see the new count.
        request->Count = missing;
    } else {
        request = std::make_shared<DeliveryRequest>(storage, missing, DeliveryRequestOrder::Normal);
        _logisticsDispatcher.AddDeliveryRequest(request);
    }
}

} // namespace greenhold::settlement
