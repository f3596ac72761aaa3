#pragma once

#include "engine/async/Task.h"
#include "game/core/utility/React.h"
#include "game/settlement/defence/Enemy.h"

namespace greenhold {
class Instantiator;
class VFXFactory;
} // namespace greenhold

namespace greenhold::settlement {

class DamageVisualizer;

// Makes the settlement's free-roaming enemies and keeps the live ones. Owned by the settlement's context; the enemies
// belong to the scene.
class EnemiesFactory : public Service {
public:
    EnemiesFactory(Instantiator& instantiator, Enemies& enemies, VFXFactory& effects, DamageVisualizer& damageNumbers);

    // Registered, at the scene's root; the caller sets where it wanders.
    Task<Ref<Enemy>> Create(const EnemyData* data, Vec3 position, Quat rotation);

    ReactList<Ref<Enemy>> List;

private:
    void OnDisposed(Enemy& enemy);

    Instantiator& _instantiator;
    Enemies& _enemies;
    VFXFactory& _effects;
    DamageVisualizer& _damageNumbers;
};

} // namespace greenhold::settlement
