#pragma once

#include "game/presentation/camera/TapInteractions.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class Button;
class ICutscenesLauncher;
class LevelEstates;
} // namespace greenhold

namespace greenhold::settlement {

class BuildingMover;
class BuildingPlace;
class ConstructionSite;

struct BuildingWindowContent : WindowContent {
    Ref<BuildingPlace> Building;
};

// The base of the windows that a tap on a building opens: it offers the next level, and to move the building.
// A subclass's own `Inject` hides this one, and calls it.
class BuildingWindow : public Window {
public:
    void Inject(BuildingMover& buildingMover, WindowsManager& windowsManager, LevelEstates& levelEstates,
                ConstructionSite& constructionSite);

    bool CanUpgrade() const;
    bool CanMove() const;

    void Validate() const;

protected:
    // From the start of `LoadResources`.
    BuildingPlace& Target() const { return *_target; }

    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;

private:
    void UpdateMoveButton();
    void OnUpgradeButtonClick();
    void MoveBuilding();

    Ref<Button> _upgradeButton;
    // Optional.
    Ref<Button> _moveButton;
    Ref<BuildingPlace> _target;
    BuildingMover* _buildingMover = nullptr;
    WindowsManager* _windowsManager = nullptr;
    LevelEstates* _levelEstates = nullptr;
    ConstructionSite* _constructionSite = nullptr;
    Scope _loaded{this};

    DESCRIBE(BuildingWindow, (Window), _upgradeButton, _moveButton);
};

// Opens its object's window for the building place at or above that object, but not while a cutscene plays.
class BuildingContentProvider : public SpecificWindowContentProvider {
public:
    void Inject(ICutscenesLauncher* cutscenes) { _cutscenes = cutscenes; }

    std::shared_ptr<WindowContent> GetContent() override;
    bool CanOpen() const override;

private:
    ICutscenesLauncher* _cutscenes = nullptr;

    DESCRIBE(BuildingContentProvider, (SpecificWindowContentProvider));
};

} // namespace greenhold::settlement
