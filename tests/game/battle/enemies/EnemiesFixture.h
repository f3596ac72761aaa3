#pragma once

#include <string>

#include "engine/assets/Content.h"
#include "engine/scene/World.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/combat/Health.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/EnemyStates.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "support/GameTest.h"

namespace greenhold::battle {

// The enemies' test scene: five heroes stand on the road, and nothing else moves until a test makes its enemies.
class EnemiesFixture : public GameTest {
protected:
    static constexpr float FrameSeconds = 1.f / 60;

    void SetUp() override {
        Enter("EnemiesTest");
        Squad = Get<HeroesFactory>().Squad();
        _spares = Squad->Heroes();
        Get<EnemyEvents>().Died.Subscribe(&Own, [this](Enemy& enemy) { Deaths.push_back(&enemy); });
    }

    // One of the squad's heroes, moved there; those that no test has asked for leave the squad with the first enemy.
    Hero& AddHero(Vec3 at, float health = 100, HeroName name = HeroName::Default) {
        if (_used >= _spares.size()) throw Error("the test scene has only {} heroes", _spares.size());
        Hero& hero = *_spares[_used++];
        hero.Owner().SetPosition(at);
        hero.Health->SetValue(health);
        hero.Name = name;
        return hero;
    }

    // A rewarded companion of the squad, without a body, standing where the test puts it.
    AdditionalHero& AddCompanion(Vec3 at, float health) {
        auto& companion =
            Spawn("{layer: Player, Health: {}, MeleeAttack: {}, AdditionalHero: {}}").Require<AdditionalHero>();
        companion.Health->SetValue(health);
        Squad->Add(companion);
        companion.Owner().SetPosition(at);
        return companion;
    }

    Object& Spawn(const std::string& yaml) {
        const std::string path = fmt::format("templates/EnemiesTest{}", ++_spawned);
        Global<Content>().AddText(path, yaml);
        return Instantiate(Content::Load<Template>(path));
    }

    // Standing still unless given a speed, with 100 health and a blow of 10 once a second.
    Enemy& MakeEnemy(Vec3 at, const std::string& yaml = "{like: templates/battle/enemies/kinds/zombie-small}") {
        DismissSpares();
        auto& enemy = Spawn(yaml).Require<Enemy>();
        enemy.Owner().SetPosition(at);
        enemy.Owner().SetRotation(AngleAxis(180, Axis::Up));
        enemy.SetSquad(Squad);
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

    void Step(int frames = 1) { Play(frames * FrameSeconds); }
    void Play(float seconds) { GameTest::Play(fmt::format("wait {}", seconds)); }

    static DamagedInfo Hit(float damage, float push = 1) {
        DamagedInfo info;
        info.Damage = damage;
        info.PushMultiplier = push;
        return info;
    }

    HeroesSquad* Squad = nullptr;
    std::vector<Enemy*> Deaths;
    Scope Own;

private:
    void DismissSpares() {
        for (; _used < _spares.size(); ++_used) _spares[_used]->Die();
    }

    std::vector<Ref<Hero>> _spares;
    std::size_t _used = 0;
    int _spawned = 0;
};

} // namespace greenhold::battle
