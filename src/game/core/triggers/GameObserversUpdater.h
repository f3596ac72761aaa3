#pragma once

#include <set>
#include <vector>

#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {

class Container;

// Ticks the scene's unfired triggers, and after the frame's updates calls the listeners of those that have fired.
// Owned by the settlement context.
class GameObserversUpdater : public Service,
                             public IInitializable,
                             public ITickable,
                             public ILateTickable,
                             public IDisposable {
public:
    GameObserversUpdater(const GameObserversList& list, Container& container);

    // Whether the running scene's triggers have been loaded.
    static bool IsInitialized();
    static ObserverContext GetCurrentContext();
    static bool CanActivateInCurrentContext(const GameObserver& observer);
    // A one-time trigger of an earlier location, which reads as fired.
    static bool IsContextSkipped(const GameObserver& observer);

    void Initialize() override;
    void Tick() override;
    void LateTick() override;
    void Dispose() override;

    // Ticks every unfired trigger once, whatever its rate.
    void UpdateAllObservers();
    Task<> PerformCallbacks();
    void AddToShootStack(GameObserver& observer);
    const std::vector<GameObserver*>& Active() const { return _active; }

    // The ids of the fired triggers, as they are saved.
    std::set<int> HappenedTable;
    Event<GameObserver&> Happened;

private:
    void TickRate(UpdateTime rate);
    void TickRateEvery(float period, float& timer, UpdateTime rate);

    const GameObserversList& _list;
    Container& _container;
    std::vector<GameObserver*> _active;
    std::vector<GameObserver*> _shootBuffer;
    float _quarterTimer = 0;
    float _secondTimer = 0;
};

} // namespace greenhold
