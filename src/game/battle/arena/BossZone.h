#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "game/battle/combat/Damage.h"

namespace greenhold::battle {

// What the squad may shoot at in the boss arena.
class BossZoneEnemies {
public:
    void Register(IDamageable& target) { _targets.emplace_back(target); }
    // The nearest that lives; the first of equals. Null when none does.
    IDamageable* GetClosest(Vec3 position) const;

private:
    std::vector<DamageableRef> _targets;
};

// The arena's tile: its sphere is the ring that the squad is held inside.
class BossFightZoneTile : public Component {
public:
    Vec3 Centre() const { return Owner().TransformPoint(Zone().Centre()); }
    float Radius() const { return Zone().Radius() * Owner().WorldScale().x; }

private:
    SphereCollider& Zone() const { return Owner().Require<SphereCollider>(); }

    DESCRIBE(BossFightZoneTile, (Component));
};

} // namespace greenhold::battle
