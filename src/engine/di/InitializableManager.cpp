/*
 * Runs a context's initialisers in passes, one per frame until no item is left. Collect fills the
 * list, Run sorts it, and each pass starts what is ready, with _initedTypes and _running telling
 * which types are done and which are under way. A synchronous failure ends the whole run; an
 * asynchronous one is logged and the run goes on.
 */
#include "engine/di/InitializableManager.h"

#include <algorithm>
#include <optional>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/di/Container.h"

namespace greenhold {
namespace {

Error Failure(TypeId type, const std::exception& cause) {
    return Error("Error occurred while initializing IInitializable with type '{}': {}", type.Name(), cause.what());
}

} // namespace

void InitializableManager::Collect(Container& container) {
    const auto synchronous = container.ResolveOwn<IInitializable>();
    const auto asynchronous = container.ResolveOwn<IAsyncInitializable>();
    const auto addedByHand = std::exchange(_initializables, {});
    const TypeOrders& orders = container.Orders();
    for (IInitializable* service : synchronous)
        Add(service, nullptr, orders.Of(typeid(*service)), container.InitializationDependencies(typeid(*service)));
    for (IAsyncInitializable* service : asynchronous)
        Add(nullptr, service, orders.Of(typeid(*service)), container.InitializationDependencies(typeid(*service)));
    _initializables.insert(_initializables.end(), addedByHand.begin(), addedByHand.end());

    // An item of priority 0 that waits for one of priority 5 could never run, because while it
    // waits it holds back everything above 0. A dependency that is not in the list passes this
    // check.
    for (const InitializableInfo& item : _initializables) {
        for (const TypeId dependency : item.Dependencies) {
            const auto other = std::ranges::find(_initializables, dependency, &InitializableInfo::Type);
            if (other != _initializables.end() && other->Priority > item.Priority)
                throw Error("Dependency priority must be less than or equal to the initializable priority");
        }
    }
}

void InitializableManager::Add(IInitializable* initializable, IAsyncInitializable* asyncInitializable, int priority,
                               std::vector<TypeId> dependencies) {
    const TypeId type = initializable ? typeid(*initializable) : typeid(*asyncInitializable);
    if (_hasInitialized) throw Error("{} was added after the initialisation had finished", type.Name());
    _initializables.push_back({initializable, asyncInitializable, priority, std::move(dependencies), type});
}

// A service that is only asynchronous never counts as waiting here, so it may be ticked while it
// still initialises.
bool InitializableManager::IsWaitingToInitialize(TypeId type) const {
    return !_hasInitialized && !_initedTypes.contains(type) &&
           std::ranges::any_of(_initializables,
                               [&](const auto& item) { return item.Initializable && item.Type == type; });
}

Task<> InitializableManager::Run() {
    std::ranges::stable_sort(_initializables, {}, &InitializableInfo::Priority);
    while (!RunReadyItems() || !_running.empty()) co_await NextFrame();
    Finishing.Raise();
    _hasInitialized = true;
}

// True when every item has run.
bool InitializableManager::RunReadyItems() {
    std::optional<std::size_t> firstWaiting;
    bool ranAny = false;
    for (std::size_t i = 0; i < _initializables.size(); ++i) {
        InitializableInfo& item = _initializables[i];
        if (item.HasRun) continue;
        // Items of the same priority still get their turn. If A stands before B, waits for it and
        // both have priority 0, B runs in this pass and A in a later one.
        if (firstWaiting && item.Priority > _initializables[*firstWaiting].Priority) break;
        if (i + 1 == _initializables.size() && !_running.empty()) return false;
        // A service with both interfaces is listed twice; its second entry is passed over once the
        // first has run or is running.
        if (_initedTypes.contains(item.Type) || _running.contains(item.Type)) {
            item.HasRun = true;
        } else if (IsReady(item)) {
            // The call may add items and so move the vector's storage: item must not be used after
            // it.
            RunItem(i);
            ranAny = true;
        } else if (!firstWaiting) {
            firstWaiting = i;
        }
    }
    // Nothing ran and nothing is running, so waiting longer would not make the item ready. One
    // item is given up per pass, and the next pass goes on without it.
    if (firstWaiting && !ranAny && _running.empty()) {
        InitializableInfo& stuck = _initializables[*firstWaiting];
        Log::Error("[InitializableManager] {} is left out: what it waits for will never initialise", stuck.Type.Name());
        stuck.HasRun = true;
    }
    return !firstWaiting;
}

void InitializableManager::RunItem(std::size_t index) {
    _initializables[index].HasRun = true;
    // A copy, because the service may add items.
    const InitializableInfo item = _initializables[index];
    if (item.Initializable) {
        try {
            item.Initializable->Initialize();
        } catch (const std::exception& cause) {
            throw Failure(item.Type, cause);
        }
        _initedTypes.insert(item.Type);
    } else {
        RunAsync(item.AsyncInitializable, item.Type);
    }
    ItemInitialized.Raise(item.Priority);
}

// Both parameters are copies, because the caller's item is gone while the task is suspended.
Task<> InitializableManager::RunAsync(IAsyncInitializable* service, TypeId type) {
    _running.insert(type);
    try {
        if (co_await service->AsyncInitialize().Completes()) _initedTypes.insert(type);
    } catch (const std::exception& cause) {
        Log::Error("[InitializableManager] {}", Failure(type, cause).what());
    }
    // Reached after a logged failure too; otherwise Run would wait for this type for ever.
    _running.erase(type);
}

bool InitializableManager::IsReady(const InitializableInfo& item) const {
    return std::ranges::all_of(item.Dependencies, [this](TypeId type) { return _initedTypes.contains(type); });
}

} // namespace greenhold
