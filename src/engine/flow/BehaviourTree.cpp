/*
 * Chooses what an actor does on each update by walking the branches from the root and asking
 * states in order until one takes over. The path taken is compared with the last one: shared nodes
 * carry on, the others are exited. Only the active state's tasks are stepped, and that comes
 * before the walk, so a state whose routines have just finished hands over within the same update.
 */
#include "engine/flow/BehaviourTree.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace greenhold {

// True when there are no routines, so a state that starts none passes straight on to its branches.
bool BehaviourState::IsDone() const {
    return std::ranges::all_of(_routines, &Task<>::IsDone);
}

void BehaviourState::StopExecuting() {
    CancelWork();
    _routines.clear();
}

void BehaviourState::StartCoroutineInState(std::function<Task<>()> routine) {
    _routines.push_back(RunRoutine(std::move(routine)));
}

// The function is taken by value so that its captures live as long as the coroutine.
Task<> BehaviourState::RunRoutine(std::function<Task<>()> routine) {
    co_await NextPhase(Phase::Update);
    try {
        co_await routine();
    } catch (const std::exception&) {
        // What an actor walks to may vanish at any step; the owner judges by how often that happens.
        ExceptionCatched.Raise();
    }
}

BehaviourTree::Node& BehaviourTree::Node::AddBranch(BehaviourState& state, int order) {
    const auto after = std::ranges::find_if(SubNodes, [order](const Node& each) { return each.Order > order; });
    return *SubNodes.insert(after, {&state, order});
}

BehaviourState& BehaviourTree::Adopt(std::unique_ptr<BehaviourState> state) {
    state->ExceptionCatched.Subscribe(this, &BehaviourTree::OnStateExceptionCached);
    return *_states.emplace_back(std::move(state));
}

void BehaviourTree::Update() {
    if (Time::Now() > _firstExceptionTime + 1) _exceptionsPerSecond = 0;
    if (_activeState) _activeState->StepTasks();
    Execute();
}

void BehaviourTree::Reset() {
    _currentPath.clear();
    ExitPreviousBelowCurrent();
    _activeState = nullptr;
}

void BehaviourTree::Execute() {
    constexpr int Attempts = 10;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        _currentPath.clear();
        if (ExecuteRecursive(_root.SubNodes, true)) return void(_previousPath = _currentPath);
        // A finished path with no branch to go on to fails the first attempt; leaving it lets the
        // next attempt start afresh.
        Reset();
    }
    Log::Error("Emergency exit!");
}

bool BehaviourTree::ExecuteRecursive(const std::list<Node>& siblings, bool continuesPrevious) {
    const std::size_t depth = _currentPath.size();
    for (const Node& node : siblings) {
        BehaviourState& state = *node.State;
        if (!state.CanExecute()) continue;
        _currentPath.push_back(&node);
        if (continuesPrevious && depth < _previousPath.size() && _previousPath[depth] == &node)
            return !state.IsDone() || ExecuteRecursive(node.SubNodes, true);

        // Must come before Execute: the same state may also sit in a node being left, and
        // StopExecuting would then drop the routines it had just started.
        ExitPreviousBelowCurrent();
        state.Execute();
        _activeState = &state;
        if (!state.IsDone() || ExecuteRecursive(node.SubNodes, false)) return true;
        state.OnExit();
        _currentPath.pop_back();
    }
    return false;
}

// Leaves the branch that ran before, deepest first, up to the nearest node that the new one shares with it.
void BehaviourTree::ExitPreviousBelowCurrent() {
    // Going from A, B, C to A, D exits C, then B, and stops at A.
    while (!_previousPath.empty() && std::ranges::find(_currentPath, _previousPath.back()) == _currentPath.end()) {
        BehaviourState& state = *_previousPath.back()->State;
        _previousPath.pop_back();
        state.OnExit();
        state.StopExecuting();
    }
}

void BehaviourTree::OnStateExceptionCached() {
    // Exceptions at 10.0, 10.4 and 10.9 give a count of 3; one at 11.2 opens a new window with a
    // count of 1.
    if (Time::Now() > _firstExceptionTime + 1) {
        _firstExceptionTime = Time::Now();
        _exceptionsPerSecond = 0;
    }
    ++_exceptionsPerSecond;
}

} // namespace greenhold
