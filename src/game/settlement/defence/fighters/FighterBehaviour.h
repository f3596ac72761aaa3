#pragma once

#include <string>

#include "engine/flow/BehaviourTree.h"
#include "engine/scene/Component.h"
#include "game/settlement/survivors/FightPose.h"

namespace greenhold {
class Container;
}

namespace greenhold::settlement {

class FighterShooter;
class IHeroAttacker;
class MeleeAttacker;

// A fighter's mind: strike at an enemy within reach, else run to a scared survivor, else hold a place while a raid is
// under way, else walk a circuit of the shelter now and then, else rest by a watch tower.
class FighterBehaviour : public Component, public IFightPose {
public:
    void Inject(Container& container, MeleeAttacker* melee, FighterShooter* shooter);

    IHeroAttacker* Weapon() const { return _weapon; }
    // The name of the active state's type: "none" before the tree is built, empty while no state runs.
    std::string CurrentState() const;
    // Shooting or striking, or squaring up for it.
    bool IsInFightPose() const override;
    // Holding its place in a raid, or shooting from it.
    bool HoldsDefencePoint() const;

private:
    void OnStart() override;
    void OnEnable() override { _tree.Reset(); }
    void OnUpdate() override;

    Container* _container = nullptr;
    IHeroAttacker* _weapon = nullptr;
    MeleeAttacker* _melee = nullptr;
    FighterShooter* _shooter = nullptr;
    BehaviourTree _tree;
    bool _isBuilt = false;

    DESCRIBE(FighterBehaviour, (Component));
};

} // namespace greenhold::settlement
