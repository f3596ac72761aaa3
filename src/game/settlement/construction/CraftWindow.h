#pragma once

#include "game/economy/estates/Estate.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class GreenButton;
class Image;
class LevelEstates;
class LocationCompleter;
class RecyclingList;
class Rect;
class ToggleSlider;
} // namespace greenhold

namespace greenhold::settlement {

class BuildingMover;
class ConstructionPricesManager;
class ConstructionSite;
class CraftWindowItem;
class DestructibleBuildings;

// Only the first opening of a run glides to the first available entry. Owned by the project context.
struct CraftWindowMemory : Service {
    bool CanAutoScroll = true;
};

struct CraftWindowContent : WindowContent {
    explicit CraftWindowContent(const Estate* moveForcedTo = nullptr) : MoveForcedTo(moveForcedTo) {}

    // The menu opens on this estate's entry.
    const Estate* MoveForcedTo;
};

// The build menu: each group's next estate, or its ruin, or its last level; and below them the way out of the location.
class CraftWindow : public Window {
public:
    using Records = std::vector<ConstructableEstateRecord*>;

    void Inject(ConstructionSite& constructionSite, BuildingMover& buildingsMover, LevelEstates& levelEstates,
                DestructibleBuildings& destructibleBuildings, ConstructionPricesManager& pricesManager,
                LocationCompleter& locationCompleter, CraftWindowMemory& memory);

    // The entries that the filter lets through, from the top.
    const Records& ShownRecords() const;
    // Null unless that estate's cell is on screen.
    CraftWindowItem* GetCraftWindowItemByEstate(const Estate& estate) const;
    // To the entry of the estate's group, or to the top if that is not shown.
    void SmoothJumpToIndex(const Estate& estate);
    // The way out of the location, below the entries.
    Rect& TravelButton() const;

    void Validate() const;

private:
    void OnCreate() override;
    Task<> LoadResources(Scope* operation) override;
    void BeforeAnimationPlay() override;
    void AfterAnimationPlay() override;

    void FillRecords();
    void PositionCarPart(Records& records) const;
    void Reload();
    void OnCellCreated(Object& cell);
    void FillCell(Object& cell, int index) const;
    Task<> ScrollAfterOpening();
    void JumpToForcedPosition(const Estate& estate);
    void OnBuildClicked(ConstructableEstateRecord& record);
    void OnCheat(ConstructableEstateRecord& record);
    void ShowTravelState();
    void PlayTravelAnimation();

    bool IsRuin(const EstateRecord& record) const;
    int FirstAvailableIndex() const;
    std::optional<int> IndexOf(const Estate& estate) const;
    const Estate* ForcedEstate() const;

    Ref<RecyclingList> _scroller;
    Ref<ToggleSlider> _availableFilter;
    Ref<Image> _carIcon;
    Ref<Rect> _levelGoalContainer;
    Ref<GreenButton> _travelButton;

    ConstructionSite* _constructionSite = nullptr;
    BuildingMover* _buildingsMover = nullptr;
    LevelEstates* _levelEstates = nullptr;
    DestructibleBuildings* _destructibleBuildings = nullptr;
    ConstructionPricesManager* _pricesManager = nullptr;
    LocationCompleter* _locationCompleter = nullptr;
    CraftWindowMemory* _memory = nullptr;
    Records _allRecords;
    Records _onlyAvailableRecords;
    // The vehicle has grown since the menu last showed whether it can travel.
    bool _isTravelNews = false;

    DESCRIBE(CraftWindow, (Window), _scroller, _availableFilter, _carIcon, _levelGoalContainer, _travelButton);
};

} // namespace greenhold::settlement
