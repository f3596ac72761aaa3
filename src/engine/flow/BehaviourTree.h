#pragma once

#include <functional>
#include <list>
#include <memory>
#include <span>
#include <vector>

#include "engine/async/Waits.h"

namespace greenhold {

// One thing that an actor can do. Its routines are its own tasks, which advance only while the tree steps it.
// Owned by its tree.
class BehaviourState : public SteppedScope {
public:
    virtual bool CanExecute() = 0;
    virtual void Execute() {}
    virtual void OnExit() {}

    bool IsDone() const;
    void StopExecuting();

    // A routine has thrown and was dropped.
    Event<> ExceptionCatched;

protected:
    // The routine takes its first step at the tree's next update.
    void StartCoroutineInState(std::function<Task<>()> routine);

private:
    Task<> RunRoutine(std::function<Task<>()> routine);

    std::vector<Task<>> _routines;
};

// Runs the first of its states that can run; one that is done hands over to its own branches. Owned by its actor.
class BehaviourTree : public Scope {
public:
    struct Node {
        BehaviourState* State;
        int Order;
        std::list<Node> SubNodes;

        // After all siblings of the same or a lower order.
        Node& AddBranch(BehaviourState& state, int order = 0);
    };

    // The tree keeps the state, which may then sit in any number of nodes.
    BehaviourState& Adopt(std::unique_ptr<BehaviourState> state);
    Node& AddBranch(BehaviourState& state) { return _root.AddBranch(state); }

    void Update();
    // Leaves whatever runs, so that the next update starts afresh.
    void Reset();
    BehaviourState* ActiveState() const { return _activeState; }
    int ExceptionsPerSecond() const { return _exceptionsPerSecond; }

private:
    using Path = std::vector<const Node*>;

    void Execute();
    bool ExecuteRecursive(const std::list<Node>& siblings, bool continuesPrevious);
    void ExitPreviousBelowCurrent();
    void OnStateExceptionCached();

    std::vector<std::unique_ptr<BehaviourState>> _states;
    Node _root{};
    Path _previousPath;
    Path _currentPath;
    BehaviourState* _activeState = nullptr;
    int _exceptionsPerSecond = 0;
    float _firstExceptionTime = 0;
};

} // namespace greenhold
