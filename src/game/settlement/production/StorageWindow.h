/*
 * Shows one storage building's supply, its amount and the estates behind gathering it, taking the
 * fixed content from a table by supply type and the rest from injected services.
 */
#pragma once

#include "game/economy/estates/Estate.h"
#include "game/settlement/construction/BuildingWindow.h"

namespace greenhold {
class Container;
class ISuppliesSource;
class Image;
class Storages;
class SuppliesSettings;
class Text;
} // namespace greenhold

namespace greenhold::settlement {

class AddWorkerComponent;
class StorageBuilding;

// What a storage holds, and what its supply is gathered and carried with.
class StorageWindow : public BuildingWindow {
public:
    void Inject(Container& container, const SuppliesSettings& suppliesSettings, LevelEstates& levelEstates,
                Storages& storages);

    // From the first loading on.
    StorageBuilding& Building() const { return *_storageBuilding; }

private:
    // One supply's entry in _data. Tool has to be set, because FillInfo reads its group, title and
    // icon.
    struct Info {
        Sprite* SmallIcon = nullptr;
        Estate* Tool = nullptr;

        DESCRIBE(Info, (), SmallIcon, Tool);
    };

    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;
    // Reads the building's type, so LoadResources sets _storageBuilding before calling it.
    void FillInfo();
    void ShowCount(const ISuppliesSource& storage);

    Ref<AddWorkerComponent> _addWorkerComponent;
    Ref<Image> _smallIcon;
    Ref<Text> _windowLabel;
    Ref<Text> _backpackLevel;
    Ref<Text> _toolLevel;
    Ref<Image> _toolIcon;
    Ref<Text> _toolName;
    Ref<Image> _storageType;
    Ref<Text> _storageName;
    Ref<Text> _storageCount;
    OrderedMap<SupplyType, Info> _data;

    // Found anew at each loading from the window's target, so it is not described content.
    Ref<StorageBuilding> _storageBuilding;
    const SuppliesSettings* _suppliesSettings = nullptr;
    LevelEstates* _estates = nullptr;
    Storages* _storages = nullptr;
    // Holds the subscription to the storage's count, so that it can be cancelled by itself.
    Scope _following{this};

    DESCRIBE(StorageWindow, (BuildingWindow), _addWorkerComponent, _smallIcon, _windowLabel, _backpackLevel, _toolLevel,
             _toolIcon, _toolName, _storageType, _storageName, _storageCount, _data);
};

} // namespace greenhold::settlement
