#pragma once

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "game/core/formulas/Calculator.h"
#include "game/core/utility/BiDictionary.h"
#include "game/economy/estates/EstateGroup.h"
#include "game/settlement/logistics/DeliveryOrder.h"

namespace greenhold {
class LevelEstates;
class Storages;
} // namespace greenhold

namespace greenhold::settlement {

class Buildings;
class LogisticsDispatcher;
class SuppliesSources;

// Ties each storage to the building that holds it, and keeps a request open for as long as it has room.
// Owned by the settlement context.
class LocationStorages : public Service, public IInitializable, public IFunctionsProvider {
public:
    LocationStorages(Storages& storages, LevelEstates& levelEstates, Buildings& buildings,
                     LogisticsDispatcher& logisticsDispatcher, SuppliesSources& suppliesSources);

    void Initialize() override;
    FormulaFunctions AddFunctions() override;

private:
    void SetStorageLevel(SupplyType type, int level);
    void HookView(EstateGroup group, Object& view);
    void UpdateStorageOrder(Storage& storage);
    // Every storage's order again, now and then.
    Task<> KeepOrdered();

    LevelEstates& _levelEstates;
    Storages& _storages;
    BiDictionary<SupplyType, EstateGroup> _table;
    Buildings& _buildings;
    LogisticsDispatcher& _logisticsDispatcher;
    SuppliesSources& _suppliesSources;
    OrderedMap<SupplyType, std::shared_ptr<DeliveryRequest>> _requests;
};

} // namespace greenhold::settlement
