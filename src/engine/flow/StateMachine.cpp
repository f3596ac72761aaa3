/*
 * Holds one current state out of a set and passes the ticks to it. A switch looks up the target,
 * exits the old state and only then enters the new one. Replaced states move to `_retired`, which
 * either tick empties before it runs the current state, so a state can be replaced from inside its
 * own call without being destroyed under it.
 */
#include "engine/flow/StateMachine.h"

#include "engine/base/Error.h"

namespace greenhold {

bool StateMachineState::TryChangeState() {
    for (auto& condition : ChangeStateConditions)
        if (condition->TryChangeState()) return true;
    return false;
}

void StateMachineState::ResetConditions() {
    for (auto& condition : ChangeStateConditions) condition->Reset();
}

StateMachine::StateMachine(States states, std::optional<TypeId> initial) : _states(std::move(states)) {
    if (initial) Enter(*initial, std::nullopt);
}

void StateMachine::Tick() {
    _retired.clear();
    if (_current) _current->Tick();
}

void StateMachine::FixedTick() {
    _retired.clear();
    if (_current) _current->FixedTick();
}

void StateMachine::SwitchTo(TypeId type) {
    // Refused before the current state is left, so that a wrong request leaves the machine as it was.
    GetState(type);
    if (_current) _current->Exit(type);
    Enter(type, type);
}

void StateMachine::Clear(TypeId exitType) {
    StateMachineState* leaving = _current;
    // Unlike in `SwitchTo`, the machine already has no current state while `Exit` runs.
    _current = nullptr;
    _currentType.reset();
    if (leaving) leaving->Exit(exitType);
}

void StateMachine::ReplaceStates(States states, std::optional<TypeId> initial) {
    // The old states' timers and callbacks end now; the objects once their calls have returned.
    for (auto& [type, state] : _states) {
        state->CancelWork();
        _retired.push_back(std::move(state));
    }
    _states = std::move(states);
    // The state that was current gets no `Exit` here, only the `CancelWork` above.
    _current = nullptr;
    _currentType.reset();
    if (initial) Enter(*initial, std::nullopt);
}

StateMachineState& StateMachine::GetState(TypeId type) const {
    auto found = _states.find(type);
    if (found == _states.end()) throw Error("the state machine has no state {}", type.Name());
    return *found->second;
}

void StateMachine::Enter(TypeId type, std::optional<TypeId> argument) {
    StateMachineState& next = GetState(type);
    // Set before the state's own `Enter`, so that a state which switches at once is itself exited
    // and the inner switch is not overwritten afterwards.
    _current = &next;
    _currentType = type;
    next.Enter(argument);
}

} // namespace greenhold
