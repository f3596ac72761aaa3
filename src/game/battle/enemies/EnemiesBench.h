#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "game/battle/enemies/EnemiesFactory.h"

namespace greenhold::battle {

class HeroesFactory;

// For timing and looking: a standing squad and a horde that keeps coming at it. Every so often the nearest enemy is
// shot dead, and another takes its place at the far end of the field, so that the count holds.
class EnemiesBench : public Component {
public:
    void Inject(EnemiesFactory& enemies, HeroesFactory& heroes) {
        _factory = &enemies;
        _heroesFactory = &heroes;
    }

private:
    void OnStart() override;
    void OnUpdate() override;
    void SpawnOne(float nearest);

    EnemiesFactory* _factory = nullptr;
    HeroesFactory* _heroesFactory = nullptr;
    std::vector<EnemyData*> _kinds;
    EnemyData* _boss = nullptr;
    Template* _hero = nullptr;
    int _heroes = 5;
    int _count = 150;
    // Kills a second.
    float _fireRate = 10;
    float _fieldWidth = 9;
    float _near = 12;
    float _far = 70;
    float _sinceShot = 0;
    int _spawned = 0;

    DESCRIBE(EnemiesBench, (Component), _kinds, _boss, _hero, _heroes, _count, _fireRate, _fieldWidth, _near, _far);
};

} // namespace greenhold::battle
