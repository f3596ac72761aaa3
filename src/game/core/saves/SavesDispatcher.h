#pragma once

#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

class InitializableManager;

// Loads a scene's save behaviours one by one as its services initialise, and has them all write when the application is
// paused or the scene ends. Owned by the scene's context.
class SavesDispatcher : public Service, public IInitializable, public IDisposable {
public:
    static constexpr auto OrdersId = "SaveBehaviour";

    SavesDispatcher(InitializableManager& initManager, Container& container);

    void Initialize() override;
    void Dispose() override;

    void AddSaves(ISaveBehaviour& behaviour, int order);
    // Every behaviour that has loaded writes its keys.
    void OnAppSave();

    // Once set, neither a pause nor the end of the scene writes anything through the dispatcher.
    bool SkipDisposeSave = false;

private:
    struct Registered {
        ISaveBehaviour* Behaviour;
        int Order;
        bool HasLoaded = false;
    };

    void OnItemInitialized(int priority);
    void LoadNext();
    void SaveUnlessSkipped();

    Container& _container;
    std::vector<Registered> _registered;
    std::size_t _currentLoadIndex = 0;
};

// The save behaviours that are a T load after the first initialised service of at least that priority, one behaviour
// for each such service, and write in the same order. Without it a behaviour's order is 0.
template <class T>
void BindSavesExecutionOrder(Container& container, int order) {
    container.Orders(SavesDispatcher::OrdersId).Set(TypeId::Of<T>(), order);
}

} // namespace greenhold
