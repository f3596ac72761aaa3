/*
 * Fills a storage building's window with its supply, tool and backpack levels, and keeps the shown
 * count up to date while the window is loaded. Loading finds the building behind the window's
 * target, fills the labels from it, hands it to the worker component and then follows its storage.
 * Unloading ends that following and disposes of the worker component.
 */
#include "game/settlement/production/StorageWindow.h"

#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/logistics/StorageBuilding.h"
#include "game/settlement/production/AddWorkerComponent.h"

namespace greenhold::settlement {
namespace {

// Added to the backpack estate's level for display: at group level 0 the window shows 2, at level
// 3 it shows 5.
constexpr int PlainBackpack = 2;

}

REGISTER(StorageBuilding);
REGISTER(StorageWindow);

void StorageWindow::Inject(Container& container, const SuppliesSettings& suppliesSettings, LevelEstates& levelEstates,
                           Storages& storages) {
    // The base class takes its own dependencies from the container, so this signature lists only
    // what the storage window adds.
    container.Call(static_cast<BuildingWindow&>(*this), &BuildingWindow::Inject);
    _suppliesSettings = &suppliesSettings;
    _estates = &levelEstates;
    _storages = &storages;
}

Task<> StorageWindow::LoadResources(Scope* operation) {
    co_await BuildingWindow::LoadResources(operation);
    _storageBuilding = Target().Owner().Require<StorageBuilding>();
    FillInfo();
    _addWorkerComponent->Set(*_storageBuilding);
    // Drops the subscription of an earlier loading, so that one change does not reach ShowCount
    // twice or come from another building's supply.
    _following.CancelWork();
    (*_storages)[_storageBuilding->Type()].Changed.Subscribe(
        &_following, [this](const ISuppliesSource& storage) { ShowCount(storage); });
}

void StorageWindow::UnloadResources() {
    BuildingWindow::UnloadResources();
    _following.CancelWork();
    _addWorkerComponent->Dispose();
}

void StorageWindow::FillInfo() {
    const SupplyType type = _storageBuilding->Type();
    const Info& info = _data.At(type);
    _smallIcon->SetSprite(info.SmallIcon);
    _windowLabel->SetText(Localize(Target().Target->Title()));
    _backpackLevel->SetText("{}", PlainBackpack + _estates->GetGroupLevel(EstateGroup::BACKPACK));
    _toolLevel->SetText("{}", _estates->GetGroupLevel(info.Tool->Group()));
    _toolName->SetText(Localize(info.Tool->Title()));
    _toolIcon->SetSprite(info.Tool->Icon());
    _storageName->SetText(Localize("Supply_" + _suppliesSettings->GetPrefab(type)->Name()));
    _storageType->SetSprite(_suppliesSettings->GetIcon(type));
    ShowCount((*_storages)[type]);
}

void StorageWindow::ShowCount(const ISuppliesSource& storage) {
    _storageCount->SetText("{}", storage.Count());
}

} // namespace greenhold::settlement
