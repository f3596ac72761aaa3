#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/settlement/logistics/DeliveryOrder.h"

namespace greenhold::settlement {

class ConstructionSite;
class SuppliesSources;

// Matches requests with harvesters and sources, one trip at a time; it never moves supplies itself.
// Owned by the settlement context.
class LogisticsDispatcher : public Service, public ITickable {
public:
    LogisticsDispatcher(SuppliesSources& suppliesSources, ConstructionSite* constructionSite)
        : _suppliesSources(suppliesSources), _constructionSite(constructionSite) {}

    void AddHarvester(IHarvester& harvester);
    // The harvester keeps its order, which no longer counts towards its request.
    void RemoveHarvester(IHarvester& harvester);

    void AddDeliveryRequest(std::shared_ptr<DeliveryRequest> request);
    // Also withdraws the request's orders, whatever their stage.
    void RemoveDeliveryRequest(const std::shared_ptr<DeliveryRequest>& request);
    const std::vector<std::shared_ptr<DeliveryRequest>>& Requests() const { return _requests; }

    void Tick() override;

private:
    // Whether a harvester without an order may be offered the request.
    using Candidate = bool (*)(const IHarvester&, const DeliveryRequest&);

    void CompleteDeliveredRequests();
    void TryGiveJobForStoragesWorkers();
    void TryToSatisfyRequestsInOrder();
    void TryToSatisfyStoragesRequestWithSpecialWorkers();
    void TryToSatisfyConstructionRequestWithDelivererOnly();
    void CleanupInactiveHarvesters();

    void TryToSatisfyRequest(const std::shared_ptr<DeliveryRequest>& request, Candidate isCandidate);
    bool TryMakeOrder(IHarvester& performer, const std::shared_ptr<DeliveryRequest>& request, int need);
    ISuppliesSource* FindSupplySource(const IHarvester& performer, const DeliveryRequest& request) const;
    // What the request wants beyond the orders already given.
    int UnorderedCount(const DeliveryRequest& request) const;
    // Every order given or taken back goes through here.
    void SetOrder(IHarvester& harvester, std::shared_ptr<DeliveryOrder> order);

    SuppliesSources& _suppliesSources;
    ConstructionSite* _constructionSite;
    std::vector<std::shared_ptr<DeliveryRequest>> _requests;
    std::vector<Ref<IHarvester>> _harvesters;
    // Kinds and destinations that no source could serve, since the tick began or an order was last given or taken
    // back: till then nothing that the search weighs changes, so each worker after the first need not search again.
    std::vector<std::pair<SupplyType, const ISuppliesSource*>> _unserved;
};

} // namespace greenhold::settlement
