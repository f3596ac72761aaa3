/*
 * Tests shots from launch to return: penetration, blasts, critical hits, pooling, and the lobbed,
 * weaving and ballistic paths. The fixture's helper takes a shot from the pool, sets it up with
 * launch data and sends it along +z, while tests place dummies in its way and read their recorded
 * hits. Shots are reused, so state left from an earlier flight matters here.
 */
#include "CombatFixture.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/VectorShapes.h"
#include "game/battle/combat/Projectiles.h"

namespace greenhold::battle {
namespace {

struct ProjectilesTest : CombatTest {
    // A shot from the origin along +z.
    Projectile& Fire(int penetration, float aoeRadius = 0, float criticalChance = 0, std::string path = "") {
        ProjectileLaunchData data;
        data.Penetration = penetration;
        data.Damage = 10;
        data.AoeRadius = aoeRadius;
        // A share of the damage: a plain blast deals 10 x 0.5 = 5.
        data.AoeDamage = 0.5f;
        data.CriticalDamageChance = criticalChance;
        data.CriticalDamageMultiplier = 2.55f;
        data.Lifetime = 2;
        // Counts the requests for a hit effect instead of spawning one.
        data.OnHit = [this](const TemplateOf<TemporaryActivePoolItem>&, Vec3, Quat) { ++HitEffects; };
        auto& shot = Pool.PopOrCreate(Template<Projectile>(path.empty() ? Bullet : path), Vec3(0, 1, 0), NoRotation);
        // The data has to be in place before the launch, as a pooled shot may have flown with
        // other values.
        shot.Setup(std::move(data));
        shot.Launch(Axis::Forward * 30.f);
        return shot;
    }

