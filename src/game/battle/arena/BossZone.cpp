#include "game/battle/arena/BossZone.h"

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

} // namespace greenhold::battle
