#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Scope.h"
#include "engine/base/TypeId.h"

// The one finite-state machine of the game: the battle's squad, enemies and bosses, the settlement's raid boss and the
// story's actors run theirs on it, with one named request for each of their transitions.
namespace greenhold {

// Tells a state when to hand over. A state asks its conditions in order, and the first that fires wins.
class ChangeStateCondition {
public:
    virtual ~ChangeStateCondition() = default;
    virtual bool TryChangeState() = 0;
    virtual void Reset() {}
};

// One state, made once with its machine and entered again on every visit. It is a scope, so the timers and tweens
// that it starts end with it.
class StateMachineState : public Scope {
public:
    // The state's own type after a switch; none when it is the machine's first.
    virtual void Enter(std::optional<TypeId> type) = 0;
    // `to` is where the machine is going.
    virtual void Exit(TypeId to) = 0;
    virtual void Tick() {}
    virtual void FixedTick() {}

    // True at the first condition that fires; the later ones are not asked.
    bool TryChangeState();
    void ResetConditions();

    std::vector<std::unique_ptr<ChangeStateCondition>> ChangeStateConditions;
};

// Owns its states, keyed by their types. A state may switch the machine, or have it given new states, inside its own
// call: a replaced state lives on until the machine's next tick.
class StateMachine {
public:
    using States = std::map<TypeId, std::unique_ptr<StateMachineState>>;

    // With an initial type, that state becomes current and is entered with none.
    explicit StateMachine(States states, std::optional<TypeId> initial = std::nullopt);
    virtual ~StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    void Tick();
    void FixedTick();

    // A machine may refuse a request; `SwitchTo(TypeId)` always switches.
    template <class T>
    void SwitchTo() {
        RequestSwitch(TypeId::Of<T>());
    }
    // Exits the current state, then enters that of `type`. An unregistered type throws before anything is left or
    // entered.
    void SwitchTo(TypeId type);
    // Exits the current state towards `exitType` and leaves the machine without one until the next switch.
    void Clear(TypeId exitType);
    // Takes new states in place of all the old ones, which are kept until the next tick.
    void ReplaceStates(States states, std::optional<TypeId> initial = std::nullopt);

    template <class T>
    T& Get() const {
        return static_cast<T&>(GetState(TypeId::Of<T>()));
    }
    StateMachineState& GetState(TypeId type) const;
    template <class T>
    bool HasState() const {
        return _states.contains(TypeId::Of<T>());
    }
    // Null before the first switch and after `Clear`.
    StateMachineState* CurrentState() const { return _current; }
    std::optional<TypeId> CurrentType() const { return _currentType; }
    template <class T>
    bool IsIn() const {
        return _currentType == TypeId::Of<T>();
    }

protected:
    virtual void RequestSwitch(TypeId type) { SwitchTo(type); }

private:
    void Enter(TypeId type, std::optional<TypeId> argument);

    States _states;
    std::vector<std::unique_ptr<StateMachineState>> _retired;
    StateMachineState* _current = nullptr;
    std::optional<TypeId> _currentType;
};

} // namespace greenhold
