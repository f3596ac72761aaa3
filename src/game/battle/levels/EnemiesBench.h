#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Template.h"
#include "game/battle/levels/EnemiesFactory.h"

namespace greenhold::battle {

class Hero;
class HeroesFactory;
class HeroesSquad;
class InputHandler;

// For timing and looking: a squad that stands and shoots, and a horde that keeps coming at it. Whoever dies is
// replaced at the far end of the field, so that the count holds; without an input the squad only stands, and every so
// often the nearest enemy falls as if shot.
class EnemiesBench : public Component {
public:
    void Inject(EnemiesFactory& enemies, HeroesFactory& heroes) {
        _factory = &enemies;
        _heroesFactory = &heroes;
    }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void SpawnOne(float nearest);
    // Without an input, kills the nearest enemy at the fire rate.
    Task<> Fire();

    EnemiesFactory* _factory = nullptr;
    HeroesFactory* _heroesFactory = nullptr;
    std::vector<EnemyData*> _kinds;
    EnemyData* _boss = nullptr;
    std::vector<TemplateOf<Hero>> _heroes;
    Ref<InputHandler> _input;
    int _count = 150;
    // Kills a second.
    float _fireRate = 10;
    float _fieldWidth = 9;
    float _near = 12;
    float _far = 70;
    int _spawned = 0;
    Ref<HeroesSquad> _squad;

    DESCRIBE(EnemiesBench, (Component), _kinds, _boss, _heroes, _input, _count, _fireRate, _fieldWidth, _near, _far);
};

} // namespace greenhold::battle
