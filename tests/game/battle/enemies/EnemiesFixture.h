#pragma once

#include <string>

#include "engine/assets/Content.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/EnemyStates.h"
#include "game/battle/squad/HeroesSquad.h"
#include "support/EngineTest.h"

namespace greenhold::battle {

// A squad of stand-in heroes, and enemies made from the game's own templates, without a battle around them.
class EnemiesFixture : public EngineTest {
protected:
    EnemiesFixture() : Squad(Object::Create("Squad").Add<HeroesSquad>()) {
        Events.Died.Subscribe(&Own, [this](Enemy& enemy) { Deaths.push_back(&enemy); });
    }

    Hero& AddHero(Vec3 at, float health = 100, HeroName name = HeroName::Default) {
        auto& hero = Object::Create("Hero", &Squad.Owner()).Add<Hero>();
        hero.Owner().SetPosition(at);
        hero.GetHealth().SetValue(health);
        hero.Name = name;
        Squad.Add(hero);
        return hero;
    }

    // Standing still unless given a speed, with 100 health and a blow of 10 once a second.
    Enemy& MakeEnemy(Vec3 at, const std::string& yaml = "{like: templates/battle/enemies/kinds/zombie-small}") {
        auto& enemy = Spawn(yaml).Require<Enemy>();
        enemy.Owner().SetPosition(at);
        enemy.Owner().SetRotation(AngleAxis(180, Axis::Up));
        enemy.Events = &Events;
        enemy.SetSquad(&Squad);
        enemy.Movement->Setup(0);
        AttackStats stats;
        stats.Damage = 10;
        stats.AttackDelay = 1;
        stats.AttackRange = 1;
        enemy.Attack.Setup(enemy, stats);
        enemy.Health->SetValue(100);
        return enemy;
    }

    Enemy& MakeWalker(Vec3 at, std::optional<TypeId> initial = TypeId::Of<RunningToTargetEnemyState>()) {
        Enemy& enemy = MakeEnemy(at);
        enemy.SetStates(EnemyStateMachine::CreateStates(enemy), initial);
        return enemy;
    }

    static DamagedInfo Hit(float damage, float push = 1) {
        DamagedInfo info;
        info.Damage = damage;
        info.PushMultiplier = push;
        return info;
    }

    EnemyEvents Events;
    HeroesSquad& Squad;
    std::vector<Enemy*> Deaths;
};

} // namespace greenhold::battle
