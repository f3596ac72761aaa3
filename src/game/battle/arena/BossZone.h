#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "game/battle/combat/Damage.h"

namespace greenhold::battle {

// What the squad may shoot at in the boss arena: the boss, the enemies left from the road and those it calls in, and
// the bonus barrels. Entries are only added; the dead are passed over.
class BossZoneEnemies {
public:
    void Register(IDamageable& target) { _targets.emplace_back(target); }
    // The nearest that lives; the first of equals. Null when none does.
    IDamageable* GetClosest(Vec3 position) const;
    std::size_t Count() const { return _targets.size(); }

private:
    std::vector<DamageableRef> _targets;
};

// The arena's tile at the road's end: its sphere is the ring that the fight is held inside, with the places where the
// boss's enemies come in and the point past which a companion is let go before the fight.
class BossFightZoneTile : public Component {
public:
    Vec3 Centre() const { return Owner().TransformPoint(Zone().Centre()); }
    float Radius() const { return Zone().Radius() * Owner().WorldScale().x; }
    // Measured in all three dimensions.
    bool InZone(Vec3 position) const { return SqrLength(position - Centre()) <= Radius() * Radius(); }
    // A place outside is brought onto the sphere towards it; callers set its height themselves.
    Vec3 ClampPosition(Vec3 position) const;
    // Uniform over the ring's disc, at the tile's own height.
    Vec3 GetRandomPositionInZone() const;

    Object* AdditionalStopPoint() const { return _additionalStopPoint.Get(); }
    const std::vector<Ref<Object>>& SpawnPoints() const { return _spawnPoints; }
    void CheckContent() const override;

private:
    SphereCollider& Zone() const { return Owner().Require<SphereCollider>(); }

    Ref<Object> _additionalStopPoint;
    std::vector<Ref<Object>> _spawnPoints;

    DESCRIBE(BossFightZoneTile, (Component), _additionalStopPoint, _spawnPoints);
};

} // namespace greenhold::battle
