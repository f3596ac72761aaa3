#include "game/settlement/construction/Buildings.h"

#include <utility>

#include "engine/base/Random.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/estates/LevelEstates.h"

namespace greenhold::settlement {

const BuildingLevelData& BuildingPlace::GetLevelData(int level) const {
    return _levels[Clamp(level - 1, 0, static_cast<int>(_levels.size()) - 1)];
}

std::span<Template* const> BuildingPlace::UnbuiltPrefabs(int completedLocations) const {
    for (const LocationConstructionPrefabs& entry : _locationConstructionPrefabs)
        if (entry.LocationId == completedLocations) return entry.Prefabs;
    return {};
}

void BuildingPlace::Validate() const {
    if (_levels.empty()) throw Error("it needs at least one level");
    for (const BuildingLevelData& level : _levels)
        if (!level.Prefab || !level.Site) throw Error("each level needs a prefab and a site");
}

void BuildingPlace::CheckContent() const {
    if (IsTower(Group()) && Target->GetLevel() != 1) throw Error("a tower's target is its first level");
    if (!Owner().Parent()) return;
    for (const BuildingPlace* other : Owner().Parent()->GetAllInChildren<BuildingPlace>())
        if (other != this && (other->BuildingId == BuildingId || other->Group() == Group()))
            throw Error("it shares its id or its group with '{}'", other->Owner().Name());
}

void BuildingPlace::Inject(Buildings& buildings) {
    buildings.Add(*this);
}

void Buildings::Initialize() {
    for (const Ref<BuildingPlace>& place : std::exchange(_injected, {}))
        if (place && place->Owner().IsActiveInHierarchy()) _places.push_back(place);
    _levelEstates.GroupUpgraded.Subscribe(this, &Buildings::OnGroupUpgraded);
    _levelEstates.EstateAdded.Subscribe(this, &Buildings::Follow);
    for (Estate* estate : _levelEstates.GetAll()) Follow(*estate);

    for (Estate* estate : _levelEstates.GetLeadObtainedEstates()) {
        SetBuildingView(*estate);
        OnGroupUpgraded(estate->Group(), estate->GetLevel());
    }
    for (const Ref<BuildingPlace>& place : _places)
        if (place->Target && !GetView(*place)) ShowUnbuilt(*place);

    const auto loose = std::ranges::find_if(_places, [](const auto& place) { return !place->Target; });
    if (loose != _places.end() && (*loose)->Owner().ChildCount() > 0)
        _instances[loose->Get()] = (*loose)->Owner().Child(0);
}

BuildingPlace* Buildings::GetBuildingPlace(const Estate& estate) const {
    BuildingPlace* own = GetBuildingPlace(estate.Group());
    return own ? own : GetBuildingPlace(EstateGroup::WORK_BENCH);
}

BuildingPlace* Buildings::GetBuildingPlace(EstateGroup group) const {
    for (const Ref<BuildingPlace>& place : _places)
        if (place && place->Target && place->Group() == group) return place.Get();
    return nullptr;
}

int Buildings::GetBuildingLevel(const BuildingPlace& place) const {
    return _levelEstates.GetGroupLevel(place.Group());
}

Object* Buildings::GetView(const Estate* estate) const {
    const BuildingPlace* place = estate ? GetBuildingPlace(*estate) : nullptr;
    return place ? GetView(*place) : nullptr;
}

Object* Buildings::GetView(const BuildingPlace& place) const {
    const Ref<Object>* view = _instances.Find(&place);
    return view ? view->Get() : nullptr;
}

bool Buildings::NeedRebuildBuildingView(const BuildingPlace& place, int level) const {
    return level <= 1 || !GetView(place) || place.GetLevelData(level) != place.GetLevelData(level - 1);
}

Object& Buildings::InstantiateBuildingView(BuildingPlace& place, int level) const {
    return Instantiate(*place.GetLevelData(level).Prefab, &place.Owner());
}

void Buildings::Follow(Estate& estate) {
    if (!_levelEstates.IsObtained(estate))
        _levelEstates.StatusChanged(estate).Subscribe(this, &Buildings::SetBuildingView);
}

void Buildings::SetBuildingView(Estate& estate) {
    BuildingPlace* place = GetBuildingPlace(estate.Group());
    if (!place) return;

    const int level = estate.GetLevel();
    const auto behaviours = [place] { return place->Owner().GetAllInChildren<BuildingBehaviour>(); };
    if (NeedRebuildBuildingView(*place, level)) {
        for (BuildingBehaviour* behaviour : behaviours()) behaviour->OnDeconstructPrevious();
        DestroyView(*place);
        if (place->Previous) DestroyView(*place->Previous);
        Object& view = InstantiateBuildingView(*place, level);
        _instances[place] = view;
    }

    Object& view = *GetView(*place);
    BuildingViewChanged.Raise(estate.Group(), view);
    for (BuildingBehaviour* behaviour : behaviours()) behaviour->OnViewUpdated(level, view);
}

void Buildings::ShowUnbuilt(BuildingPlace& place) {
    const auto isOpen = [&](const Estate* estate) {
        return estate->Group() == place.Group() && !_levelEstates.IsObtained(*estate);
    };
    if (std::ranges::none_of(_levelEstates.GetAll(), isOpen)) return;
    const std::span<Template* const> prefabs = place.UnbuiltPrefabs(_scenes.CompletedLevels());
    if (prefabs.empty()) return;
    Template* chosen = prefabs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(prefabs.size())))];
    if (!chosen) return;
    Object& view = Instantiate(*chosen, &place.Owner());
    // It stands square to the world, whichever way the place is turned.
    view.SetLocalRotation(glm::inverse(place.Owner().Rotation()));
    _instances[&place] = view;
}

void Buildings::DestroyView(const BuildingPlace& place) {
    Object* view = GetView(place);
    if (!view) return;
    // It lingers until the frame's end, and must not hear of its successor.
    view->SetActive(false);
    Destroy(*view);
    _instances.Remove(&place);
}

void Buildings::OnGroupUpgraded(EstateGroup group, int level) {
    if (const BuildingPlace* place = GetBuildingPlace(group))
        for (BuildingBehaviour* behaviour : place->Owner().GetAllInChildren<BuildingBehaviour>())
            behaviour->OnGroupLevelChanged(level);
}

void BuildingsBuiltTracker::Initialize() {
    _estates.GroupUpgraded.Subscribe(this, [this] { ++_count; });
}

REGISTER(BuildingPlace);

} // namespace greenhold::settlement
