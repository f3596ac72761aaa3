/*
 * Assembles the tree of states that decides what a worker does, and runs it every frame. A kind's
 * own list becomes a flat row of branches, while the usual tree puts the work under a check of
 * health. The container creates the states with what they need, and the tree adopts them. Inject
 * must come before Setup, and Setup only adds branches, so a second call would double them. If too
 * many exceptions come from the tree, the whole owner pauses, and OnEnable resets the tree on its
 * return.
 */
#include "game/settlement/survivors/WorkerBehaviour.h"

#include "engine/di/Container.h"
#include "game/settlement/survivors/CarryingStates.h"
#include "game/settlement/survivors/RestingStates.h"
#include "game/settlement/survivors/WorkStates.h"

namespace greenhold::settlement {
namespace {

// Five are still put up with; the sixth brings the pause.
constexpr int MostExceptionsPerSecond = 5;
constexpr float TimeOut = 0.33f;

} // namespace

REGISTER(WorkerBehaviour);

void WorkerBehaviour::Setup(const WorkerBehaviourStatesConfig* config) {
    if (!config || config->States.empty()) return SetupDefault();
    // The order of the list is the order of urgency. Nothing is nested here, so
    // IsGoodHealthCondition in such a list guards no other state.
    for (const WorkerStateType type : config->States) _tree.AddBranch(CreateStateByType(type));
}

std::string WorkerBehaviour::CurrentState() const {
    const BehaviourState* state = _tree.ActiveState();
    // Dereferencing the state makes typeid give its actual type rather than BehaviourState.
    return state ? TypeId(typeid(*state)).Name() : "none";
}

void WorkerBehaviour::OnUpdate() {
    _tree.Update();
    if (_tree.ExceptionsPerSecond() <= MostExceptionsPerSecond) return;
    // Switches off the whole object, not just this component, so a routine that fails every frame
    // cannot go on doing so without a break.
    Owner().SetActive(false);
    After(this, TimeOut, [this] { Owner().SetActive(true); });
}

void WorkerBehaviour::SetupDefault() {
    using Type = WorkerStateType;
    // Created once and hung in two places below, so the healthy and the hurt worker share one
    // delivering state and one resting state, with whatever these remember.
    BehaviourState& delivering = CreateStateByType(Type::SuppliesDelivering);
    BehaviourState& resting = CreateStateByType(Type::RestingNearCentralBuilding);

    _tree.AddBranch(CreateStateByType(Type::Agony));
    _tree.AddBranch(CreateStateByType(Type::InterruptAnimation));
    BehaviourTree::Node& healthy = _tree.AddBranch(CreateStateByType(Type::IsGoodHealthCondition));
    // Branches go in with the most urgent first: a fright comes before the building, and the
    // building before gathering.
    for (const Type type : {Type::Scaring, Type::GoToWork, Type::SuppliesGathering})
        healthy.AddBranch(CreateStateByType(type));
    healthy.AddBranch(delivering);
    for (const Type type :
         {Type::WorkingOnConstructionSite, Type::PreparingToConstruct, Type::RestingNearSpecializationBuilding})
        healthy.AddBranch(CreateStateByType(type));
    // Last among the healthy branches, for when no work applies.
    healthy.AddBranch(resting);
    // A hurt worker only brings in what it carries.
    _tree.AddBranch(delivering);
    _tree.AddBranch(resting);
}

BehaviourState& WorkerBehaviour::CreateStateByType(WorkerStateType type) {
    using Type = WorkerStateType;
    Container& container = *_container;
    switch (type) {
        case Type::Agony: return _tree.Adopt(container.Create<Agony>());
        case Type::InterruptAnimation: return _tree.Adopt(container.Create<InterruptAnimation>());
        case Type::IsGoodHealthCondition: return _tree.Adopt(container.Create<IsGoodHealthCondition>());
        case Type::Scaring: return _tree.Adopt(container.Create<Scaring>());
        case Type::GoToWork: return _tree.Adopt(container.Create<GoToWork>());
        case Type::SuppliesGathering: return _tree.Adopt(container.Create<SuppliesGathering>());
        case Type::SuppliesDelivering: return _tree.Adopt(container.Create<SuppliesDelivering>());
        case Type::WorkingOnConstructionSite: return _tree.Adopt(container.Create<WorkingOnConstructionSite>());
        case Type::PreparingToConstruct: return _tree.Adopt(container.Create<PreparingToConstruct>());
        case Type::RestingNearSpecializationBuilding:
            return _tree.Adopt(container.Create<RestingNearSpecializationBuilding>());
        case Type::RestingNearCentralBuilding: return _tree.Adopt(container.Create<RestingNearCentralBuilding>());
    }
    // Every entry of the enum has its case above, so only a value outside it gets here. A new
    // state needs a case of its own, or Setup throws.
    throw Error("There is no worker state {}", type);
}

} // namespace greenhold::settlement
