#include "game/settlement/defence/fighters/FighterBehaviour.h"

#include "engine/di/Container.h"
#include "game/settlement/defence/fighters/FighterStates.h"

namespace greenhold::settlement {

REGISTER(FighterBehaviour);

void FighterBehaviour::Inject(Container& container, MeleeAttacker* melee) {
    _container = &container;
    _melee = melee;
    _weapon = melee;
}

std::string FighterBehaviour::CurrentState() const {
    if (!_isBuilt) return "none";
    const State* state = _tree.ActiveState();
    return state ? TypeId(typeid(*state)).Name() : "";
}

bool FighterBehaviour::IsInFightPose() const {
    const State* state = _tree.ActiveState();
    return state && typeid(*state) == typeid(MeleeAttackState);
}

bool FighterBehaviour::HoldsDefencePoint() const {
    const State* state = _tree.ActiveState();
    return state && typeid(*state) == typeid(DefenseTowersNew);
}

void FighterBehaviour::OnStart() {
    Container& container = *_container;
    if (_melee) {
        _tree.AddBranch(_tree.Adopt(container.Create<MeleeAttackState>()));
        _tree.AddBranch(_tree.Adopt(container.Create<MoveToMeleeAttack>()));
    }
    _tree.AddBranch(_tree.Adopt(container.Create<DefenseSurvivors>()));
    _tree.AddBranch(_tree.Adopt(container.Create<DefenseTowersNew>()));
    _tree.AddBranch(_tree.Adopt(container.Create<PatrolShelter>()));
    _tree.AddBranch(_tree.Adopt(container.Create<RestingNearTower>()));
    _isBuilt = true;
}

void FighterBehaviour::OnUpdate() {
    if (!_isBuilt) return;
    if (_weapon) _weapon->Update();
    _tree.Update();
}

} // namespace greenhold::settlement