    static constexpr const char* Bullet = "templates/battle/combat/shots/shot";
    int HitEffects = 0;
};

TEST_F(ProjectilesTest, APenetratingShotHurtsEachTargetOnceAndStopsInTheLastItMay) {
    // Pairs a penetration with the number of the three targets it should hurt: 5 still hurts 3,
    // with penetration to spare.
    for (const auto& [penetration, hurt] : {std::pair{1, 1}, {3, 3}, {5, 3}}) {
        SCOPED_TRACE(penetration);
        std::vector<CombatDummy*> line;
        for (float z : {3.f, 5.f, 7.f}) line.push_back(&Enemy({0, 0, z}));
        Projectile& shot = Fire(penetration);
        const Ref<Object> flight = &shot.Owner();
        Play(0.5f);
        int hurtCount = 0;
        for (CombatDummy* target : line) {
            hurtCount += !target->Hits.empty();
            EXPECT_LE(target->Hits.size(), 1u);
            // Clears the line, so the next case starts with three fresh targets.
            Destroy(target->Owner());
        }
        EXPECT_EQ(hurtCount, hurt);
        // A spent shot is back in its pool at once; one with penetration left flies on to its lifetime.
        EXPECT_EQ(flight->IsActive(), penetration > 3);
        // 2.5 s in all, past the lifetime of 2 s, so even the shot that flew on must be back.
        Play(2);
        EXPECT_FALSE(flight->IsActive());
    }
}

TEST_F(ProjectilesTest, ATargetWithTwoCollidersIsHitOnce) {
    CombatDummy& target =
        Enemy({0, 0, 4}, 100, ", children: {Arm: {SphereCollider: {radius: 0.5, centre: [0, 1, 0.6]}}}");
    // A penetration of 2 would allow a second hit, so a single one shows that the body and its arm
    // count as one target.
    Fire(2);
    Play(0.5f);
    EXPECT_EQ(target.Hits.size(), 1u);
}

TEST_F(ProjectilesTest, ABlastHurtsEveryEnemyColliderAroundAndEndsTheShot) {
    CombatDummy& direct = Enemy({0, 0, 4});
    CombatDummy& near = Enemy({1.5f, 0, 4.5f});
    CombatDummy& far = Enemy({6, 0, 4});
    CombatDummy& behind = Enemy({0, 0, 7});
    // A penetration of 3 could carry the shot on to the enemy behind; the blast is what ends it.
    Fire(3, 2.5f);
    Play(0.5f);
    // The directly hit target also takes the blast.
    EXPECT_FLOAT_EQ(direct.TotalDamage(), 15);
    // Just the blast's half, 5. The direct target above took 10 + 5.
    EXPECT_FLOAT_EQ(near.TotalDamage(), 5);
    EXPECT_TRUE(far.Hits.empty());
    // Once blasted, the shot ignores what it passes.
    EXPECT_TRUE(behind.Hits.empty());
    EXPECT_EQ(HitEffects, 1);
}

TEST_F(ProjectilesTest, CriticalHitsDealTheWholePartOfTheFullDamageBlastsIncluded) {
    CombatDummy& direct = Enemy({0, 0, 4});
    CombatDummy& near = Enemy({1.5f, 0, 4});
    // A chance of 1 makes the hits critical: 10 x 2.55 = 25.5, cut to 25. The blast deals the same
    // 25, not half of it.
    Fire(1, 2.5f, 1);
    Play(0.5f);
    ASSERT_EQ(direct.Hits.size(), 2u);
    for (const DamagedInfo& hit : direct.Hits) {
        EXPECT_TRUE(hit.IsCritical);
        EXPECT_EQ(hit.Damage, 25);
    }
    ASSERT_EQ(near.Hits.size(), 1u);
    EXPECT_EQ(near.Hits[0].Damage, 25);
}

TEST_F(ProjectilesTest, TheCombatsMatrixKeepsHeroesShotsOffHeroes) {
    SquadDummy& hero = Hero({0, 0, 3});
    CombatDummy& enemy = Enemy({0, 0, 6});
    // The hero stands first in line, and the shot must reach the enemy beyond without touching
    // him.
    Fire(2);
    Play(0.5f);
    EXPECT_TRUE(hero.Hits.empty());
    EXPECT_EQ(enemy.Hits.size(), 1u);
}

TEST_F(ProjectilesTest, APooledShotComesBackWithoutItsListenersOrTargets) {
    CombatDummy& first = Enemy({0, 0, 3});
    Projectile& shot = Fire(1);
    int dealt = 0;
    shot.DamageDealt.Subscribe(&Own, [&](float damage) { dealt += TruncToInt(damage); });
    Play(0.3f);
    EXPECT_EQ(dealt, 10);
    Destroy(first.Owner());
    Step();

    CombatDummy& second = Enemy({0, 0, 3});
    Projectile& again = Fire(1);
    // The rest proves something only if the pool really handed back the same shot.
    ASSERT_EQ(&again, &shot);
    Play(0.3f);
    EXPECT_EQ(second.Hits.size(), 1u);
    // Still 10 from the first flight: the old listener did not hear the second hit.
    EXPECT_EQ(dealt, 10);
}

TEST_F(ProjectilesTest, ALobbedShotFliesLongerTheFurtherItGoesAndBurstsWhereItLands) {
    EXPECT_FLOAT_EQ(TweenPathLauncher::FlightSeconds({0, 0, 0}, {0, 0, 1}), 0.6f);
    // Flight time rises in a line from 0.6 s and is 1.2 s for the far target. At 10 units it is
    // 0.6 + 0.6 x 8 / 23, about 0.81 s.
    EXPECT_NEAR(TweenPathLauncher::FlightSeconds({0, 0, 0}, {0, 0, 10}), 0.6f + 0.6f * 8 / 23, 1e-5);
    EXPECT_FLOAT_EQ(TweenPathLauncher::FlightSeconds({0, 0, 0}, {3, 0, 40}), 1.2f);

    // Beside where it lands, within its blast.
    CombatDummy& target = Enemy({1.5f, 0, 10});
    Projectile& shell = Fire(1, 2, 0, "templates/battle/combat/shots/lobbed");
    shell.Launch();
    // The callback holds this handle and tests it first, since the shot may be back in the pool
    // when the flight completes.
    const Pooled<Projectile> flight(shell);
    TweenPathLauncher::Launch(shell, {0, 1, 0}, {0, 0.5f, 10}).OnComplete([flight] {
        if (flight) flight->Explode();
    });
    // The landing is due at about 0.81 s, between the checks at 0.7 s and 0.9 s.
    Play(0.7f);
    EXPECT_TRUE(target.Hits.empty());
    Play(0.2f);
    EXPECT_FALSE(target.Hits.empty());
    EXPECT_FALSE(shell.Owner().IsActive());
}

TEST_F(ProjectilesTest, WeavingShotsStartToOppositeSides) {
    const auto sideOf = [&] {
        Projectile& shot = Fire(1, 0, 0, "templates/battle/combat/shots/weaving");
        Step(3);
        const float side = shot.Owner().Position().x;
        shot.Push();
        return side;
    };
    const float first = sideOf();
    const float second = sideOf();
    EXPECT_NE(first, 0);
    // A negative product means that the two sideways positions have opposite signs.
    EXPECT_LT(first * second, 0);
}

TEST(BallisticLaunchTest, ReachesItsTargetOverItsApex) {
    const Vec3 start(0, 1, 0), target(4, 0, 12);
    const BallisticLaunch launch = BallisticLaunch::To(start, target, 3, -18);
    const float t = launch.TimeToTarget;
    // The fall is half of gravity times time squared: -18 / 2 = -9.
    const Vec3 landing = start + launch.InitialVelocity * t + Vec3(0, -9.f * t * t, 0);
    EXPECT_NEAR(glm::length(landing - target), 0, 1e-3);
}

TEST_F(ProjectilesTest, TheGrenadeTestThrowsItsBallOntoTheTargetAndGivesGravityBack) {
    const Vec3 gravity = Physics::Gravity();
    Object& test = Spawn(R"(
GrenadeLauncher: {ball: Ball, target: Target, h: 4, gravity: -18, debugPath: true}
children:
  Ball: {at: [0, 1, 0], Rigidbody: {drag: 0}}
  Target: {at: [3, 0, 9]})");
    auto& launcher = test.Require<GrenadeLauncher>();
    // Gives the launcher a frame before it is asked to throw.
    Step();
    launcher.Launch();
    const float seconds = BallisticLaunch::To({0, 1, 0}, {3, 0, 9}, 4, -18).TimeToTarget;
    Play(seconds);
    // The tolerance allows for the gap between the stepped simulation and the exact arc.
    EXPECT_LT(glm::length(test.Find("Ball")->Position() - Vec3(3, 0, 9)), 0.4f);
    EXPECT_EQ(test.Require<LineShape>().Points.size(), 31u);
    Destroy(test);
    Step();
    // The launcher threw under a gravity of its own, and destroying it must restore the value read
    // at the start.
    EXPECT_EQ(Physics::Gravity(), gravity);
}

} // namespace
} // namespace greenhold::battle
