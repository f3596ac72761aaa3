/*
 * Stands a squad in rows of three and spreads enemies evenly over the field's depth, with a boss
 * half-way if one is set. After that, updates run a shot clock: when it is due, the living enemy
 * with the lowest z, bosses aside, takes damage equal to its remaining health, and one new enemy
 * is created at the far end.
 */
#include "game/battle/enemies/EnemiesBench.h"

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

REGISTER(EnemiesBench);

void EnemiesBench::OnStart() {
    auto& squad = Object::Create("Squad").Add<HeroesSquad>();
    _heroesFactory->SetSquad(&squad);
    for (int i = 0; i < _heroes; ++i) {
        // Odd rows shift by half a gap, so hero 4 stands at x 1.25, z -2.5.
        const Vec3 at((i % 3 - 1) * 2.5f + (i / 3 % 2) * 1.25f, 0, -2.5f * (i / 3));
        Object& body =
            _hero ? Instantiate(*_hero, at, NoRotation, &squad.Owner()) : Object::Create("Hero", &squad.Owner());
        body.SetPosition(at);
        auto& hero = body.GetOrAdd<Hero>();
        // They stand; only the count of enemies is timed.
        hero.GetHealth().SetValue(1e9f);
        squad.Add(hero);
    }
    for (int i = 0; i < _count; ++i) SpawnOne(_near + (_far - _near) * static_cast<float>(i) / _count);
    if (_boss) _factory->Create(*_boss, {0, 0, _near + (_far - _near) / 2}, 1);
}

void EnemiesBench::SpawnOne(float z) {
    if (_kinds.empty()) return;
    EnemyData& kind = *_kinds[_spawned++ % _kinds.size()];
    _factory->Create(kind, {Random::Range(-_fieldWidth / 2, _fieldWidth / 2), 0, z}, 1);
}

void EnemiesBench::OnUpdate() {
    _sinceShot += Time::Delta();
    if (_fireRate <= 0 || _sinceShot < 1 / _fireRate) return;
    // Starting again from zero drops any surplus time, so one update fires at most once, however
    // high the rate.
    _sinceShot = 0;
    Enemy* nearest = nullptr;
    for (Enemy* enemy : _factory->Enemies())
        if (enemy->IsAlive() && enemy->Grade != EnemyPowerType::Boss &&
            (!nearest || enemy->Position().z < nearest->Position().z))
            nearest = enemy;
    if (!nearest) return;
    DamagedInfo shot;
    shot.Damage = nearest->HealthValue();
    nearest->TakeDamage(shot);
    SpawnOne(_far);
}

} // namespace greenhold::battle
