#pragma once

#include <span>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/economy/estates/Estate.h"
#include "game/settlement/construction/ConstructionSiteView.h"

namespace greenhold {
class LevelEstates;
class ScenesSwitcher;
} // namespace greenhold

namespace greenhold::settlement {

class Buildings;

struct BuildingLevelData {
    Template* Prefab = nullptr;
    // Stands at the place while that level is built.
    TemplateOf<ConstructionSiteView> Site;

    bool operator==(const BuildingLevelData&) const = default;
    DESCRIBE(BuildingLevelData, (), Prefab, Site);
};

// What a place shows, in the location of that number, while its group is not built: one of the templates, at random.
struct LocationConstructionPrefabs {
    // The number of locations completed before it.
    int LocationId = 0;
    std::vector<Template*> Prefabs;

    DESCRIBE(LocationConstructionPrefabs, (), LocationId, Prefabs);
};

// Where the building of one estate group stands. Its view is a child of it.
class BuildingPlace : public Component {
public:
    void Inject(Buildings& buildings);

    // Levels below the first and past the last get the nearest entry.
    const BuildingLevelData& GetLevelData(int level) const;
    // `NONE` without a target.
    EstateGroup Group() const { return Target ? Target->Group() : EstateGroup::NONE; }

    void Validate() const;
    void CheckContent() const override;

    // The place whose building this one's replaces.
    Ref<BuildingPlace> Previous;
    // Any estate of the group; for a tower, its first level.
    Estate* Target = nullptr;
    // Its name in the saves: unique, and never to be changed.
    int BuildingId = 0;
    // Empty where the location has none to show.
    std::span<Template* const> UnbuiltPrefabs(int completedLocations) const;

private:
    std::vector<BuildingLevelData> _levels;
    std::vector<LocationConstructionPrefabs> _locationConstructionPrefabs;

    DESCRIBE(BuildingPlace, (Component), Previous, Target, BuildingId, _levels, _locationConstructionPrefabs);
};

// A component on a building place, or in its view, that follows the building.
// At a scene's start it hears of the view and then of the level; on a purchase, the other way round.
class BuildingBehaviour : public Component {
public:
    // Also when the new level keeps the view that stands.
    virtual void OnViewUpdated(int level, Object& view) = 0;
    // The view is about to be replaced.
    virtual void OnDeconstructPrevious() = 0;
    virtual void OnGroupLevelChanged(int /*level*/) {}

private:
    DESCRIBE(BuildingBehaviour, (Component));
};

// Knows the scene's building places, and keeps each one's view at its group's level. Owned by the settlement's context.
class Buildings : public Service, public IInitializable {
public:
    static constexpr int Order = 51000;

    Buildings(LevelEstates& levelEstates, ScenesSwitcher& scenes) : _levelEstates(levelEstates), _scenes(scenes) {}

    // Each place of the scene, as it is injected; those that are active as the scene starts count.
    void Add(BuildingPlace& place) { _injected.emplace_back(&place); }
    void Initialize() override;

    // Empty until it has initialised. The lookups below give null when there is nothing.
    const std::vector<Ref<BuildingPlace>>& BuildingPlaces() const { return _places; }
    // The workbench's for an estate without a place of its own.
    BuildingPlace* GetBuildingPlace(const Estate& estate) const;
    BuildingPlace* GetBuildingPlace(EstateGroup group) const;
    int GetBuildingLevel(const BuildingPlace& place) const;
    Object* GetView(const Estate* estate) const;
    Object* GetView(const BuildingPlace& place) const;

    bool NeedRebuildBuildingView(const BuildingPlace& place, int level) const;
    // A child of the place that is not yet its view.
    Object& InstantiateBuildingView(BuildingPlace& place, int level) const;

    Event<EstateGroup, Object&> BuildingViewChanged;

private:
    void Follow(Estate& estate);
    void SetBuildingView(Estate& estate);
    void DestroyView(const BuildingPlace& place);
    void OnGroupUpgraded(EstateGroup group, int level);
    void ShowUnbuilt(BuildingPlace& place);

    LevelEstates& _levelEstates;
    ScenesSwitcher& _scenes;
    std::vector<Ref<BuildingPlace>> _injected;
    std::vector<Ref<BuildingPlace>> _places;
    OrderedMap<const BuildingPlace*, Ref<Object>> _instances;
};

// Tells when the player has built enough in this visit to be pointed at the battles. Owned by the settlement's context.
class BuildingsBuiltTracker : public Service, public IInitializable {
public:
    explicit BuildingsBuiltTracker(LevelEstates& estates) : _estates(estates) {}

    void Initialize() override;
    bool IsEnabled() const { return _count >= BuildCountToActivate; }

private:
    static constexpr int BuildCountToActivate = 2;

    LevelEstates& _estates;
    int _count = 0;
};

} // namespace greenhold::settlement
