#include "game/settlement/construction/BuildingWindow.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/story/ICutscenesLauncher.h"

namespace greenhold::settlement {
void BuildingWindow::Inject(BuildingMover& buildingMover, WindowsManager& windowsManager, LevelEstates& levelEstates,
                            ConstructionSite& constructionSite) {
    _buildingMover = &buildingMover;
    _windowsManager = &windowsManager;
    _levelEstates = &levelEstates;
    _constructionSite = &constructionSite;
    _upgradeButton->Clicked.Subscribe(this, &BuildingWindow::OnUpgradeButtonClick);
    if (_moveButton) _moveButton->Clicked.Subscribe(this, &BuildingWindow::MoveBuilding);
}

bool BuildingWindow::CanUpgrade() const {
    return !_levelEstates->IsObtained(*_levelEstates->GetLeadRecord(_target->Group()).Estate);
}

bool BuildingWindow::CanMove() const {
    return _constructionSite->IsIdle() || _constructionSite->Target()->Estate->Group() != _target->Group();
}

void BuildingWindow::Validate() const {
    if (!_upgradeButton) throw Error("it needs an upgradeButton");
}

Task<> BuildingWindow::LoadResources(Scope* operation) {
    const auto* content = Content<BuildingWindowContent>();
    if (!content || !content->Building) throw Error("'{}' was opened without a building", Owner().Name());
    _target = content->Building;

    _upgradeButton->Owner().SetActive(CanUpgrade());
    UpdateMoveButton();
    _loaded.CancelWork();
    _constructionSite->StateChanged.Subscribe(&_loaded, [this] { UpdateMoveButton(); });
    co_await Window::LoadResources(operation);
}

void BuildingWindow::UnloadResources() {
    _loaded.CancelWork();
    Window::UnloadResources();
}

void BuildingWindow::UpdateMoveButton() {
    if (_moveButton) _moveButton->Interactable = CanMove();
}

void BuildingWindow::OnUpgradeButtonClick() {
    if (!CanUpgrade() || !_constructionSite->IsIdle()) return;
    Estate* next = _levelEstates->GetLeadRecord(_target->Group()).Estate;
    _windowsManager->Open(WindowKey::CraftWindow, std::make_shared<CraftWindowContent>(next));
}

void BuildingWindow::MoveBuilding() {
    _buildingMover->StartMoving(*_target);
    TryClose();
}

std::shared_ptr<WindowContent> BuildingContentProvider::GetContent() {
    auto content = std::make_shared<BuildingWindowContent>();
    content->Building = Owner().GetInParents<BuildingPlace>();
    return content;
}

bool BuildingContentProvider::CanOpen() const {
    return !_cutscenes || !_cutscenes->IsPlaying();
}

REGISTER(BuildingContentProvider);

} // namespace greenhold::settlement
