/*
 * Answers where things are in the boss arena: which registered target is nearest, where a place
 * outside the ring is pulled back to, and where a random place in it falls. The ring's centre and
 * radius are worked out from the sphere collider at each call, so they follow the tile when it is
 * moved or scaled.
 */
#include "game/battle/arena/BossZone.h"

#include "engine/base/Error.h"
#include "engine/base/Random.h"

namespace greenhold::battle {

REGISTER(BossFightZoneTile);

IDamageable* BossZoneEnemies::GetClosest(Vec3 position) const {
    IDamageable* closest = nullptr;
    float nearest = Infinity;
    for (const DamageableRef& target : _targets) {
        if (!target || !target->IsAlive()) continue;
        const float distance = SqrLength(target->Position() - position);
        if (distance >= nearest) continue;
        nearest = distance;
        closest = target.Get();
    }
    return closest;
}

Vec3 BossFightZoneTile::ClampPosition(Vec3 position) const {
    const Vec3 centre = Centre();
    const Vec3 offset = position - centre;
    const float radius = Radius();
    if (SqrLength(offset) <= radius * radius) return position;
    return centre + Normalized(offset) * radius;
}

Vec3 BossFightZoneTile::GetRandomPositionInZone() const {
    // The disc lies flat: its second coordinate becomes an offset along z.
    const Vec2 point = Random::InsideUnitCircle() * Radius();
    const Vec3 origin = Owner().Position();
    return {origin.x + point.x, origin.y, origin.z + point.y};
}

void BossFightZoneTile::CheckContent() const {
    Zone();
    for (const Ref<Object>& point : _spawnPoints)
        if (!point) throw Error("a spawn point of the arena is missing");
}

} // namespace greenhold::battle
