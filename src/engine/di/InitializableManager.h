#pragma once

#include <set>
#include <vector>

#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"

namespace greenhold {

class Container;

// Initialises a context's services by ascending priority. One that must wait for another type holds back all higher
// priorities; asynchronous ones run beside the rest, and the last item waits for them. Bound in every context.
class InitializableManager : public Service {
public:
    // Takes the container's own initialisers, ahead of those already added. Throws on contradictory orders.
    void Collect(Container& container);
    void Add(IInitializable& initializable, int priority = 0) { Add(&initializable, nullptr, priority, {}); }
    void Add(IInitializable* initializable, IAsyncInitializable* asyncInitializable, int priority,
             std::vector<TypeId> dependencies);

    // Runs as far as it can inside the call, and the rest over the following frames.
    void Initialize() { Run(); }
    bool HasInitialized() const { return _hasInitialized; }
    bool IsWaitingToInitialize(TypeId type) const;

    // With the item's priority, once for each item that ran or was started.
    Event<int> ItemInitialized;
    // When no item is left, just before `HasInitialized` turns true.
    Event<> Finishing;

private:
    struct InitializableInfo {
        IInitializable* Initializable;
        IAsyncInitializable* AsyncInitializable;
        int Priority;
        std::vector<TypeId> Dependencies;
        TypeId Type;
        bool HasRun = false;
    };

    Task<> Run();
    bool RunReadyItems();
    void RunItem(std::size_t index);
    Task<> RunAsync(IAsyncInitializable* service, TypeId type);
    bool IsReady(const InitializableInfo& item) const;

    std::vector<InitializableInfo> _initializables;
    std::set<TypeId> _initedTypes;
    std::set<TypeId> _running;
    bool _hasInitialized = false;
};

} // namespace greenhold
