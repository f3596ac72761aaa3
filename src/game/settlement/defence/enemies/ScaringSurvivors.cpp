/*
 * Holds two independent reactions to fights. One marks, each frame, the survivors whose attacker
 * is alive and in biting range; the other shows an effect where a bullet hits a registered enemy.
 * The marking takes its enemies from the factory's list, the effects from the registry's events.
 */
#include "game/settlement/defence/enemies/ScaringSurvivors.h"

#include "game/presentation/effects/VFXFactory.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {

void ScaringSurvivors::LateTick() {
    // Built anew each frame, so a survivor whose enemy has died, moved off or changed target loses
    // the mark in this same pass.
    _scaring.clear();
    for (const Ref<Enemy>& enemy : _enemies.List.Snapshot()) {
        if (!enemy || !enemy->IsAlive() || !enemy->Target || _scaring.contains(enemy->Target.Get())) continue;
        if (!enemy->IsTargetInRange()) continue;
        // The first enemy in the list wins a survivor.
        _scaring.insert(enemy->Target.Get());
        enemy->Target->ScaredByEnemy = enemy;
    }
    for (const Ref<InGameSurvivor>& survivor : _survivors.InGame.Snapshot()) {
        if (!survivor) continue;
        const bool isScared = _scaring.contains(survivor.Get());
        // ScaredByEnemy is settled before Scared changes, so whoever reacts to Scared already
        // finds the right enemy, or none.
        if (!isScared) survivor->ScaredByEnemy = nullptr;
        survivor->Scared.SetValue(isScared);
    }
}

HitEffectsSpawner::HitEffectsSpawner(Enemies& enemies, VFXFactory& effects) : _effects(effects) {
    enemies.Added.Subscribe(this, &HitEffectsSpawner::OnEnemyAdded);
    enemies.Removed.Subscribe(this, &HitEffectsSpawner::OnEnemyRemoved);
}

void HitEffectsSpawner::OnEnemyAdded(Destructible& enemy) {
    enemy.Hitted.Subscribe(this, &HitEffectsSpawner::OnHitted);
}

void HitEffectsSpawner::OnEnemyRemoved(Destructible& enemy, bool) {
    enemy.Hitted.Unsubscribe(this, &HitEffectsSpawner::OnHitted);
}

// Places the effect half a unit from the victim's centre towards the shooter and 1 up. A shot from
// (0, 0, 0) at an enemy at (10, 0, 0) shows at (9.5, 1, 0). If both points coincide, only the lift
// remains.
void HitEffectsSpawner::OnHitted(float, DamageType type, Vec3 from, Destructible& victim) {
    if (type != DamageType::Bullet || !victim.Transform) return;
    const Vec3 centre = victim.Transform->Position();
    const Vec3 way = centre - from;
    const float distance = glm::length(way);
    const Vec3 back = distance > 1e-5f ? way / distance : Vec3(0);
    _effects.Create(VFXType::BulletHit, centre - back * 0.5f + Vec3(0, 1, 0), NoRotation, true);
}

} // namespace greenhold::settlement
