#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Scope.h"

namespace greenhold {

class Container;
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
            _call = [owner, callback](const GameObserver& trigger) { return Invoke(trigger, callback, owner); };
        } else {
            _call = [callback](const GameObserver& trigger) { return Invoke(trigger, callback); };
        }
    }

    bool IsAlive() const { return _owner.IsCurrent(); }
    // The same method of the same owner. No two functions are the same.
    bool IsSame(const TriggerListener& other) const {
        return !_method.empty() && _owner == other._owner && _method == other._method;
    }
    Task<> operator()(const GameObserver& trigger) const { return _call(trigger); }

private:
    template <class Callback, class... Arguments>
    static Task<> Invoke(const GameObserver& trigger, const Callback& callback, Arguments&&... arguments) {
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
    std::function<Task<>(const GameObserver&)> _call;
};

// What a scene makes of an unfired trigger: its check over what the scene has. Made by the trigger's kind from the
// scene's services, and owned by the settlement's updater. What it subscribes to it subscribes with itself.
class TriggerWatch : public Scope {
public:
    ~TriggerWatch() override = default;

    // Whether its condition holds now: true fires it. Asked while it is unfired, at its rate and once as the scene
    // starts.
    virtual bool Holds() const = 0;
};

// A trigger: an asset in "balance/triggers" that describes one condition, which fires once, for good or for the
// location. Whether it has fired, and who listens, is the scene's: ask its `IObserversState`, or in a settlement its
// `GameObserversUpdater`, with the trigger as the key.
class GameObserver : public Asset {
public:
    UpdateTime GetUpdateTime() const { return _updateTime; }

    // The scene's check of it, given what it reads by the scene's container: `scene.Create<KindWatch>(*this)`. Made
    // as the scene starts, for an unfired trigger of the scene.
    virtual std::unique_ptr<TriggerWatch> Watch(Container& scene) const = 0;

    ObserverContext Context = ObserverContext::Shared;
    // Armed again when a location is completed.
    bool PerLevel = true;
    // Its name in the saves: unique, and never to be changed.
    int Id = 0;
    // Belongs to the story's opening, and so counts as fired in a game that skips it.
    bool Intro = false;

private:
    UpdateTime _updateTime = UpdateTime::None;

    DESCRIBE(GameObserver, (Asset), Context, PerLevel, _updateTime, Id, Intro);
};

// Whether the triggers have fired, as this scene knows it. Bound by the settlement's updater and by a battle's loader.
class IObserversState {
public:
    virtual ~IObserversState() = default;
    virtual bool IsHappened(const GameObserver& trigger) const = 0;
};

// A trigger named in a feature's data, with the order of its listener there.
// In content: the trigger's path, or `{trigger: path, isOverrideOrder: true, overrideOrder: 5}`.
struct ObserverTriggerInfo {
    // Calls at once, instead of listening, if the trigger has fired already. Without a trigger it does nothing.
    // Defined beside the updater.
    template <class Owner, class Callback>
    void AddListener(GameObserversUpdater& updater, Owner* owner, Callback callback) const;
    template <class Owner, class Method>
    void RemoveListener(GameObserversUpdater& updater, Owner* owner, Method method) const;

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

// A check that always says the same.
template <bool Answer>
struct ConstantWatch : TriggerWatch {
    bool Holds() const override { return Answer; }
};

// Fires at its first tick.
class LocationStartedObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container&) const override { return std::make_unique<ConstantWatch<true>>(); }

    DESCRIBE(LocationStartedObserver, (GameObserver));
};

// Watches nothing: the feature that it belongs to fires it, with the updater's `Shoot`.
class ForcedObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container&) const override { return std::make_unique<ConstantWatch<false>>(); }

    DESCRIBE(ForcedObserver, (GameObserver));
};

class FirstDeadWorkerObserver : public ForcedObserver {
    DESCRIBE(FirstDeadWorkerObserver, (ForcedObserver));
};

class CryoCapsuleObserver : public ForcedObserver {
    DESCRIBE(CryoCapsuleObserver, (ForcedObserver));
};

} // namespace greenhold
