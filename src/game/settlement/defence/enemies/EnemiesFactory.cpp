/*
 * Builds free-roaming enemies in three ways: new from their data, from a raider, or from a boss.
 * All three share MakeBody, then give the body its health, call Init, listen for its disposal,
 * apply the instantiation and add it to List. They differ in where the look and the health come
 * from, and in whether the enemy has to be registered. List holds an enemy until its object is
 * destroyed, so it also contains bodies that are still sinking, and readers must check IsAlive.
 */
#include "game/settlement/defence/enemies/EnemiesFactory.h"

#include "engine/physics/Collider.h"
#include "game/core/startup/Instantiator.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/combat/HealthBars.h"
#include "game/settlement/defence/boss/RaiderBoss.h"
#include "game/settlement/defence/raids/SimpleRaider.h"

namespace greenhold::settlement {

namespace {

// How far from its breach a raider made free roams.
constexpr float RaidMoveRadius = 100;

} // namespace

EnemiesFactory::EnemiesFactory(Instantiator& instantiator, Enemies& enemies, VFXFactory& effects,
                               HealthBars& healthBars, DamageVisualizer& damageNumbers)
    : _instantiator(instantiator),
      _enemies(enemies),
      _effects(effects),
      _healthBars(healthBars),
      _damageNumbers(damageNumbers) {}

// Gives a body with its look, pose and data but no health yet. Until Init hands it a Destructible,
// IsAlive is false and its updates do nothing. Data has to be set here, since movement, attack and
// death all read it.
Enemy& EnemiesFactory::MakeBody(const EnemyData& data, Skin& skin, Vec3 position, Quat rotation) {
    Enemy& enemy = Instantiate(data.Prefab, &_instantiator.GetInstantiateHolder());
    enemy.Owner().SetName(data.Name());
    enemy.SetSkin(skin);
    enemy.Owner().SetPosition(position);
    enemy.Owner().SetRotation(rotation);
    enemy.Data = &data;
    return enemy;
}

// The asset must not be null, as it is dereferenced at once. MoveRadius stays 0, so the enemy
// stands still until the caller gives it a radius.
Task<Ref<Enemy>> EnemiesFactory::Create(const EnemyData* asset, Vec3 position, Quat rotation) {
    const EnemyData& data = *asset;
    // The look comes before the health, which takes its height from it.
    Skin& skin = Instantiate(data.SkinPrefab, &_instantiator.GetInstantiateHolder());
    Enemy& enemy = MakeBody(data, skin, position, rotation);
    Destructible& destructible =
        enemy.Own(std::make_unique<Destructible>(enemy.Owner(), data.Icon, data.MaxHealth, skin.Height));
    // Init goes ahead of the registration, so the body already listens for its own hits and death
    // when others learn of the enemy.
    enemy.Init(destructible, _effects);
    _enemies.RegisterEnemy(destructible, data);
    _damageNumbers.Subscribe(destructible, true);
    enemy.Disposed.Subscribe(this, &EnemiesFactory::OnDisposed);
    Instantiator::ApplyInstantiate(enemy.Owner());
    List.Add(&enemy);
    co_return &enemy;
}

// Moves the raider's own Destructible into the new body instead of copying it. Damage already
// taken is therefore kept, and RegisterEnemy is not called again.
Task<Ref<Enemy>> EnemiesFactory::ConvertFromSimpleRaider(Ref<SimpleRaider> handle) {
    SimpleRaider& raider = *handle;
    const EnemyData& data = *raider.Data->CommonEnemy;
    Skin* skin = raider.CurrentSkin();
    // Checked before anything is made or taken, so a failure leaves the raider with its health and
    // creates no half-built enemy.
    if (!skin) throw Error("The raider {} has no look to hand on", raider.Owner().Name());
    const Vec3 position = raider.Owner().Position();
    Enemy& enemy = MakeBody(data, *skin, position, raider.Owner().Rotation());
    // The health goes with the body; it keeps its registration, its bar and its numbers.
    Destructible& destructible = enemy.Own(raider.TakeDestructible());
    // The health still points at the raider's object, which the caller removes. It must follow the
    // new body before the bar is refreshed.
    destructible.Transform = &enemy.Owner();
    enemy.MoveCenter = position;
    enemy.MoveRadius = RaidMoveRadius;
    enemy.Init(destructible, _effects);
    enemy.Disposed.Subscribe(this, &EnemiesFactory::OnDisposed);
    enemy.FromRaid = true;
    _healthBars.RefreshTarget(destructible);
    _damageNumbers.Subscribe(destructible, true);
    Instantiator::ApplyInstantiate(enemy.Owner());
    List.Add(&enemy);
    // Killed while it was being handed over: it has missed its death, and plays it now.
    if (!destructible.IsAlive) enemy.PlayDeath();
    co_return &enemy;
}

// Unlike a raider's, the boss's health object stays behind and a new one takes over its figures. A
// boss with 150 left of 400 becomes an enemy with 150 left of 400, whatever MaxHealth its common
// kind has.
Task<Ref<Enemy>> EnemiesFactory::ConvertFromBoss(Ref<RaiderBoss> handle) {
    RaiderBoss& boss = *handle;
    const EnemyData& data = *boss.Data->CommonEnemy;
    Destructible& armored = boss.Target();
    Skin* skin = boss.CurrentSkin();
    if (!skin) throw Error("The boss {} has no look to hand on", boss.Owner().Name());
    const Vec3 position = boss.Owner().Position();
    Enemy& enemy = MakeBody(data, *skin, position, boss.Owner().Rotation());
    Destructible& destructible =
        enemy.Own(std::make_unique<Destructible>(enemy.Owner(), armored.HitIcon, armored.MaxHealth, armored.Height));
    // The new health is built from the maximum alone, so what the boss had left is copied over
    // separately.
    destructible.Health.SetValue(armored.Health.Value());
    // The boss's old health leaves the registry without a reward, and the new one is registered
    // further down, once the body is complete.
    _enemies.RemoveEnemy(armored, false);
    _damageNumbers.Unsubscribe(armored);
    enemy.MoveCenter = position;
    enemy.MoveRadius = RaidMoveRadius;
    enemy.Init(destructible, _effects);
    enemy.Disposed.Subscribe(this, &EnemiesFactory::OnDisposed);
    enemy.FromRaid = true;
    // As big as the boss was, to taps and shots.
    for (CapsuleCollider* collider : enemy.Owner().GetAll<CapsuleCollider>()) boss.ColliderInfo.ApplyTo(*collider);
    _enemies.RegisterEnemy(destructible, data);
    _healthBars.AddAlivable(destructible, HitSource::Game);
    _damageNumbers.Subscribe(destructible, true);
    Instantiator::ApplyInstantiate(enemy.Owner());
    List.Add(&enemy);
    co_return &enemy;
}

// Tied to the object's end and not to the death, so an enemy removed while alive leaves the list
// too.
void EnemiesFactory::OnDisposed(Enemy& enemy) {
    List.Remove(&enemy);
}

} // namespace greenhold::settlement
