/*
 * Binds the logistics services into the container and turns the needs of the construction site
 * into delivery requests. When the site starts, the requester opens one request for each of its
 * storages and hands it to the dispatcher; a change in a storage then rewrites the count in that
 * same request. A request is withdrawn once its count is down to zero or the site finishes. The
 * installers only declare bindings, some of them with an explicit order number.
 */
#include "engine/di/Context.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/logistics/ExtraSupplies.h"
#include "game/settlement/logistics/LocationStorages.h"
#include "game/settlement/logistics/LogisticsDispatcher.h"
#include "game/settlement/logistics/SuppliesSources.h"
#include "game/settlement/logistics/SuppliesStatistic.h"

namespace greenhold::settlement {
namespace {

// Asks for each supply of the site's price until enough of it is on its way. Owned by the settlement context.
class ConstructionSiteDeliveryRequester : public Service {
public:
    ConstructionSiteDeliveryRequester(ConstructionSite& constructionSite, LogisticsDispatcher& logisticsDispatcher)
        : _constructionSite(constructionSite), _logisticsDispatcher(logisticsDispatcher) {
        constructionSite.Started.Subscribe(this, &ConstructionSiteDeliveryRequester::OnConstructionSiteStarted);
        constructionSite.Finished.Subscribe(this, &ConstructionSiteDeliveryRequester::OnConstructionSiteFinished);
    }

private:
    void OnConstructionSiteStarted() {
        for (const auto& [type, storage] : _constructionSite.Storages()) {
            // The map and the dispatcher share one request object, so a later change of Count
            // reaches the dispatcher without adding the request again.
            _deliveryRequests[type] = std::make_shared<DeliveryRequest>(*storage, MissingCount(*storage),
                                                                        DeliveryRequestOrder::ConstructionSite);
            _logisticsDispatcher.AddDeliveryRequest(_deliveryRequests[type]);
            storage->Changed.Subscribe(this, &ConstructionSiteDeliveryRequester::OnStorageChanged);
        }
    }

    void OnStorageChanged(ISuppliesSource& storage) {
        // An earlier listener of this very change may have finished the site.
        if (!_deliveryRequests.Contains(storage.Type())) return;
        // A copy of the pointer, so the request outlives its removal from the map below.
        const auto request = _deliveryRequests.At(storage.Type());
        request->Count = MissingCount(*request->Destination);
        if (request->Count > 0) return;
        Withdraw(request);
        _deliveryRequests.Remove(storage.Type());
    }

    void OnConstructionSiteFinished() {
        // Withdraw leaves the map alone, so it can be called while walking it; the entries go
        // afterwards in one step.
        for (const auto& [type, request] : _deliveryRequests) Withdraw(request);
        _deliveryRequests.clear();
    }

    void Withdraw(const std::shared_ptr<DeliveryRequest>& request) {
        _logisticsDispatcher.RemoveDeliveryRequest(request);
        // The storage may be gone by now, and then there is nothing to unsubscribe from.
        if (request->Destination) request->Destination->Changed.Unsubscribe(this);
    }

    ConstructionSite& _constructionSite;
    LogisticsDispatcher& _logisticsDispatcher;
    // Open requests only: a type drops out as soon as nothing of it is missing.
    OrderedMap<SupplyType, std::shared_ptr<DeliveryRequest>> _deliveryRequests;
};

class SuppliesLogisticProjectInstaller : public Installer {
    // The table is dereferenced without a check, so it has to be set before Install runs.
    void Install(Container& container) override { container.BindInstance(*_upgradesTable); }

    SuppliesSpotsUpgradesTable* _upgradesTable = nullptr;

    DESCRIBE(SuppliesLogisticProjectInstaller, (Installer), _upgradesTable);
};

class SuppliesLogisticInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<SuppliesSources>();
        container.Bind<SuppliesSpotsSaves>();
        BindSavesExecutionOrder<SuppliesSpotsSaves>(container, 100);
        container.Bind<LogisticsDispatcher>();
        container.Bind<LocationStorages>().WithOrder(5000003);
        // The class is local to this file, so nobody else can ask for it by type; it has to be
        // created without being asked for.
        container.Bind<ConstructionSiteDeliveryRequester>().NonLazy();
    }

    DESCRIBE(SuppliesLogisticInstaller, (Installer));
};

class ExtraSuppliesInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_table);
        container.Bind<ExtraSupplies>().WithOrder(100);
        container.Bind<ExtraSuppliesSaves>();
        // One above the 100 of SuppliesSpotsSaves, which gives the two a fixed order.
        BindSavesExecutionOrder<ExtraSuppliesSaves>(container, 101);
    }

    Ref<ExtraSuppliesTable> _table;

    DESCRIBE(ExtraSuppliesInstaller, (Installer), _table);
};

class StatisticsInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<SuppliesStatistic>().WithOrder(100000000);
        container.Bind<SuppliesStatisticSaves>();
    }

    DESCRIBE(StatisticsInstaller, (Installer));
};

REGISTER(SuppliesLogisticProjectInstaller);
REGISTER(SuppliesLogisticInstaller);
REGISTER(ExtraSuppliesInstaller);
REGISTER(StatisticsInstaller);

} // namespace
} // namespace greenhold::settlement
