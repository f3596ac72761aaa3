/*
 * Gathers the scene's save behaviours into a list sorted by order, then loads at most one for each
 * service initialisation the manager reports, with Finishing loading whatever is left. One index
 * walks the list, so each entry is tried once, and saving skips the entries whose load has not
 * succeeded.
 */
#include "game/core/saves/SavesDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/di/InitializableManager.h"
#include "game/core/saves/AppLifetime.h"

namespace greenhold {
namespace {

constexpr int LifetimeOrder = 100;

} // namespace

SavesDispatcher::SavesDispatcher(InitializableManager& initManager, Container& container) : _container(container) {
    initManager.ItemInitialized.Subscribe(this, &SavesDispatcher::OnItemInitialized);
    initManager.Finishing.Subscribe(this, [this] {
        while (_currentLoadIndex < _registered.size()) LoadNext();
    });
}

void SavesDispatcher::Initialize() {
    const TypeOrders& orders = _container.Orders(OrdersId);
    for (ISaveBehaviour* behaviour : _container.ResolveOwn<ISaveBehaviour>())
        AddSaves(*behaviour, orders.Of(typeid(*behaviour)));
    // Stable, so that behaviours of equal order load and save in the order in which they were
    // resolved.
    std::ranges::stable_sort(_registered, {}, &Registered::Order);
    Global<AppLifetime>().AddCallback(this, LifetimeOrder, [this] { SaveUnlessSkipped(); });
}

void SavesDispatcher::Dispose() {
    SaveUnlessSkipped();
    Global<AppLifetime>().RemoveCallback(this);
}

void SavesDispatcher::AddSaves(ISaveBehaviour& behaviour, int order) {
    _registered.push_back({&behaviour, order});
}

// One feature's failure must not cost the others their progress.
void SavesDispatcher::OnAppSave() {
    for (const Registered& each : std::vector(_registered))
        if (each.HasLoaded) Guarded(typeid(*each.Behaviour), [&] { each.Behaviour->OnAppSave(); });
}

void SavesDispatcher::OnItemInitialized(int priority) {
    // With orders 0, 0 and 5, a service of priority 5 loads only the first; the others wait for
    // later services or for Finishing.
    if (_currentLoadIndex < _registered.size() && _registered[_currentLoadIndex].Order <= priority) LoadNext();
}

// A behaviour that fails to load never writes, which leaves its stored keys as they are.
void SavesDispatcher::LoadNext() {
    // Moves on before loading, so a behaviour that fails is not tried again and does not hold up
    // those behind it.
    const std::size_t index = _currentLoadIndex++;
    ISaveBehaviour& behaviour = *_registered[index].Behaviour;
    Guarded(typeid(behaviour), [&] {
        behaviour.Load();
        _registered[index].HasLoaded = true;
    });
}

void SavesDispatcher::SaveUnlessSkipped() {
    if (!SkipDisposeSave) OnAppSave();
}

} // namespace greenhold
