/*
 * Follows enemies through the factory that makes them: their speed and strength for the chosen
 * level, their count, their return to the pool, and the firing zone that raises its own group.
 * Tests choose a level first, since the factory reads it when it creates an enemy, and then
 * compare the enemy with the content it was made from. The scene is entered on the first call for
 * the factory. Deaths are caused directly with Die, and time is played where pooling or spawning
 * needs it.
 */
#include "engine/assets/Content.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/combat/Health.h"
#include "game/battle/enemies/BossStates.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/levels/FiringZone.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/SquadStates.h"
#include "game/battle/ui/EnemiesCounterView.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

class EnemiesFactoryTest : public GameTest {
protected:
    // These values are passed on as level indices, so their order has to match the levels of the
    // test scene.
    enum Level { Forward, InPlace, Backward, Explosion, FixedSpeed };

    // Enters the scene once, on first use. Squad does not do this, so Factory or SetLevel has to
    // be called before it.
    EnemiesFactory& Factory() {
        if (!_entered) Enter("EnemiesTest"), _entered = true;
        return Get<EnemiesFactory>();
    }
    void SetLevel(Level level) {
        Factory();
        Get<BattleLevelsProgression>().SetLevel(level);
    }
    HeroesSquad* Squad() { return Get<HeroesFactory>().Squad(); }
    // Loading a kind again gives the same object, which lets the firing zone's test compare kinds
    // by address.
    static const EnemyData& Kind(const std::string& name) {
        return Content::Load<EnemyData>("balance/battle/enemies/kinds/" + name);
    }

private:
    bool _entered = false;
};

TEST_F(EnemiesFactoryTest, WalksInAtTheFieldsPaceLessTheSquadsOrAtTheLevelsOwn) {
    Factory();
    const EnemyData& quick = Kind("spider-green");
    // The speeds below rest on this duration, so a change of content is reported here and not as a
    // wrong speed.
    ASSERT_FLOAT_EQ(quick.Settings->Base.MoveDuration, 2.5f);
    // Against a standing squad the pace is 16.6. A squad running forward at 8.5 brings it down to
    // 8.1, one backing off at 4.75 raises it to 21.35, and a level with its own speed ignores the
    // squad.
    for (const auto [level, direction, speed] : {std::tuple{Forward, SquadRunDirection::Forward, 8.1f},
                                                 {InPlace, SquadRunDirection::InPlace, 16.6f},
                                                 {Backward, SquadRunDirection::Backward, 21.35f},
                                                 {FixedSpeed, SquadRunDirection::Backward, 5.f}}) {
        SetLevel(level);
        Squad()->Movement().SetMoveDirection(direction);
        EXPECT_FLOAT_EQ(Factory().Create(quick, {0, 0, 40}, 1).Movement->Speed(), speed) << level;
    }
}

TEST_F(EnemiesFactoryTest, ScalesHealthAndDamageByTheLevelsPowerAndTellsOfEachOne) {
    SetLevel(Forward);
    std::vector<EnemyPowerType> created;
    Factory().Created.Subscribe(&Get<EnemyEvents>(), [&](EnemyPowerType grade) { created.push_back(grade); });
    const EnemyData& small = Kind("zombie-small");
    Enemy& enemy = Factory().Create(small, {0, 0, 40}, 7);
    // The level's power here is 1000. The 7 given to Create leaves no trace in health or damage.
    EXPECT_FLOAT_EQ(enemy.Health->Value(), small.HealthFirstMultiplier * 1000 * small.HealthSecondMultiplier);
    // The attack's share of the power is divided by the delay between blows.
    EXPECT_FLOAT_EQ(enemy.Attack.Stats().Damage, small.AttackMultiplier * 1000 / small.Settings->Attack.AttackDelay);

    const EnemyData& cyclop = Kind("boss-cyclop");
    Enemy& boss = Factory().Create(cyclop, {0, 0, 60}, 2);
    EXPECT_FLOAT_EQ(boss.Health->Value(), Factory().GetHeathValue(cyclop));
    EXPECT_EQ(Factory().Boss.Get(), &boss);
    // On an ordinary level the boss starts by walking to its place; on the explosion level the
    // same kind gets the long script of 14 states, which starts with a run.
    EXPECT_NE(dynamic_cast<MoveToTargetPositionBossState*>(boss.Sequence()->CurrentState()), nullptr);

    // The bridge's boss keeps its base health, but hits as hard as the level says.
    SetLevel(Explosion);
    Enemy& chaser = Factory().Create(cyclop, {0, 0, 65}, 2);
    EXPECT_FLOAT_EQ(chaser.Health->Value(), cyclop.Settings->Base.Health * 2);
    EXPECT_FLOAT_EQ(chaser.Attack.Stats().Damage, Factory().GetAttackValue(cyclop));
    EXPECT_NE(dynamic_cast<RunToRoarBossState*>(chaser.Sequence()->CurrentState()), nullptr);
    EXPECT_EQ(chaser.Sequence()->Count(), 14u);

    EXPECT_THAT(created, testing::ElementsAre(EnemyPowerType::Common, EnemyPowerType::Boss, EnemyPowerType::Boss));
}

