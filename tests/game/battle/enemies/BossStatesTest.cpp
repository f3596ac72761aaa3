/*
 * Drives the bosses' scripted fights, in which a sequence of states walks a boss in, lets it roar,
 * charge and strike, and ends in its death. Most tests make a boss, hand it a sequence from a
 * factory or one built by hand, play time, and look at the current state, the animator or the
 * Deaths gathered by the fixture. The two tests of the unused family own their states themselves
 * and tick them or ask their conditions by hand. Heroes have to be added before the boss, because
 * making an enemy dismisses those not yet asked for.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/enemies/BossStates.h"
#include "game/battle/enemies/EnemiesFixture.h"
#include "game/battle/enemies/EnemyAnimators.h"
#include "game/battle/enemies/RoadBossStates.h"
#include "game/battle/road/BridgeRoadGenerator.h"

namespace greenhold::battle {
namespace {

class BossStatesTest : public EnemiesFixture {
protected:
    // Replaces the fixture's speed of 0 and health of 100, so that walking times are easy to work
    // out: 10 units take one second.
    Enemy& MakeBoss(Vec3 at) {
        Enemy& boss = MakeEnemy(at, "{like: templates/battle/enemies/cyclop}");
        boss.Movement->Setup(10);
        boss.Health->SetValue(1000);
        return boss;
    }
    std::string_view AnimatorState(Enemy& boss) { return boss.Owner().GetInChildren<Animator>()->StateName(); }
};

TEST_F(BossStatesTest, TheShortScriptWalksInRoarsClosesAndFightsUntilItDiesOnce) {
    Hero& hero = AddHero({0, 0, 0}, 1000);
    Enemy& boss = MakeBoss({0, 0, 40});
    boss.SetStates(DefaultBossStates::CreateStatesSequence(boss, nullptr));
    auto& script = *boss.Sequence();
    EXPECT_EQ(script.Count(), 4u);

    // From z 40 to the stop at 25 is 15 units, 1.5 seconds at speed 10; the rest of the wait is
    // already spent roaring.
    Play(1.6f);
    EXPECT_NEAR(boss.Position().z, 25, 0.001f);
    EXPECT_NE(dynamic_cast<AngryBossState*>(script.CurrentState()), nullptr);
    Play(2.5f);
    EXPECT_NE(dynamic_cast<MoveToTargetPositionBossState*>(script.CurrentState()), nullptr);
    // The second walk, from 25 to 9, takes 1.6 seconds, which leaves time to enter the attack
    // loop.
    Play(2);
    EXPECT_NEAR(boss.Position().z, 9, 0.001f);
    auto* loop = dynamic_cast<AttackLoopBossState*>(script.CurrentState());
    ASSERT_NE(loop, nullptr);

    // Its first blow finds nobody chosen yet; after the roar it picks the hero and hits.
    Play(1.2f);
    EXPECT_TRUE(loop->IsRoaring());
    Play(3);
    EXPECT_EQ(boss.Attack.Target.Get(), &hero);
    EXPECT_LT(hero.Health->Value(), 1000);

    boss.TakeDamage(Hit(2000));
    // A hit on a boss already killed must not raise a second death.
    boss.TakeDamage(Hit(10));
    Play(0.5f);
    EXPECT_EQ(Deaths.size(), 1u);
    EXPECT_FALSE(boss.IsAlive());
}

TEST_F(BossStatesTest, KilledWhileRoaringItDiesOnceAndStopsRidingTheRoad) {
    AddHero({0, 0, 0});
    Object& road = Object::Create("Road");
    // Standing on the first stop already, the boss finishes its walk at once and is roaring within
    // 0.2 seconds.
    Enemy& boss = MakeBoss({0, 0, 25});
    boss.SetRoad(&road);
    boss.SetStates(DefaultBossStates::CreateStatesSequence(boss, nullptr));
    Play(0.2f);
    ASSERT_NE(dynamic_cast<AngryBossState*>(boss.Sequence()->CurrentState()), nullptr);
    EXPECT_EQ(boss.Owner().Parent(), &road);

    boss.TakeDamage(Hit(5000));
    // Long enough for the interrupted roar to have ended, so a leftover of it that moved the
    // script on would show.
    Play(3);
    EXPECT_EQ(Deaths.size(), 1u);
    EXPECT_NE(dynamic_cast<DeathBossState*>(boss.Sequence()->CurrentState()), nullptr);
    // Off the roar's road, and onto the one where the factory lays the dead.
    EXPECT_EQ(boss.Owner().Parent(), &Get<BridgeRoadGenerator>().Owner());
}

TEST_F(BossStatesTest, RunsUpFastEnoughToMeetASquadRunningEitherWay) {
    // The way from 65 to 21 in 2 seconds needs 22 a second. The squad's own pace is added in both
    // directions: 8.5 forward makes 30.5, and 4.75 backward makes 26.75.
    for (const auto [direction, speed] :
         {std::pair{SquadRunDirection::Forward, 30.5f}, {SquadRunDirection::Backward, 26.75f}}) {
        Squad->Movement().SetMoveDirection(direction);
        EXPECT_FLOAT_EQ(RunToRoarInitData(2, 65, 21, Squad->Movement().MoveSpeed()).Speed, speed);
    }
}

TEST_F(BossStatesTest, ALongRoarStopsItsAnimationBeforeItsEnd) {
    AddHero({0, 0, 0});
    Enemy& boss = MakeBoss({0, 0, 30});
    boss.SetIsAngrySingle(false);
    auto script = std::make_unique<StatesSequence>();
    EnemiesStatesFactory factory(nullptr, nullptr);
    factory.CreateAngryState(*script, boss, 4);
    factory.CreateAndAddIdleState(*script, boss);
    boss.SetStates(std::move(script));
    // Of the 4 seconds of roar the animation gives up between 2.5 and 2.8, more than a second
    // before the state ends.
    Play(2.5f);
    EXPECT_EQ(AnimatorState(boss), "Roar");
    Play(0.3f);
    EXPECT_EQ(AnimatorState(boss), "RoarEnd");
}

TEST_F(BossStatesTest, ChargesOnlyIntoASquaredDistanceOfSeventy) {
    AddHero({0, 0, 0});
    // Squared, 8 gives 64, within 70, and 8.5 gives 72.25, beyond it.
    for (const auto [distance, arrives] : {std::pair{8.f, true}, {8.5f, false}}) {
        Enemy& boss = MakeBoss({0, 0, distance});
        auto script = std::make_unique<StatesSequence>();
        EnemiesStatesFactory(nullptr, nullptr).CreateAndAddRunToAttackBossState(*script, boss, 1);
        EnemiesStatesFactory(nullptr, nullptr).CreateAndAddIdleState(*script, boss);
        // Taken before the move, which leaves script null while the sequence itself lives on in
        // the boss.
        StatesSequence& sequence = *script;
        boss.SetStates(std::move(script));
        sequence.Tick();
        // Count tells the states still to run: a charge that has arrived is dropped at the first
        // tick, leaving the idle one.
        EXPECT_EQ(sequence.Count(), arrives ? 1u : 2u) << distance;
    }
}

TEST_F(BossStatesTest, TheCrushingBlowSparesOnlyAQuarterOfRiruded) {
    Hero& hero = AddHero({-1.25f, 0, 0}, 300);
    Hero& riruded = AddHero({1.25f, 0, 0}, 300, HeroName::Riruded);
    IDamageable& dog = AddCompanion({0, 0, 2}, 120);
    Enemy& boss = MakeBoss({0, 0, 3});
    auto script = std::make_unique<StatesSequence>();
    EnemiesStatesFactory(nullptr, nullptr).CreateAndAddFifthState(*script, boss);
    boss.SetStates(std::move(script));

    // Strikes at once through the animator's callback, without waiting for the clip.
    boss.Animator->DealDamage();
    EXPECT_FALSE(hero.IsAlive());
    EXPECT_FALSE(dog.IsAlive());
    // The blow is 301, one more than full health, so it kills anybody else. A quarter of it is
    // 75.25, which leaves Riruded 224.75.
    EXPECT_FLOAT_EQ(riruded.Health->Value(), 300 - 301 * 0.25f);
}

TEST_F(BossStatesTest, AfterTheLongScriptRunsOutTheBossStillFalls) {
    AddHero({0, 0, 0});
    Enemy& boss = MakeBoss({0, 0, 65});
    boss.SetStates(EnemiesStatesFactory(nullptr, nullptr).CreateBossStates(boss, *Squad));
    auto& script = *boss.Sequence();
    EXPECT_EQ(script.Count(), 14u);
    while (script.CurrentState()) script.Next();
    Play(0.2f);
    EXPECT_TRUE(Deaths.empty());

    // No state is left to handle the death, so this hit shows that the boss can still die after
    // its script, and the next one that it does so once.
    boss.TakeDamage(Hit(5000));
    Play(0.5f);
    EXPECT_EQ(Deaths.size(), 1u);
    boss.TakeDamage(Hit(5000));
    Play(0.5f);
    EXPECT_EQ(Deaths.size(), 1u);
}

TEST_F(BossStatesTest, ABlastDropsTheScriptAndLetsTheBossFallFree) {
    AddHero({0, 0, 0});
    Enemy& boss = MakeBoss({0, 0, 40});
    boss.SetStates(DefaultBossStates::CreateStatesSequence(boss, nullptr));
    boss.Die();
    EXPECT_EQ(boss.Sequence()->CurrentState(), nullptr);
    // Dropping the script is not the same as running it out, and the two must stay
    // distinguishable: here there is no current state, yet the sequence does not count as
    // finished.
    EXPECT_FALSE(boss.Sequence()->HasRunOut());
    EXPECT_FALSE(boss.Body->IsKinematic());
    EXPECT_EQ(boss.Body->FreezePosition, Freeze::None);
    Play(0.5f);
    EXPECT_TRUE(Deaths.empty());
}

TEST_F(BossStatesTest, TheAttackLoopRoarsOnUntilSomebodyIsLeftToHit) {
    Hero& hero = AddHero({0, 0, 0}, 50);
    Enemy& boss = MakeBoss({0, 0, 3});
    std::vector<std::unique_ptr<EnemyChangeStateCondition>> none;
    auto script = std::make_unique<StatesSequence>();
    script->Add(std::make_unique<AttackLoopBossState>(boss, nullptr, std::move(none)));
    // The first state added is current right away, before the boss gets the script, so the
    // reference can be taken here. The state stays in place when the pointer to the sequence is
    // moved.
    auto& loop = static_cast<AttackLoopBossState&>(*script->CurrentState());
    boss.SetStates(std::move(script));
    boss.SetTarget(&hero);

    loop.DealDamage();
    hero.TakeDamage(Hit(100));
    Play(3);
    EXPECT_TRUE(loop.IsRoaring());
    hero.Revive(50);
    // Reviving restores the hero's health, and this puts him back among the squad's heroes; the
    // loop then leaves its roar within 0.1 seconds.
    Squad->AddResurrected(hero);
    Play(0.1f);
    EXPECT_FALSE(loop.IsRoaring());
}

TEST_F(BossStatesTest, TheUnusedFamilyRoarsAndDiesLikeTheRest) {
    AddHero({0, 0, 0});
    Enemy& boss = MakeBoss({0, 0, 3});
    AngryDefaultBossState angry(boss, {}, 5);
    angry.Enter(std::nullopt);
    // Nothing owns this state, so each frame has to tick it by hand before the world advances.
    const auto tickFor = [&](float seconds) {
        for (int i = 0; i < RoundToInt(seconds / FrameSeconds); ++i) angry.Tick(), Step();
    };
    // The roar lasts 5 seconds here, and its animation ends between 3.5 and 3.8, as far before the
    // end as in the roar of 4.
    tickFor(3.5f);
    EXPECT_EQ(AnimatorState(boss), "Roar");
    tickFor(0.3f);
    EXPECT_EQ(AnimatorState(boss), "RoarEnd");

    DeathDefaultBossState death(boss, {});
    // Entering the state is itself the death: the event is raised with no frame played.
    death.Enter(std::nullopt);
    EXPECT_FALSE(boss.IsAlive());
    EXPECT_EQ(Deaths.size(), 1u);
}

TEST_F(BossStatesTest, TheUnusedSetUpWalksToItsPointRoarsThenWalksOnToNineOrDiesOnTheWay) {
    AddHero({0, 0, 0});
    Enemy& boss = MakeBoss({0, 0, 40});
    DefaultBattleBossStates states(boss, {0, 0, 25}, 10);
    states.Enter();
    auto& walk = states.InitialState();
    ASSERT_EQ(states.Current(), &walk);
    EXPECT_FLOAT_EQ(walk.Speed(), 10);
    // The plain states ask their conditions without the boss, so here the boss is handed to them.
    const auto ask = [&](DefaultBossState& state, std::size_t index) {
        return state.BossConditions.at(index)->TryChangeState(boss);
    };
    EXPECT_FALSE(ask(walk, 0));
    EXPECT_FALSE(ask(walk, 1));
    boss.Owner().SetPosition({0, 0, 25});
    EXPECT_TRUE(ask(walk, 0));
    ASSERT_EQ(states.Current(), &states.FirstAngryState());

    auto& roar = states.FirstAngryState();
    int asked = 0;
    while (!ask(roar, 0) && ++asked < 1000) Step();
    EXPECT_NEAR(asked * FrameSeconds, DefaultBattleBossStates::AngryTime, 2 * FrameSeconds);
    // The same walk state is used again with a new goal, so a reference to it covers both walks.
    EXPECT_EQ(states.Current(), &walk);
    EXPECT_EQ(walk.TargetPosition(), DefaultBattleBossStates::SecondStop);

    // Goes to the health directly, past the boss's own TakeDamage, so that the death is left for
    // the walk's condition to find.
    boss.Health->TakeDamage(5000);
    EXPECT_TRUE(ask(walk, 1));
    EXPECT_NE(states.Current(), &walk);
    EXPECT_FALSE(boss.IsAlive());
    EXPECT_EQ(Deaths.size(), 1u);
    // Asked again, the death is not played twice.
    ask(walk, 1);
    EXPECT_EQ(Deaths.size(), 1u);
}

} // namespace
} // namespace greenhold::battle
