#pragma once

#include "engine/particles/ParticleSystem.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold {

// A shot that only shows: its users move it and say when it lands. Battles and the settlement's defenders share it.
class SimpleProjectile : public PoolItem {
public:
    void Stop();

    Ref<Object> Inner;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    Ref<ParticleSystem> _effect;

    DESCRIBE(SimpleProjectile, (PoolItem), _effect, Inner);
};

// The gun model in a hero's or a defender's hands: where its shots leave from, their look and its flash.
class Weapon : public Component {
public:
    // Used by the shooters that have no muzzle effect of their own.
    void PlayMuzzleFlash();

    Ref<Object> ShootingPoint;
    Ref<ParticleSystem> MuzzleFlash;
    TemplateOf<SimpleProjectile> Projectile;
    // Made by a hero's shooting controller for the projectiles it fires.
    Ref<Object> MuzzleEffect;

    DESCRIBE(Weapon, (Component), ShootingPoint, MuzzleFlash, Projectile);
};

} // namespace greenhold
