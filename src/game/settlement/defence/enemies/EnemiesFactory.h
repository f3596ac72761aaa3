#pragma once

#include "engine/async/Task.h"
#include "game/core/utility/React.h"
#include "game/settlement/defence/enemies/Enemy.h"

namespace greenhold {
class Instantiator;
class VFXFactory;
} // namespace greenhold

namespace greenhold::settlement {

class DamageVisualizer;
class HealthBars;
class RaiderBoss;
class SimpleRaider;

// Makes the settlement's free-roaming enemies and keeps the live ones. Owned by the settlement's context; the enemies
// belong to the scene.
class EnemiesFactory : public Service {
public:
    EnemiesFactory(Instantiator& instantiator, Enemies& enemies, VFXFactory& effects, HealthBars& healthBars,
                   DamageVisualizer& damageNumbers);

    // Registered, at the scene's root; the caller sets where it wanders.
    Task<Ref<Enemy>> Create(const EnemyData* data, Vec3 position, Quat rotation);
    // A raider past a fallen gate, with its health, its registration and its bar; it hunts within 100 of where it
    // stood. The caller removes the raider's object.
    Task<Ref<Enemy>> ConvertFromSimpleRaider(Ref<SimpleRaider> raider);
    // A boss past the gate, as its common kind, with its health and its shape; the boss's armour is gone and its
    // death pays nothing. The caller clears and removes the boss.
    Task<Ref<Enemy>> ConvertFromBoss(Ref<RaiderBoss> boss);

    ReactList<Ref<Enemy>> List;

private:
    void OnDisposed(Enemy& enemy);
    Enemy& MakeBody(const EnemyData& data, Skin& skin, Vec3 position, Quat rotation);

    Instantiator& _instantiator;
    Enemies& _enemies;
    VFXFactory& _effects;
    HealthBars& _healthBars;
    DamageVisualizer& _damageNumbers;
};

} // namespace greenhold::settlement
