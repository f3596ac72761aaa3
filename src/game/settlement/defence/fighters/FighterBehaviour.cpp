/*
 * Builds a fighter's behaviour tree from the weapon it was given and reports on whichever state is
 * active. Inject must run before OnStart, which creates the states through the container; each
 * frame OnUpdate refreshes the weapon before the tree acts on it.
 */
#include "game/settlement/defence/fighters/FighterBehaviour.h"

#include "engine/di/Container.h"
#include "game/settlement/defence/fighters/FighterStates.h"

namespace greenhold::settlement {

REGISTER(FighterBehaviour);

void FighterBehaviour::Inject(Container& container, MeleeAttacker* melee, FighterShooter* shooter) {
    _container = &container;
    _melee = melee;
    _shooter = shooter;
    // With both given, the melee weapon is the one updated and returned; with neither, this is
    // null and OnUpdate skips it.
    _weapon = melee ? static_cast<IHeroAttacker*>(melee) : shooter ? &shooter->Weapon : nullptr;
}

std::string FighterBehaviour::CurrentState() const {
    if (!_isBuilt) return "none";
    const BehaviourState* state = _tree.ActiveState();
    return state ? TypeId(typeid(*state)).Name() : "";
}

bool FighterBehaviour::IsInFightPose() const {
    const BehaviourState* state = _tree.ActiveState();
    return state && (typeid(*state) == typeid(MeleeAttackState) || typeid(*state) == typeid(Shooting));
}

bool FighterBehaviour::HoldsDefencePoint() const {
    const BehaviourState* state = _tree.ActiveState();
    return state && (typeid(*state) == typeid(DefenseTowersNew) || typeid(*state) == typeid(Shooting));
}

void FighterBehaviour::OnStart() {
    Container& container = *_container;
    if (_shooter) _tree.AddBranch(_tree.Adopt(container.Create<Shooting>()));
    if (_melee) {
        _tree.AddBranch(_tree.Adopt(container.Create<MeleeAttackState>()));
        _tree.AddBranch(_tree.Adopt(container.Create<MoveToMeleeAttack>()));
    }
    _tree.AddBranch(_tree.Adopt(container.Create<DefenseSurvivors>()));
    _tree.AddBranch(_tree.Adopt(container.Create<DefenseTowersNew>()));
    _tree.AddBranch(_tree.Adopt(container.Create<PatrolShelter>()));
    // Its CanExecute always says yes, so it is added last, as the fallback when no other state
    // wants to run.
    _tree.AddBranch(_tree.Adopt(container.Create<RestingNearTower>()));
    _isBuilt = true;
}

void FighterBehaviour::OnUpdate() {
    if (!_isBuilt) return;
    if (_weapon) _weapon->Update();
    _tree.Update();
}

} // namespace greenhold::settlement
