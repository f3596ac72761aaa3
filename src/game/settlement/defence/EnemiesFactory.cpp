/*
 * Builds an enemy from its data in one pass: body and skin, then health, then the registrations,
 * and last its release into the scene. List holds it from then until its Disposed event.
 */
#include "game/settlement/defence/EnemiesFactory.h"

#include "game/core/startup/Instantiator.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/defence/HealthBars.h"

namespace greenhold::settlement {

EnemiesFactory::EnemiesFactory(Instantiator& instantiator, Enemies& enemies, VFXFactory& effects,
                               DamageVisualizer& damageNumbers)
    : _instantiator(instantiator), _enemies(enemies), _effects(effects), _damageNumbers(damageNumbers) {}

Task<Ref<Enemy>> EnemiesFactory::Create(const EnemyData* asset, Vec3 position, Quat rotation) {
    const EnemyData& data = *asset;
    Object& holder = _instantiator.GetInstantiateHolder();
    Enemy& enemy = Instantiate(data.Prefab, &holder);
    Skin& skin = Instantiate(data.SkinPrefab, &holder);
    enemy.Owner().SetName(data.Name());
    enemy.SetSkin(skin);
    enemy.Owner().SetPosition(position);
    enemy.Owner().SetRotation(rotation);
    enemy.Data = &data;
    // Needs the skin first, for its height. The enemy owns the destructible, which Init, the
    // registry and the damage numbers then use.
    Destructible& destructible =
        enemy.Own(std::make_unique<Destructible>(enemy.Owner(), data.Icon, data.MaxHealth, skin.Height));
    enemy.Init(destructible, _effects);
    _enemies.RegisterEnemy(destructible, data);
    _damageNumbers.Subscribe(destructible, true);
    enemy.Disposed.Subscribe(this, &EnemiesFactory::OnDisposed);
    // Comes after the setup, so that the enemy leaves the holder with its skin, health and
    // subscriptions in place.
    Instantiator::ApplyInstantiate(enemy.Owner());
    List.Add(&enemy);
    co_return &enemy;
}

void EnemiesFactory::OnDisposed(Enemy& enemy) {
    List.Remove(&enemy);
}

} // namespace greenhold::settlement
