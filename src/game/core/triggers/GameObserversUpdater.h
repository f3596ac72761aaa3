#pragma once

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {

class Container;

// Holds the run's state of the scene's triggers: which have fired and who listens. It ticks the unfired ones, and after
// the frame's updates calls the listeners of those that have fired. Owned by the settlement context.
class GameObserversUpdater : public Service,
                             public IInitializable,
                             public ITickable,
                             public ILateTickable,
                             public IDisposable,
                             public IObserversState {
public:
    GameObserversUpdater(const GameObserversList& list, Container& container);

    // Whether the scene's triggers have been loaded, and not yet let go.
    bool IsInitialized() const { return _isInitialized; }
    static ObserverContext GetCurrentContext();
    static bool CanActivateInCurrentContext(const GameObserver& observer);
    // A one-time trigger of an earlier location, which reads as fired.
    static bool IsContextSkipped(const GameObserver& observer);

    void Initialize() override;
    void Tick() override;
    void LateTick() override;
    void Dispose() override;

    // To be trusted from this updater's initialisation on: in `Initialize` and `OnStart`, not in a constructor,
    // `Inject` or the first `OnEnable`. A trigger of another scene reads as the saves have it.
    bool IsHappened(const GameObserver& trigger) const override;

    // Listeners are called after the updates of the frame in which their trigger fires, by ascending order, each when
    // the task of the one before has ended. Adding a method twice keeps its first order; one added after the firing,
    // or to a trigger of another scene, is never called.
    template <class Owner, class Callback>
    void AddListener(const GameObserver& trigger, Owner* owner, Callback callback, int order = 0) {
        Add(trigger, {owner, std::move(callback)}, order);
    }
    template <class Owner, class Method>
    void RemoveListener(const GameObserver& trigger, Owner* owner, Method method) {
        Remove(trigger, {owner, method});
    }

    // Fires a trigger of this scene. A second time it only logs an error.
    void Shoot(const GameObserver& trigger);
    // Fires it if it is unfired and its check holds: for a kind that hears of a change between its ticks.
    void Check(const GameObserver& trigger);

    // Ticks every unfired trigger once, whatever its rate.
    void UpdateAllObservers();
    Task<> PerformCallbacks();
    const std::vector<GameObserver*>& Active() const { return _active; }

    // The ids of the fired triggers, as they are saved.
    std::set<int> HappenedTable;
    Event<const GameObserver&> Happened;

private:
    struct OrderedListener {
        TriggerListener Listener;
        int Order;
    };
    // What this scene has made of one of its triggers.
    struct TriggerState {
        bool Happened = false;
        std::vector<OrderedListener> Listeners;
        // Made as the scene starts, for one unfired then.
        std::unique_ptr<TriggerWatch> Watch;
    };

    void Add(const GameObserver& trigger, TriggerListener listener, int order);
    void Remove(const GameObserver& trigger, const TriggerListener& listener);
    // Null for a trigger that is not active in this scene.
    TriggerState* StateOf(const GameObserver& trigger);
    void TickRate(UpdateTime rate);
    void TickRateEvery(float period, float& timer, UpdateTime rate);

    const GameObserversList& _list;
    Container& _container;
    std::vector<GameObserver*> _active;
    std::unordered_map<const GameObserver*, TriggerState> _states;
    bool _isInitialized = false;
    std::vector<const GameObserver*> _shootBuffer;
    float _quarterTimer = 0;
    float _secondTimer = 0;
};

template <class Owner, class Callback>
void ObserverTriggerInfo::AddListener(GameObserversUpdater& updater, Owner* owner, Callback callback) const {
    if (!Trigger) return;
    if (updater.IsHappened(*Trigger))
        TriggerListener(owner, std::move(callback))(*Trigger);
    else
        updater.AddListener(*Trigger, owner, std::move(callback), IsOverrideOrder ? OverrideOrder : 0);
}

template <class Owner, class Method>
void ObserverTriggerInfo::RemoveListener(GameObserversUpdater& updater, Owner* owner, Method method) const {
    if (Trigger) updater.RemoveListener(*Trigger, owner, method);
}

} // namespace greenhold
