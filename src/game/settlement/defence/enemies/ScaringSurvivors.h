#pragma once

#include <unordered_set>

#include "engine/di/Lifecycle.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"

namespace greenhold::settlement {

class LocationSurvivors;

// Marks, after each frame's updates, the survivors that an enemy is biting, so that they cower. Owned by the
// settlement's context.
class ScaringSurvivors : public Service, public ILateTickable {
public:
    ScaringSurvivors(EnemiesFactory& enemies, LocationSurvivors& survivors)
        : _enemies(enemies), _survivors(survivors) {}

    void LateTick() override;

private:
    EnemiesFactory& _enemies;
    LocationSurvivors& _survivors;
    std::unordered_set<const InGameSurvivor*> _scaring;
};

// Shows where a bullet struck an enemy. Owned by the settlement's context.
class HitEffectsSpawner : public Service {
public:
    HitEffectsSpawner(Enemies& enemies, VFXFactory& effects);

private:
    void OnEnemyAdded(Destructible& enemy);
    void OnEnemyRemoved(Destructible& enemy, bool hasReward);
    void OnHitted(float damage, DamageType type, Vec3 from, Destructible& victim);

    VFXFactory& _effects;
};

} // namespace greenhold::settlement
