#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"

namespace greenhold {

class GameObserver;
class GameObserversUpdater;

// The settlement scene that a trigger lives in.
enum class ObserverContext { Shared, Main, Level_2 };
DESCRIBE_ENUM(ObserverContext, Shared, Main, Level_2);

// Every trigger is also ticked once, as the scene's initialisation ends.
enum class UpdateTime { None, EveryFrame, EveryQuarter, EverySecond };
DESCRIBE_ENUM(UpdateTime, None, EveryFrame, EveryQuarter, EverySecond);

// A method of its owner, or a function, that may take the trigger and may return a task. It ends with its owner.
class TriggerListener {
public:
    template <class Owner, class Callback>
    TriggerListener(Owner* owner, Callback callback) : _owner(owner->WorkStamp()) {
        if constexpr (std::is_member_function_pointer_v<Callback>) {
            _method.assign(reinterpret_cast<const char*>(&callback), sizeof callback);
            _call = [owner, callback](GameObserver& trigger) { return Invoke(trigger, callback, owner); };
        } else {
            _call = [callback](GameObserver& trigger) { return Invoke(trigger, callback); };
        }
    }

    bool IsAlive() const { return _owner.IsCurrent(); }
    // The same method of the same owner. No two functions are the same.
    bool IsSame(const TriggerListener& other) const {
        return !_method.empty() && _owner == other._owner && _method == other._method;
    }
    Task<> operator()(GameObserver& trigger) const { return _call(trigger); }

private:
    template <class Callback, class... Arguments>
    static Task<> Invoke(GameObserver& trigger, const Callback& callback, Arguments&&... arguments) {
        if constexpr (!std::is_invocable_v<const Callback&, Arguments...>) {
            return Invoke(trigger, callback, arguments..., trigger);
        } else if constexpr (std::is_void_v<std::invoke_result_t<const Callback&, Arguments...>>) {
            return std::invoke(callback, arguments...), Task<>();
        } else {
            return std::invoke(callback, arguments...);
        }
    }

    Stamp _owner;
    std::string _method;
    std::function<Task<>(GameObserver&)> _call;
};

// A trigger: an asset in "balance/triggers" that watches one condition and fires once, for good or for the location.
// A kind overrides `Tick` and asks for what it watches in a public `Inject`, which is called only while it is unfired;
// what it subscribes to ends with the scene. `Happened` can be trusted from the updater's initialisation on: in
// `Initialize` and `OnStart`, not in a constructor, `Inject` or the first `OnEnable`.
class GameObserver : public Asset {
public:
    bool Happened() const { return _happened; }
    UpdateTime GetUpdateTime() const { return _updateTime; }

    // Listeners are called after the updates of the frame in which it fires, by ascending order, each when the task of
    // the one before has ended. Adding a method twice keeps its first order; one added after the firing is never
    // called.
    template <class Owner, class Callback>
    void AddListener(Owner* owner, Callback callback, int order = 0) {
        Add({owner, std::move(callback)}, order);
    }
    template <class Owner, class Method>
    void RemoveListener(Owner* owner, Method method) {
        Remove({owner, method});
    }

    virtual void Tick() = 0;
    virtual void LoadState(bool happened) { _happened = happened; }
    // Forgets the scene that has ended.
    virtual void Dispose();

    ObserverContext Context = ObserverContext::Shared;
    // Armed again when a location is completed.
    bool PerLevel = true;
    // Its name in the saves: unique, and never to be changed.
    int Id = 0;
    // Belongs to the story's opening, and so counts as fired in a game that skips it.
    bool Intro = false;

protected:
    // A second time it only logs an error.
    void Shoot();

private:
    friend class GameObserversUpdater;

    struct OrderedListener {
        TriggerListener Listener;
        int Order;
    };

    void Add(TriggerListener listener, int order);
    void Remove(const TriggerListener& listener);

    UpdateTime _updateTime = UpdateTime::None;

    std::vector<OrderedListener> _listeners;
    Ref<GameObserversUpdater> _updater;
    bool _happened = false;

    DESCRIBE(GameObserver, (Asset), Context, PerLevel, _updateTime, Id, Intro);
};

// A trigger named in a feature's data, with the order of its listener there.
// In content: the trigger's path, or `{trigger: path, isOverrideOrder: true, overrideOrder: 5}`.
struct ObserverTriggerInfo {
    // Calls at once, instead of listening, if the trigger has fired already. Without a trigger it does nothing.
    template <class Owner, class Callback>
    void AddListener(Owner* owner, Callback callback) const {
        if (!Trigger) return;
        if (Trigger->Happened())
            TriggerListener(owner, std::move(callback))(*Trigger);
        else
            Trigger->AddListener(owner, std::move(callback), IsOverrideOrder ? OverrideOrder : 0);
    }
    template <class Owner, class Method>
    void RemoveListener(Owner* owner, Method method) const {
        if (Trigger) Trigger->RemoveListener(owner, method);
    }

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;

    GameObserver* Trigger = nullptr;
    bool IsOverrideOrder = false;
    int OverrideOrder = 0;

    DESCRIBE(ObserverTriggerInfo, (), Trigger, IsOverrideOrder, OverrideOrder);
};

using ObserverWithOrderData = ObserverTriggerInfo;

// Every trigger of the game: those in and below a folder, so that each feature keeps its own in a file of its own.
class GameObserversList : public Asset {
public:
    std::vector<GameObserver*> Observers() const;
    void CheckContent() const override;

private:
    std::string _folder;

    DESCRIBE(GameObserversList, (Asset), _folder);
};

// Fires at its first tick.
class LocationStartedObserver : public GameObserver {
public:
    void Tick() override { Shoot(); }

    DESCRIBE(LocationStartedObserver, (GameObserver));
};

// Watches nothing: the feature that it belongs to fires it.
class ForcedObserver : public GameObserver {
public:
    void Tick() override {}
    void ForceShoot() { Shoot(); }

    DESCRIBE(ForcedObserver, (GameObserver));
};

class FirstDeadWorkerObserver : public ForcedObserver {
    DESCRIBE(FirstDeadWorkerObserver, (ForcedObserver));
};

class CryoCapsuleObserver : public ForcedObserver {
    DESCRIBE(CryoCapsuleObserver, (ForcedObserver));
};

} // namespace greenhold
