#pragma once

#include <string>

#include "engine/flow/BehaviourTree.h"
#include "game/settlement/survivors/Survivor.h"

namespace greenhold {
class Container;
}

namespace greenhold::settlement {

// Builds a worker's behaviour tree and updates it every frame. A worker whose routines keep failing is switched off for
// a moment, and starts afresh.
class WorkerBehaviour : public Component {
public:
    void Inject(Container& container) { _container = &container; }

    // Once. Without any states of its own the worker gets the usual tree.
    void Setup(const WorkerBehaviourStatesConfig* config);
    void Reset() { _tree.Reset(); }
    const BehaviourState* ActiveState() const { return _tree.ActiveState(); }
    // The name of the active state's type, or "none".
    std::string CurrentState() const;

private:
    void OnEnable() override { Reset(); }
    void OnUpdate() override;

    void SetupDefault();
    BehaviourState& CreateStateByType(WorkerStateType type);

    Container* _container = nullptr;
    BehaviourTree _tree;

    DESCRIBE(WorkerBehaviour, (Component));
};

} // namespace greenhold::settlement
