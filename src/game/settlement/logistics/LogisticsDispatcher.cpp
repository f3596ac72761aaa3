/*
 * Pairs open requests with free harvesters on each tick and gives every matched harvester an order
 * naming a source and an amount. Tick first frees those whose trip is done, then runs four passes
 * that differ in the requests they offer and the predicate that admits a harvester. A harvester
 * who already has an order is skipped, so earlier passes win. No reservations are stored: what a
 * request still needs, and how crowded a source is, is counted anew from the orders the harvesters
 * hold.
 */
#include "game/settlement/logistics/LogisticsDispatcher.h"

#include <algorithm>
#include <span>

#include "engine/base/Log.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/IBuildingWithWorker.h"
#include "game/settlement/logistics/ExtraSupplies.h"
#include "game/settlement/logistics/StorageBuilding.h"
#include "game/settlement/logistics/SuppliesSources.h"

namespace greenhold::settlement {
namespace {

// A storage or a box: anybody can take from it, and any number at once.
bool IsStock(const ISuppliesSource* source) {
    return dynamic_cast<const Storage*>(source) || dynamic_cast<const ExtraSuppliesBox*>(source);
}

bool CanHarvesterPerformRequest(const IHarvester& harvester, const DeliveryRequest& request) {
    return (!request.IsForConstruction() || harvester.CanDelivering()) && harvester.CanGathering(request.Type());
}

// One who works inside a building fetches nothing until he comes out. What he has loaded he brings in first.
bool IsCalledInEmptyHanded(const IHarvester& harvester) {
    const IBuildingWithWorker* building = harvester.BuildingWork();
    return building && building->WorkInside() && harvester.LoadedCount() == 0;
}

// Decides whether an order already given may go on. A deliverer who can't gather the supply still
// keeps a construction order that takes from stock, which matches what TryMakeOrder lets through.
bool CanHarvesterPerformOrder(const IHarvester& harvester, const DeliveryOrder& order) {
    if (IsCalledInEmptyHanded(harvester)) return false;
    if (CanHarvesterPerformRequest(harvester, *order.Request)) return true;
    return order.Request->IsForConstruction() && harvester.CanDelivering() && IsStock(order.Source.Get());
}

bool IsAvailable(const IHarvester& harvester, const DeliveryRequest& request) {
    return CanHarvesterPerformRequest(harvester, request) && !harvester.BuildingWork();
}

bool IsStoragesWorker(const IHarvester& harvester, const DeliveryRequest& request) {
    const auto* building = dynamic_cast<const StorageBuilding*>(harvester.BuildingWork());
    return building && building->Type() == request.Type() && CanHarvesterPerformRequest(harvester, request);
}

bool IsAvailableNonBuilder(const IHarvester& harvester, const DeliveryRequest& request) {
    return !harvester.CanWorkingOnConstructionSite() && IsAvailable(harvester, request);
}

// Gathering isn't asked for here; TryMakeOrder then limits those who can't do it to stock.
bool IsIdleDeliverer(const IHarvester& harvester, const DeliveryRequest&) {
    return harvester.CanDelivering() && !harvester.BuildingWork();
}

// How many more may be sent to the source, beside those whose orders go to it (`visited`).
int FreeSpaceOf(const ISuppliesSource& source, std::span<const ISuppliesSource* const> visited) {
    if (IsStock(&source)) return IntMax;
    // Two orders to one wood spot give 2 - 2 = 0, so a third worker is sent elsewhere; a source of
    // dirty water is full with one.
    const int space = source.Type() == SupplyType::DirtyWater ? 1 : 2;
    return space - static_cast<int>(std::ranges::count(visited, &source));
}

} // namespace

void LogisticsDispatcher::AddHarvester(IHarvester& harvester) {
    // The passes walk the list from the front, so those who aren't common workers get the first
    // offer.
    _harvesters.emplace(harvester.IsCommonWorker() ? _harvesters.end() : _harvesters.begin(), harvester);
}

void LogisticsDispatcher::RemoveHarvester(IHarvester& harvester) {
    _unserved.clear();
    std::erase_if(_harvesters, [&](const auto& each) { return each.Get() == &harvester; });
}

void LogisticsDispatcher::AddDeliveryRequest(std::shared_ptr<DeliveryRequest> request) {
    _requests.push_back(std::move(request));
    // Stable, so requests of equal order stay as they were added. TryToSatisfyRequestsInOrder
    // relies on the lowest value being in front.
    std::ranges::stable_sort(_requests, {}, &DeliveryRequest::RequestOrder);
}

void LogisticsDispatcher::RemoveDeliveryRequest(const std::shared_ptr<DeliveryRequest>& request) {
    for (const auto& harvester : _harvesters) {
        if (harvester && harvester->Order() && harvester->Order()->Request == request) SetOrder(*harvester, nullptr);
    }
    // The copy matters: the caller may pass an element of _requests itself, which erasing would
    // overwrite while it is still being compared.
    std::erase(_requests, std::shared_ptr(request));
}

void LogisticsDispatcher::Tick() {
    _unserved.clear();
    // The steps below dereference each harvester unchecked, so the dead ones have to go first.
    std::erase(_harvesters, nullptr);
    // Comes before the passes so that a harvester who has just delivered can get a new order in
    // the same tick.
    CompleteDeliveredRequests();
    TryGiveJobForStoragesWorkers();
    TryToSatisfyRequestsInOrder();
    TryToSatisfyStoragesRequestWithSpecialWorkers();
    TryToSatisfyConstructionRequestWithDelivererOnly();
    CleanupInactiveHarvesters();
}

void LogisticsDispatcher::CompleteDeliveredRequests() {
    for (const auto& harvester : _harvesters) {
        const DeliveryOrder* order = harvester->Order().get();
        if (order && (order->IsUnloadFinished || (order->IsLoadingFinished && harvester->LoadedCount() == 0)))
            SetOrder(*harvester, nullptr);
    }
}

void LogisticsDispatcher::TryGiveJobForStoragesWorkers() {
    for (const auto& request : _requests) TryToSatisfyRequest(request, IsStoragesWorker);
}

// Builders do nothing for the storages while the site wants them, whether to carry or to hammer.
void LogisticsDispatcher::TryToSatisfyRequestsInOrder() {
    if (_constructionSite && _constructionSite->IsReadyToConstructionOrAlreadyConstruction()) return;
    for (const auto& request : _requests) {
        // The list is sorted, so the first different value ends the leading group. Later groups
        // get nothing from this pass while a request of the leading group is still listed, even
        // one that needs nobody more.
        if (request->RequestOrder != _requests.front()->RequestOrder) return;
        TryToSatisfyRequest(request, IsAvailable);
    }
}

void LogisticsDispatcher::TryToSatisfyStoragesRequestWithSpecialWorkers() {
    for (const auto& request : _requests) {
        if (!request->IsForConstruction()) TryToSatisfyRequest(request, IsAvailableNonBuilder);
    }
}

void LogisticsDispatcher::TryToSatisfyConstructionRequestWithDelivererOnly() {
    for (const auto& request : _requests) {
        if (request->IsForConstruction()) TryToSatisfyRequest(request, IsIdleDeliverer);
    }
}

void LogisticsDispatcher::CleanupInactiveHarvesters() {
    for (const auto& harvester : _harvesters) {
        // Catches harvesters whose skills or building work changed during a trip. Orders given in
        // this tick pass the check, as the predicates and TryMakeOrder ask for no less.
        if (harvester->Order() && !CanHarvesterPerformOrder(*harvester, *harvester->Order()))
            SetOrder(*harvester, nullptr);
    }
}

void LogisticsDispatcher::TryToSatisfyRequest(const std::shared_ptr<DeliveryRequest>& request, Candidate isCandidate) {
    int need = UnorderedCount(*request);
    for (const auto& harvester : _harvesters) {
        if (need <= 0) return;
        if (harvester->Order() || !isCandidate(*harvester, *request)) continue;
        // Recounted after each order, because one worker may cover only a part: a need of 10 and
        // an order for 4 leave 6 for the next.
        if (TryMakeOrder(*harvester, request, need)) need = UnorderedCount(*request);
    }
}

bool LogisticsDispatcher::TryMakeOrder(IHarvester& performer, const std::shared_ptr<DeliveryRequest>& request,
                                       int need) {
    const SupplyType type = request->Type();
    // A load left from a trip that was called off goes only where its own kind is wanted, and all of it.
    const int loaded = performer.LoadedCount();
    if (loaded > 0 && (performer.LoadedType() != type || need < loaded)) return false;
    // Where the search finds a source depends on the worker's place; whether it finds one does not.
    const std::pair<SupplyType, const ISuppliesSource*> wanted{type, request->Destination.Get()};
    if (std::ranges::find(_unserved, wanted) != _unserved.end()) return false;
    ISuppliesSource* source = nullptr;
    bool searched = false;
    // If the search throws, searched stays false, so an error isn't remembered as a lack of
    // sources.
    Guarded(typeid(LogisticsDispatcher), [&] {
        source = FindSupplySource(performer, *request);
        searched = true;
    });
    if (!source && searched) _unserved.push_back(wanted);
    // An order with nowhere to take from would only call the worker away from what it does, frame after frame.
    if (!source || (!performer.CanGathering(type) && !IsStock(source))) return false;

    // What is already carried counts towards the order: with a need of 10, a backpack of 5, 2
    // loaded and 1 at the source, it is min(10, 5, 3) = 3.
    const int count = std::min({need, performer.BackpackCapacity(), loaded + source->Count()});
    SetOrder(performer, std::make_shared<DeliveryOrder>(source, request, count));
    return true;
}

void LogisticsDispatcher::SetOrder(IHarvester& harvester, std::shared_ptr<DeliveryOrder> order) {
    _unserved.clear();
    harvester.SetDeliveryOrder(std::move(order));
}

ISuppliesSource* LogisticsDispatcher::FindSupplySource(const IHarvester& performer,
                                                       const DeliveryRequest& request) const {
    // Gathered once, since each spot in turn is weighed against it.
    std::vector<const ISuppliesSource*> visited;
    for (const auto& harvester : _harvesters)
        if (harvester->Order()) visited.push_back(harvester->Order()->Source.Get());
    for (ISuppliesSource* source : _suppliesSources.FindClosestSource(performer.Position(), request.Type())) {
        // The destination is skipped, or a storage would be supplied from itself.
        if (source != request.Destination.Get() && FreeSpaceOf(*source, visited) > 0) return source;
    }
    return nullptr;
}

int LogisticsDispatcher::UnorderedCount(const DeliveryRequest& request) const {
    // The result falls below zero when Count was lowered after orders were given: 5 wanted with
    // orders for 4 and 3 gives -2, which TryToSatisfyRequest takes as no need.
    std::int64_t count = request.Count;
    for (const auto& harvester : _harvesters) {
        const DeliveryOrder* order = harvester->Order().get();
        if (order && order->Request.get() == &request) count -= order->Count;
    }
    return SaturateToInt(count);
}

} // namespace greenhold::settlement
