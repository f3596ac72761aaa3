#pragma once

#include <memory>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/utility/React.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold {

// The player's one storage for each supply. Owned by the scene's context.
// The storages exist from the start, so that they can be subscribed to from any constructor.
class Storages : public Service, public IDisposable {
public:
    Storages();

    // Throws for `Undefined`.
    Storage& operator[](SupplyType type) const;
    bool IsStorageAvailable(SupplyType type) const;
    bool IsStorageInfinite(SupplyType type) const;

    // True once the saved counts are restored.
    bool IsLoaded() const { return _isLoaded; }
    void SetLoaded() { _isLoaded = true; }

    auto begin() const { return List.begin(); }
    auto end() const { return List.end(); }
    void Dispose() override;

    ReactList<Storage*> List;
    // After the storage's own events.
    Event<SupplyType> CapacityChanged;

private:
    void CreateStorage(SupplyType type, bool isInfinity);
    Storage* Find(SupplyType type) const;
    void AddCheats(const std::string& name, SupplyType type, int amount);

    std::vector<std::unique_ptr<Storage>> _storages;
    bool _isLoaded = false;
};

// Keeps each count under its supply's name. Owned by the scene's context.
class StoragesSaves : public Service, public ISaveBehaviour, public IPerformLocationComplete {
public:
    StoragesSaves(Storages& storages, ISaveLoad& saveLoad) : _storages(storages), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;
    void PerformLocationComplete() override;

private:
    Storages& _storages;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold
