/*
 * Runs a battle without a level flow: OnStart makes the squad, spreads the horde over the field
 * and subscribes to deaths, and the update methods then drive the squad by hand. Each death leads
 * back to SpawnOne, whether the squad's shots or the Fire loop caused it.
 */
#include "game/battle/levels/EnemiesBench.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/Movement.h"
#include "game/battle/squad/SquadStates.h"

namespace greenhold::battle {

REGISTER(EnemiesBench);

void EnemiesBench::OnStart() {
    HeroesSquad& squad = _heroesFactory->CreateSquad();
    _squad = squad;
    for (const auto& hero : _heroes)
        // They stand their ground, so that the count of enemies is what is timed.
        if (Hero* made = _heroesFactory->Create(hero)) made->Health->SetValue(1e9f);
    squad.SetInitialBattlePower(1000);
    squad.Activate();
    squad.Movement().SetMoveDirection(SquadRunDirection::InPlace);
    if (_input) squad.StartShooting(*_input, true);
    // Subscribed before the first enemy is made, so that no death is missed. A fire rate of zero
    // also turns the replacing off, even with an input.
    _factory->OnEnemyDie.Subscribe(this, [this] {
        if (_fireRate > 0) SpawnOne(_far);
    });
    // Spaced evenly from near up to, but not including, far: of 150 between 12 and 70, number 75
    // stands at 41.
    for (int i = 0; i < _count; ++i) SpawnOne(_near + (_far - _near) * static_cast<float>(i) / _count);
    if (_boss) _factory->Create(*_boss, {0, 0, _near + (_far - _near) / 2}, 1);
    if (!_input && _fireRate > 0) Fire().Within(WhileActive());
}

void EnemiesBench::SpawnOne(float z) {
    if (_kinds.empty()) return;
    // The running count takes the kinds in turn, and goes on through replacements.
    EnemyData& kind = *_kinds[_spawned++ % _kinds.size()];
    _factory->Create(kind, {Random::Range(-_fieldWidth / 2, _fieldWidth / 2), 0, z}, 1);
}

void EnemiesBench::OnFixedUpdate() {
    if (_squad) _squad->FixedTick();
}

void EnemiesBench::OnUpdate() {
    if (_squad) _squad->Tick();
}

Task<> EnemiesBench::Fire() {
    for (;;) {
        // Waiting first keeps the loop from spinning when there is no target. OnStart starts it
        // only for a positive rate, so the division holds.
        co_await Delay(1 / _fireRate);
        Enemy* nearest = nullptr;
        for (Enemy* enemy : _factory->Enemies())
            if (enemy->IsAlive() && enemy->Grade != EnemyPowerType::Boss &&
                (!nearest || enemy->Position().z < nearest->Position().z))
                nearest = enemy;
        if (!nearest) continue;
        DamagedInfo shot;
        shot.Damage = nearest->HealthValue();
        nearest->TakeDamage(shot);
    }
}

} // namespace greenhold::battle
