/*
 * Keeps construction progress, moved positions and ruins in one save group, each through a saver
 * of its own. Loading puts the saved state back into the scene and subscribes to the changes that
 * must be written later. The site's state is written as it changes, while its work time and
 * deliveries, which change far more often, wait for the app's save. The places must be known
 * before positions are loaded, because their list is empty until then.
 */
#include "game/settlement/construction/ConstructionSaves.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/DestructibleBuildings.h"

namespace greenhold::settlement {
namespace {

constexpr SaveGroup Group = SaveGroup::Construction;
constexpr std::string_view StateKey = "state";
constexpr std::string_view StartTimeKey = "startTime";
constexpr std::string_view TargetKey = "target";
constexpr std::string_view SuppliesKey = "supplies";
constexpr std::string_view TimeKey = "time";
constexpr std::string_view ProgressKey = "progress";
constexpr std::string_view RuinsKey = "destroyedBuildings";

std::string PositionKey(const BuildingPlace& place) {
    // The id rather than any name ties a position to its place: id 7 is kept under buildingPos_7.
    return fmt::format("buildingPos_{}", place.BuildingId);
}

} // namespace

LoadingResultType ConstructionSiteSaves::Load() {
    // Subscribed before the site is restarted below, so the restart itself writes the state, start
    // time and target again.
    _site.StateChanged.Subscribe(this, &ConstructionSiteSaves::OnStateChanged);
    const ConstructionState state = _saveLoad.Load(StateKey, ConstructionState::Idle, Group);
    if (state == ConstructionState::Idle) return LoadingResultType::OK;

    const std::string target = _saveLoad.Load(TargetKey, std::string(), Group);
    // Null both for a name the catalogue lacks and for a record that cannot be constructed.
    auto* record = dynamic_cast<ConstructableEstateRecord*>(_levelEstates.GetRecord(target));
    if (!record) {
        Log::Warning("The saved construction of '{}' cannot be resumed: the catalogue has no such estate", target);
        // Its supplies and its work must not pass to the next construction.
        OnStateChanged(ConstructionState::Idle);
        return LoadingResultType::OK;
    }

    // Once work has begun the delivered supplies are no longer saved. The full catalogue amounts
    // stand in for them, which fills the storages at any price share up to 1 and sends the site
    // straight back to work.
    const SuppliesAmountSDictionary delivered = state == ConstructionState::Construction
                                                    ? record->Supplies
                                                    : _saveLoad.Load(SuppliesKey, SuppliesAmountSDictionary(), Group);
    _site.StartConstruction(*record, delivered, _saveLoad.Load(TimeKey, 0.f, Group),
                            _saveLoad.Load(StartTimeKey, 0, Group));
    return LoadingResultType::OK;
}

void ConstructionSiteSaves::OnAppSave() {
    if (_site.State() == ConstructionState::Construction) {
        _saveLoad.Save(TimeKey, _site.CraftingTime(), Group);
    } else if (_site.State() == ConstructionState::Delivering) {
        SuppliesAmountSDictionary delivered;
        // Items still flying in will not exist after a restart, so they count as delivered: 3 in
        // store and 2 on the way are saved as 5.
        for (const auto& [type, storage] : _site.Storages()) delivered[type] = storage->CountWithIncoming();
        _saveLoad.Save(SuppliesKey, delivered, Group);
    }
}

void ConstructionSiteSaves::OnStateChanged(ConstructionState state) {
    // This state passes to idle within the same call, so the save goes from construction directly
    // to idle.
    if (state == ConstructionState::Confirmation) return;

    _saveLoad.Save(StateKey, state, Group);
    _saveLoad.Save(StartTimeKey, _site.StartTimeInSeconds(), Group);
    if (state == ConstructionState::Idle) {
        // The next construction would otherwise resume with these amounts. The target's name may
        // stay, since it is not read while the saved state is idle.
        for (const std::string_view key : {SuppliesKey, ProgressKey, TimeKey}) _saveLoad.DeleteKey(key, Group);
        return;
    }
    _saveLoad.Save(TargetKey, std::string(_site.Target()->Estate->Name()), Group);
    if (state == ConstructionState::Construction) _saveLoad.DeleteKey(SuppliesKey, Group);
}

LoadingResultType MovedBuildingsSaves::Load() {
    _mover.Moved.Subscribe(
        this, [this](BuildingPlace& place, Vec3 position) { _saveLoad.Save(PositionKey(place), position, Group); });
    for (const Ref<BuildingPlace>& place : _buildings.BuildingPlaces())
        if (const auto position = _saveLoad.TryLoad<Vec3>(PositionKey(*place), Group))
            place->Owner().SetPosition(*position);
    return LoadingResultType::OK;
}

LoadingResultType DestructibleBuildingsSaves::Load() {
    const std::vector<int> ruins = _saveLoad.Load(RuinsKey, std::vector<int>(), Group);
    // The ruins are set before the subscription below, so restoring them does not write
    // half-restored lists over the saved one.
    for (const Ref<DestructibleBuilding>& building : _buildings.Buildings())
        if (std::ranges::find(ruins, building->Origin().BuildingId) != ruins.end()) building->SetDeadImmediatelly();
    _buildings.BuildingAliveStateChanged.Subscribe(this, &DestructibleBuildingsSaves::SaveRuins);
    return LoadingResultType::OK;
}

void DestructibleBuildingsSaves::SaveRuins() {
    // Built afresh from the buildings in the scene, so a saved id that no building has drops out
    // at the next write.
    std::vector<int> ruins;
    for (const Ref<DestructibleBuilding>& building : _buildings.Buildings())
        if (building->IsDead()) ruins.push_back(building->Origin().BuildingId);
    _saveLoad.Save(RuinsKey, ruins, Group);
}

} // namespace greenhold::settlement
