/*
 * Checks the ordinary enemy: its state machine, the push of a hit, the choice of target, the reach
 * and effect of its blows, and its looks. A test adds its heroes first, because the first enemy
 * made sends the remaining ones away, and then makes a still enemy or a walker with states. Hits,
 * revivals and time drive it, and the state, target and health are read back. The fixture makes
 * enemies with speed 0 and 100 health, so an enemy walks or survives more just where a test says
 * so.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/enemies/EnemiesFixture.h"
#include "game/battle/enemies/EnemyAnimators.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {
namespace {

using EnemyTest = EnemiesFixture;

TEST_F(EnemyTest, DiesOnceAtZeroAndIgnoresWhatComesAfter) {
    AddHero({0, 0, 0});
    Enemy& enemy = MakeWalker({0, 0, 30});
    int hits = 0;
    Get<EnemyEvents>().Damaged.Subscribe(&Own, [&] { ++hits; });

    enemy.TakeDamage(Hit(60));
    // 60 and 40 come to exactly its 100 health, and reaching 0 is already death.
    enemy.TakeDamage(Hit(40));
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_TRUE(enemy.StateMachine()->IsIn<DeathEnemyState>());
    EXPECT_FALSE(enemy.Appearance->IsActive());
    // The body is hidden by now, so the search has to include inactive objects to find the
    // collider.
    EXPECT_FALSE(enemy.Owner().GetInChildren<Collider>(Inactive::Include)->IsEnabled());

    enemy.TakeDamage(Hit(40));
    enemy.Die();
    // Death is final: neither another hit, nor a second Die, nor an order to run may leave the
    // state or raise the events again.
    enemy.StateMachine()->RunToTarget();
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(enemy.Health->Value(), 0);
    EXPECT_EQ(Deaths.size(), 1u);
    EXPECT_TRUE(enemy.StateMachine()->IsIn<DeathEnemyState>());
}

// The test scene's road is laid in tiles of 20 with a seam at z 20: no body may catch on it and stand there.
TEST_F(EnemyTest, EveryKindRunsOverTheSeamBetweenTwoRoadTiles) {
    // Enough health to outlast the blows of every round, since enemies without a target would stop
    // running.
    AddHero({0, 0, 0}, 1e6f);
    const std::vector<std::vector<std::string>> rounds{
        {"zombie-small", "zombie-medium", "zombie-big", "zombie-elite-small", "zombie-elite-medium",
         "zombie-elite-big"},
        {"raider-small", "raider-medium", "raider-big", "raider-elite-small", "raider-elite-medium",
         "raider-elite-big"},
        {"spider-green", "spider-red", "spider-yellow", "spider-elite-green", "spider-elite-red",
         "spider-elite-yellow"},
        {"cockroach-brown", "cockroach-green", "cockroach-elite-brown"}};
    for (const auto& kinds : rounds) {
        std::vector<Enemy*> enemies;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            // Six bodies 1.8 apart fill the road from x -4.5 to 4.5, all starting 3 units before
            // the seam.
            Enemy& enemy = MakeEnemy({-4.5f + 1.8f * static_cast<float>(i), 0, 23},
                                     fmt::format("{{like: templates/battle/enemies/kinds/{}}}", kinds[i]));
            enemy.Movement->Setup(10);
            enemy.SetStates(EnemyStateMachine::CreateStates(enemy), TypeId::Of<RunningToTargetEnemyState>());
            enemies.push_back(&enemy);
        }
        // At speed 10 a free runner would get to about z 13, while one caught on the seam would
        // still be near 20; the limit of 18 tells them apart.
        Play(1);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            EXPECT_LT(enemies[i]->Position().z, 18) << kinds[i];
            enemies[i]->Die();
        }
        // Lets the deaths take effect before the next round starts in the same places.
        Step();
    }
}

TEST_F(EnemyTest, ComesBackFromThePoolWholeWithItsShadow) {
    AddHero({0, 0, 0});
    Enemy& enemy = MakeEnemy(
        {0, 0, 30},
        "{like: templates/battle/enemies/kinds/zombie-small, battle::Enemy: {shadow: Shadow}, children: {Shadow: {}}}");
    enemy.SetStates(EnemyStateMachine::CreateStates(enemy), TypeId::Of<RunningToTargetEnemyState>());
    Object& shadow = *enemy.Owner().Find("Shadow");
    enemy.Die();
    EXPECT_FALSE(shadow.IsActive());

    // Goes through the pool's steps by hand: put back, then activated. Everything that death
    // switched off, the shadow and the collider included, has to be on again.
    enemy.Push();
    enemy.Owner().SetActive(true);
    EXPECT_TRUE(enemy.IsAlive());
    EXPECT_TRUE(enemy.Appearance->IsActive());
    EXPECT_TRUE(shadow.IsActive());
    EXPECT_TRUE(enemy.Owner().GetInChildren<Collider>()->IsEnabled());
}

TEST_F(EnemyTest, HitsPushOnlyOutsideTheAttackAndOnlyHarderWithinTheCoolDown) {
    AddHero({0, 0, 0});
    Enemy& enemy = MakeWalker({0, 0, 30});
    // A cool-down of 10 seconds outlasts the test, so each later push falls within it.
    enemy.PushTimer.SetDelay(10);
    Step();
    auto& push = enemy.StateMachine()->Get<TakeDamageEnemyState>();

    // A hit without push does damage but does not interrupt the run.
    enemy.TakeDamage(Hit(1, 0));
    EXPECT_TRUE(enemy.StateMachine()->IsIn<RunningToTargetEnemyState>());

    enemy.TakeDamage(Hit(1, 1.2f));
    EXPECT_TRUE(enemy.StateMachine()->IsIn<TakeDamageEnemyState>());
    // Within the cool-down 0.8 is weaker than the running 1.2 and is ignored, while 1.5 is
    // stronger and replaces it.
    for (const auto [push2, expected] : {std::pair{0.8f, 1.2f}, {1.5f, 1.5f}}) {
        enemy.TakeDamage(Hit(1, push2));
        EXPECT_FLOAT_EQ(push.PushMultiplier, expected) << push2;
    }

    enemy.StateMachine()->Attack();
    // Even a push of 3 cannot break an attack, and it must not be stored for later either: the
    // multiplier stays at 1.5.
    enemy.TakeDamage(Hit(1, 3));
    EXPECT_TRUE(enemy.StateMachine()->IsIn<AttackEnemyState>());
    EXPECT_FLOAT_EQ(push.PushMultiplier, 1.5f);
}

TEST_F(EnemyTest, APushEndsInATenthOfASecondAndResumesByDistance) {
    AddHero({0, 0, 0});
    for (const auto [z, resumed] :
         {std::pair{9.5f, TypeId::Of<RunningToAttackEnemyState>()}, {12.f, TypeId::Of<RunningToTargetEnemyState>()}}) {
        Enemy& enemy = MakeWalker({0, 0, z});
        enemy.StateMachine()->TakeDamage();
        enemy.StateMachine()->Get<TakeDamageEnemyState>().PushMultiplier = 0.5f;
        Play(0.05f);
        // The hero stands at z 0, so a positive speed along z means away from him.
        EXPECT_GT(enemy.Body->Velocity().z, 0) << "a weak push is raised to 1";
        // Now 0.12 seconds in, just past the 0.1 that a push lasts.
        Play(0.07f);
        // The approach may at once hand over to the attack run.
        EXPECT_TRUE(enemy.StateMachine()->CurrentType() == resumed ||
                    enemy.StateMachine()->IsIn<RunningToAttackEnemyState>())
            << z;
        EXPECT_NE(enemy.StateMachine()->CurrentType(), TypeId::Of<TakeDamageEnemyState>());
    }
}

TEST_F(EnemyTest, StartsItsRunWithinSixteenUnits) {
    AddHero({0, 0, 0});
    Enemy& far = MakeWalker({0, 0, 16});
    // The limit is strict: 16 is still too far. The 3 units sideways do not count, as the straight
    // line to the hero would be about 16.2 and the enemy starts all the same.
    Enemy& near = MakeWalker({3, 0, 15.9f});
    Step();
    EXPECT_TRUE(far.StateMachine()->IsIn<RunningToTargetEnemyState>());
    EXPECT_TRUE(near.StateMachine()->IsIn<RunningToAttackEnemyState>());
}

TEST_F(EnemyTest, GoesForTheNearestLivingAndIdlesWhileNobodyIsLeft) {
    Hero& nearest = AddHero({0, 0, 0});
    // About 14.6 from the enemy against 12 for the first hero, so he is second choice.
    Hero& other = AddHero({4, 0, -2});
    Enemy& enemy = MakeWalker({0, 0, 12});
    Step();
    EXPECT_EQ(enemy.Attack.Target.Get(), &nearest);

    nearest.TakeDamage(Hit(100));
    // The change of target happens in the enemy's own updates, not in the hit, so frames have to
    // pass before it shows.
    Step(2);
    EXPECT_EQ(enemy.Attack.Target.Get(), &other);
    other.TakeDamage(Hit(100));
    Step(2);
    EXPECT_TRUE(enemy.StateMachine()->IsIn<IdleEnemyState>());

    other.Revive(50);
    Squad->AddResurrected(other);
    // Idling is not an end state: the enemy keeps looking and sets off again once somebody is back
    // in the squad.
    Step(2);
    EXPECT_EQ(enemy.Attack.Target.Get(), &other);
    EXPECT_FALSE(enemy.StateMachine()->IsIn<IdleEnemyState>());
}

TEST_F(EnemyTest, ReachesItsTargetAndStrikesOnItsCoolDown) {
    Hero& hero = AddHero({0, 0, 0});
    Enemy& enemy = MakeWalker({0.5f, 0, 6});
    enemy.Movement->Setup(5);
    Play(3);
    EXPECT_LT(hero.Health->Value(), 100);
    EXPECT_LT(enemy.Position().z, 2.5f);
    // A blow a second at most, from the first.
    EXPECT_GE(hero.Health->Value(), 100 - 10 * 3);
}

TEST_F(EnemyTest, AttackRangeHasAFloorAndCountsBothBodies) {
    Hero& hero = AddHero({0, 0, 0});
    Enemy& enemy = MakeEnemy({0, 0, 3});
    // Squared, like the distance it is compared with: 2.89 is 1.7 units, the least reach, although
    // the stats ask for 1.
    EXPECT_FLOAT_EQ(enemy.Attack.AttackDistance(), 2.89f);
    enemy.SetTarget(&hero);
    // From the hero's side one unit in, and from the enemy's its radius out: 3 - 1 - 0.45 = 1.55 apart.
    EXPECT_TRUE(enemy.Attack.IsTargetInRange());
    // The gap is now 4 - 1 - 0.45 = 2.55, more than 1.7.
    enemy.Owner().SetPosition({0, 0, 4});
    EXPECT_FALSE(enemy.Attack.IsTargetInRange());
    hero.TakeDamage(Hit(100));
    // Closer than before, so it is the hero's death and not the distance that puts him out of
    // reach.
    enemy.Owner().SetPosition({0, 0, 2});
    EXPECT_FALSE(enemy.Attack.IsTargetInRange());
}

TEST_F(EnemyTest, FindsNobodyInAnEmptySquadAndKeepsItsTarget) {
    Hero& lone = AddHero({0, 0, 0});
    Enemy& enemy = MakeEnemy({0, 0, 3});
    enemy.SetTarget(&lone);
    Squad->Remove(lone);
    EXPECT_FALSE(enemy.Attack.FindNewAttackTarget(Squad));
    // The old target is left in place, so a caller has to go by the returned value and not by
    // whether a target is set.
    EXPECT_EQ(enemy.Attack.Target.Get(), &lone);
}

TEST_F(EnemyTest, AnAreaBlowHitsCompanionsAndTheNearestRows) {
    std::vector<Hero*> rows[3];
    for (int row = 0; row < 3; ++row)
        for (float x : {-1.25f, 1.25f})
            if (row < 2 || x < 0) rows[row].push_back(&AddHero({x, 0, -2.5f * row}));
    Enemy& enemy = MakeEnemy({0, 0, 1.5f});
    AttackStats stats;
    // The second row stands 4 units from the enemy along z and 2.5 behind the first, both more
    // than this radius, and is hit nevertheless: the reach goes by rows and is not a plain circle.
    stats.AoeRadius = 2;
    stats.AoeDamage = 10;
    enemy.Attack.Setup(enemy, stats);
    // True when everybody in the row has lost health.
    const auto hurt = [&](int row) {
        return std::ranges::all_of(rows[row], [](Hero* hero) { return hero->Health->Value() < 100; });
    };

    enemy.Attack.DealDamage(*rows[0][0]);
    EXPECT_TRUE(hurt(0) && hurt(1));
    EXPECT_FALSE(hurt(2));

    AdditionalHero& companion = AddCompanion({0, 0, 2}, 100);
    // Healed back to full, so that the second blow can be judged on its own.
    for (Hero* hero : rows[1]) hero->Health->Heal(100);
    enemy.Attack.DealAoeDamage();
    EXPECT_EQ(companion.Health->Value(), 90);
    // Two blows of 10, one from each call: being the direct target of the first cost this hero
    // nothing extra.
    EXPECT_EQ(rows[0][0]->Health->Value(), 80);
    // With a companion there to take the blow, it stops at the first row.
    EXPECT_FALSE(hurt(1));
}

TEST_F(EnemyTest, ReplacedStatesLetNoLateBlowOrCheckLand) {
    Hero& hero = AddHero({0, 0, 0});
    // At z 1.5 the hero is well within reach, so a blow that still got through would cost him
    // health.
    Enemy& enemy = MakeWalker({0, 0, 1.5f}, TypeId::Of<AttackEnemyState>());
    enemy.SetTarget(&hero);

    // The arena's states arrive while the blow's callback and, after it, the pause's check are pending.
    enemy.SetStates(EnemyStateMachine::CreateStates(enemy), TypeId::Of<IdleEnemyState>());
    // The old blow's callback must already be disconnected here, while the states it belonged to
    // may still exist.
    enemy.Animator->DealDamage();
    // Once the old states are freed too.
    Step();
    enemy.Animator->DealDamage();
    EXPECT_EQ(hero.Health->Value(), 100);
    // Gives a check left over from the old states time to come due. Nothing is compared
    // afterwards: running through without touching freed states is what counts.
    Play(1);
}

TEST_F(EnemyTest, ClipsAreChosenPerEnemyAndTheirSpeedScaledOncePerEnemy) {
    const std::string yaml = R"({like: templates/battle/enemies/kinds/zombie-small,
        ClipPlayerEnemyAnimator: {overrideClips: [{name: Attack, clips: [animations/battle/enemies/claw]}]},
        AnimationsOverride: {clipSpeed: {animations/battle/enemies/claw: 2}}})";
    const auto& claw = Content::Load<Clip>("animations/battle/enemies/claw");
    const float length = claw.Length;
    // Both enemies share one loaded clip. Were the speed applied to the clip itself, the second
    // enemy would find it already scaled, and the length compared below would have changed.
    for (int i = 0; i < 2; ++i) {
        Enemy& enemy = MakeEnemy({float(i), 0, 5}, yaml);
        Step();
        auto& animator = enemy.Owner().Require<ClipPlayerEnemyAnimator>();
        EXPECT_EQ(animator.Chosen(BattleEnemyAnimationClipName::Attack)->Clip, &claw);
        EXPECT_FLOAT_EQ(animator.Chosen(BattleEnemyAnimationClipName::Attack)->Speed, 2);
    }
    EXPECT_FLOAT_EQ(claw.Length, length);

    std::vector<std::string> heard;
    auto& animator = *MakeEnemy({0, 0, 9}).Animator;
    animator.AddAttackCallback([&] { heard.push_back("dust"); });
    animator.AddAttackCallback([&] { heard.push_back("shake"); });
    // The blow comes first although it is given last; the added callbacks follow in the order they
    // were added.
    animator.Attack([&] { heard.push_back("blow"); });
    animator.DealDamage();
    EXPECT_THAT(heard, testing::ElementsAre("blow", "dust", "shake"));
}

} // namespace
} // namespace greenhold::battle

namespace greenhold::battle {
namespace {

TEST_F(EnemyTest, LooksArePickedOnlyFromTwoAndSetByIndex) {
    // With three looks the randomizer changes nothing, and the authored choice, with B switched
    // off, stays.
    Object& three =
        Spawn("{UnitAppearanceRandomizer: {appearances: [A, B, C]}, children: {A: {}, B: {active: false}, C: {}}}");
    EXPECT_TRUE(three.Find("A")->IsActive() && !three.Find("B")->IsActive() && three.Find("C")->IsActive());
    Object& two = Spawn("{UnitAppearanceRandomizer: {appearances: [A, B]}, children: {A: {}, B: {}}}");
    // Each activation picks anew, and exactly one of the two is shown; since the pick is random,
    // it is repeated.
    for (int i = 0; i < 5; ++i) {
        two.SetActive(false);
        two.SetActive(true);
        EXPECT_NE(two.Find("A")->IsActive(), two.Find("B")->IsActive());
    }

    Object& body = Spawn(R"({EnemyAppearance: {heads: Heads, shoes: Shoes},
        children: {Heads: {children: {Bald: {}, Horned: {}, Hooded: {}}}, Shoes: {children: {Boots: {}}}}})");
    auto& looks = body.Require<EnemyAppearance>();
    // Gathers the children of Heads and Shoes that Setup then chooses from by index, so it has to
    // come first.
    looks.PickChildren();
    // Indices count from 0 in the order of the children: head 1 is Horned, and the others are
    // switched off.
    looks.Setup({.Head = 1, .Shoes = 0});
    EXPECT_FALSE(body.Find("Bald")->IsActive());
    EXPECT_TRUE(body.Find("Horned")->IsActive());
    EXPECT_FALSE(body.Find("Hooded")->IsActive());
    EXPECT_TRUE(body.Find("Boots")->IsActive());
}

} // namespace
} // namespace greenhold::battle