TEST_F(EnemiesFactoryTest, TakesTheDeadBackToThePoolAndCountsThemDown) {
    SetLevel(Forward);
    auto& view = Object::Create("Counter").Add<EnemiesCounterView>();
    // Counts from 3 while four enemies die, to show what happens past the end.
    EnemiesCounter counter(&view, 3, Factory());
    int finished = 0;
    counter.Finished.Subscribe(&counter, [&] { ++finished; });
    // With no enemies there is no closest one, and the largest float stands in, so a comparison by
    // distance needs no special case.
    EXPECT_EQ(Factory().Closest(), FloatMax);

    std::vector<Enemy*> enemies;
    for (float z : {30.f, 20.f, 40.f, 50.f}) enemies.push_back(&Factory().Create(Kind("zombie-small"), {0, 0, z}, 1));
    EXPECT_NEAR(Factory().Closest(), 20, 0.5f);
    for (Enemy* enemy : enemies) enemy->Die();
    EXPECT_TRUE(Factory().Enemies().empty());
    EXPECT_EQ(view.TargetCount(), -1);
    // Raised at 0 by the third death and again at -1 by the fourth: a listener has to bear being
    // called more than once.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(enemies[0]->Owner().Parent(), &Get<BridgeRoadGenerator>().Owner());

    // The dead leave the factory's list at once, but the body stays on the road for a little over
    // 2 seconds before it is put away.
    Play("wait 2");
    EXPECT_TRUE(enemies[0]->Owner().IsActive());
    Play("wait 0.3");
    EXPECT_FALSE(enemies[0]->Owner().IsActive());
    Enemy& again = Factory().Create(Kind("zombie-small"), {0, 0, 30}, 1);
    // The pool hands out the same object, so a pointer kept from its first life now points to a
    // living enemy.
    EXPECT_EQ(&again, enemies[0]);
    EXPECT_TRUE(again.IsAlive());
    EXPECT_TRUE(again.Appearance->IsActive());
}

// Has no states of its own and counts the two calls a firing zone makes, so that the zone can be
// tested without a real end of battle.
class StatesManager : public GameStatesManager {
public:
    StatesManager() : GameStatesManager(All<GameState>{}) {}
    void StartFinalShooting() override { ++FinalShootings; }
    void PreVictory() override { ++PreVictories; }
    int FinalShootings = 0;
    int PreVictories = 0;
};

TEST_F(EnemiesFactoryTest, TheFiringZoneRaisesItsEnemiesAndEndsTheBattleOnTheLastDeath) {
    SetLevel(InPlace);
    const std::string yaml = R"(like: templates/battle/enemies/firing-zone
children:
  Spawner:
    FiringZoneEnemiesSpawner:
      spawnDelay: [0.2, 0.3]
      toSpawn:
        - {count: 2, data: balance/battle/enemies/kinds/zombie-small}
        - {count: 1, data: balance/battle/enemies/kinds/spider-green})";
    // Registered under a path so that it loads like an authored template; the spawner's list of
    // three replaces whatever the base template holds.
    Global<Content>().AddText("templates/test-firing-zone", yaml);
    HeroesSquad& squad = *Get<HeroesFactory>().Squad();
    StatesManager manager;
    auto& zone =
        Instantiate(Content::Load<Template>("templates/test-firing-zone"), squad.Owner().Position(), NoRotation)
            .Require<FiringZone>();
    auto& spawner = *zone.Owner().GetInChildren<FiringZoneEnemiesSpawner>();
    EXPECT_EQ(spawner.Count(), 3);
    EXPECT_EQ(std::ranges::count(spawner.SpawnList(), &Kind("zombie-small")), 2);
    zone.Load(Factory(), manager);

    // After a second the squad has been brought 6 units into the zone, but it takes up its stand
    // and starts the final shooting a moment later.
    Play("wait 1");
    EXPECT_NEAR(squad.Owner().Position().z, zone.Owner().Position().z + 6, 0.01f);
    EXPECT_EQ(manager.FinalShootings, 0);
    Play("wait 0.2");
    EXPECT_TRUE(squad.StateMachine().IsIn<ShootingStandSquadState>());
    EXPECT_EQ(manager.FinalShootings, 1);
    // Three spawns at most 0.3 seconds apart need 0.9 seconds, so all of them are out by now.
    Play("wait 1");
    const auto raised = Factory().Enemies();
    ASSERT_EQ(raised.size(), 3u);
    for (Enemy* enemy : raised) {
        const Vec3 offset = enemy->Position() - spawner.Owner().Position();
        // The bound is 14.5: 4 for the disc and 10.5 for the walk since spawning.
        EXPECT_LE(std::hypot(offset.x, offset.z), 4.f + 7 * 1.5f) << "within the disc, give or take its walk";
        EXPECT_FLOAT_EQ(enemy->Movement->Speed(), FiringZoneEnemiesSpawner::EnemiesSpeed);
    }

    // A second run through the zone changes nothing.
    squad.Owner().SetPosition(zone.Owner().Position());
    Play("wait 1.2");
    EXPECT_EQ(manager.FinalShootings, 1);

    raised[0]->Die();
    raised[1]->Die();
    EXPECT_EQ(manager.PreVictories, 0);
    raised[2]->Die();
    // An enemy from outside the zone, killed after the zone is finished, must not announce victory
    // again.
    Factory().Create(Kind("zombie-small"), {0, 0, 40}, 1).Die();
    EXPECT_EQ(manager.PreVictories, 1);
}

} // namespace
} // namespace greenhold::battle
