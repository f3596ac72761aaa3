#pragma once

#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold {
class Storages;
}

namespace greenhold::settlement {

class ConstructionSite;

// Counts every unit that reaches a storage or the construction site in this location, for the tasks to read.
// Owned by the settlement context.
class SuppliesStatistic : public Service, public IInitializable {
public:
    SuppliesStatistic(Storages& storages, ConstructionSite& constructionSite);

    // After the storages are restored, so that what was saved is not counted again.
    void Initialize() override;
    int GatheredOf(SupplyType type) const;

    SuppliesAmountSDictionary Gathered;
    // After each count that grows.
    Event<> Changed;

private:
    void OnAdded(Storage& storage, AddToStorageArgs args);

    Storages& _storages;
};

// Owned by the settlement context.
class SuppliesStatisticSaves : public Service, public ISaveBehaviour {
public:
    SuppliesStatisticSaves(SuppliesStatistic& suppliesStatistic, ISaveLoad& saveLoad)
        : _suppliesStatistic(suppliesStatistic), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    void Write();

    SuppliesStatistic& _suppliesStatistic;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
