/*
 * Checks how a hero's weapon picks targets and what its shots do. Zone tests place dummies, step
 * the world so that the trigger takes them in, then ask the zone directly for a target. Gun tests
 * build a shooter from real weapon content, fire through its controller, and read the result from
 * the projectiles in the scene or from the damage summed by the callback. The last two tests
 * validate weapon content without firing a shot.
 */
#include "CombatFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/battle/combat/Shooting.h"

namespace greenhold::battle {
namespace {

struct ShootingTest : CombatTest {
    // Spawned on first use and kept. The box is 40 long around z 10, so it covers z from -10 to 30
    // and x from -6 to 6; a dummy placed outside would not be seen.
    EnemiesPickerZone& Zone() {
        if (!_zone)
            _zone = &Spawn(
                         "{layer: HeroWeapons, EnemiesPickerZone: {}, "
                         "BoxCollider: {size: [12, 2, 40], centre: [0, 1, 10], isTrigger: true}}")
                         .Require<EnemiesPickerZone>();
        return *_zone;
    }

    Ref<EnemiesPickerZone> _zone;
};

TEST_F(ShootingTest, TheHighestTierWinsThenTheNearestThenTheFirstToCome) {
    EnemiesPickerZone& zone = Zone();
    CombatDummy& early = Enemy({-2, 0, 8});
    // The step between the two spawns lets early enter the zone first. Both stand sqrt(68), about
    // 8.2, from the origin, so order of entry alone can part them later.
    Step();
    CombatDummy& late = Enemy({2, 0, 8});
    CombatDummy& far = Enemy({0, 0, 16});
    CombatDummy& barrel = Enemy({4, 0, 18});
    barrel.Priority = ShootingPriority::Medium;
    barrel.Backward = true;
    Step();
    (void)late, (void)far;

    EXPECT_TRUE(zone.CanShoot());
    // Huge damage would mark the pick as killed; small damage leaves the choice to distance alone.
    EXPECT_EQ(zone.GetTarget({0, 0, 0}, 0), &barrel);
    // Behind the shooter a barrel is passed over, and an enemy is not.
    EXPECT_EQ(zone.GetTarget({0, 0, 19}, 0), &far);
    // With the barrel gone one tier is left, and the tie at 8.2 goes to the first to enter.
    Destroy(barrel.Owner());
    Step();
    EXPECT_EQ(zone.GetTarget({0, 0, 0}, 0), &early);
}

TEST_F(ShootingTest, ShotsInOneSecondSpreadOverTargetsInsteadOfOverkilling) {
    EnemiesPickerZone& zone = Zone();
    CombatDummy& nearest = Enemy({0, 0, 5}, 30);
    CombatDummy& next = Enemy({0, 0, 9}, 30);
    Step(2);
    std::vector<IDamageable*> picks;
    // No damage is dealt here: the zone counts what it has promised. Three shots of 10 use up the
    // nearest one's 30, so the fourth and fifth go to the next.
    for (int hero = 0; hero < 5; ++hero) picks.push_back(zone.GetTarget({0, 0, 0}, 10));
    EXPECT_THAT(picks, testing::ElementsAre(&nearest, &nearest, &nearest, &next, &next));
    // After more than a second the promises lapse, and the unhurt nearest dummy is chosen again.
    Play(1.1f);
    EXPECT_EQ(zone.GetTarget({0, 0, 0}, 10), &nearest);
}

TEST_F(ShootingTest, TheDeadAndTheDestroyedLeaveTheZone) {
    EnemiesPickerZone& zone = Zone();
    CombatDummy& dying = Enemy({0, 0, 5}, 10);
    CombatDummy& gone = Enemy({0, 0, 7}, 10);
    // A hero inside the box must not be counted, nor keep CanShoot true once both enemies are
    // gone.
    Hero({0, 0, 6});
    Step(2);
    EXPECT_EQ(zone.Count(), 2);
    dying.TakeDamage({.Damage = 10});
    Destroy(gone.Owner());
    Step();
    EXPECT_FALSE(zone.CanShoot());
    EXPECT_EQ(zone.GetTarget({0, 0, 0}, 1), nullptr);
}

TEST_F(ShootingTest, AMeleeAttackReachesTheNearestLivingBodyWithinRange) {
    EnemiesPickerZone& zone = Zone();
    CombatDummy& big = Enemy({0, 0, 6});
    big.Radius = 2;
    CombatDummy& small = Enemy({1, 0, 4.5f});
    CombatDummy& dead = Enemy({0, 0, 3}, 1);
    dead.TakeDamage({.Damage = 1});
    // The range passed below is squared: 25 means 5 units and 16 means 4. The dead one at 3 is
    // nearest of all and has to be skipped.
    Step(2);
    // The big one's body comes within 4 of the attacker, the small one is 4.6 away.
    EXPECT_EQ(zone.TryGetClosestTargetInRange({0, 0, 0}, 25), &big);
    big.TakeDamage({.Damage = 100});
    EXPECT_EQ(zone.TryGetClosestTargetInRange({0, 0, 0}, 25), &small);
    EXPECT_EQ(zone.TryGetClosestTargetInRange({0, 0, 0}, 16), nullptr);
}

struct GunTest : CombatTest {
    struct Shooter {
        Object* Hero = nullptr;
        // Members are destroyed in reverse order, so the controller goes before the stats it was
        // built on. Holding both by pointer also keeps their addresses when a Shooter is moved.
        std::unique_ptr<UnitStats> Stats;
        std::unique_ptr<ShootingController> Gun;
    };

    // The controller receives the fixture's Dealt, through the callback, and the address of
    // UpgradeCompleted, so a Shooter must not outlive the test that armed it.
    Shooter Arm(const std::string& weapon) {
        const auto& config = Content::Load<WeaponConfig>("balance/battle/weapons/" + weapon);
        Shooter shooter;
        shooter.Hero = &Spawn("{layer: Player}");
        auto& gun = Instantiate(*config.Templates.Weapon, shooter.Hero).Require<Weapon>();
        shooter.Stats = std::make_unique<UnitStats>(Settings, config);
        shooter.Gun = std::make_unique<ShootingController>(
            *shooter.Hero, &gun, *shooter.Stats, config, [this](float damage) { Dealt += damage; }, Pool,
            &UpgradeCompleted);
        return shooter;
    }

    // Searches the whole scene, so shots of an earlier shooter are found too unless they were put
    // back.
    static std::vector<Projectile*> Flying() {
        return Global<World>().ActiveScene().Root().GetAllInChildren<Projectile>();
    }

    // Degrees from straight ahead along z, positive towards x; height is ignored.
    static float Heading(const Projectile& shot) {
        const Vec3 velocity = shot.Owner().Require<Rigidbody>().Velocity();
        return glm::degrees(std::atan2(velocity.x, velocity.z));
    }

    UnitSettings Settings;
    Event<> UpgradeCompleted;
    float Dealt = 0;
};

TEST_F(GunTest, AFanSpreadsEvenlyAndASingleShotWithoutSpreadFliesStraight) {
    // The fan is centred and both edges are used: 3 shots over 20 degrees lie 10 apart, from -10
    // to 10, and 2 over 4 lie at -2 and 2.
    for (const auto& [count, spread, headings] :
         {std::tuple{3, 20, std::vector{-10.f, 0.f, 10.f}}, {2, 4, std::vector{-2.f, 2.f}}, {1, 0, std::vector{0.f}}}) {
        SCOPED_TRACE(count);
        Shooter shooter = Arm("Shotgun");
        WeaponStats stats = shooter.Gun->CurrentStats();
        stats.ProjectilesPerShot = count;
        stats.ShootingSpreadAngle = spread;
        shooter.Gun->SetWeapon(*shooter.Gun->WeaponConfig, stats);
        shooter.Gun->SetProjectilesCount(count);
        shooter.Gun->SetSpreadAngle(spread);
        shooter.Gun->Shoot();
        std::vector<float> fired;
        for (const Projectile* shot : Flying())
            if (shot->IsActive()) fired.push_back(Heading(*shot));
        // Scene order says nothing about angle, so the headings are sorted before they are
        // compared by index.
        std::ranges::sort(fired);
        ASSERT_EQ(fired.size(), headings.size());
        for (std::size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i], headings[i], 0.01);
        // Returned to the pool so that the next round, with a new shooter, counts its own shots
        // alone.
        for (Projectile* shot : Flying()) shot->Push();
    }
}

TEST_F(GunTest, ShotsAimAtTheTargetOnTheLevelAndTheUpgradeSwitchesTheirLook) {
    Shooter shooter = Arm("Riffle");
    shooter.Gun->SetSpreadAngle(0);
    // The target stands 3 above the ground, yet the shot must stay level: its height is dropped
    // from the direction and the full speed kept.
    CombatDummy& target = Enemy({5, 3, 5});
    shooter.Gun->Target = target;
    shooter.Gun->Shoot();
    ASSERT_EQ(Flying().size(), 1u);
    const Vec3 velocity = Flying()[0]->Owner().Require<Rigidbody>().Velocity();
    EXPECT_FLOAT_EQ(velocity.y, 0);
    EXPECT_NEAR(glm::length(velocity), ShootingController::ProjectileSpeed, 1e-3);
    EXPECT_GT(velocity.x, 0);

    // Copied before the upgrade. Both shots may be in the scene afterwards, so it is enough that
    // one key differs from this one.
    const std::string before = Flying()[0]->Key();
    UpgradeCompleted.Raise();
    shooter.Gun->Shoot();
    std::vector<std::string> keys;
    for (const Projectile* shot : Flying()) keys.push_back(shot->Key());
    EXPECT_THAT(keys, testing::Contains(testing::Ne(before)));
}

TEST_F(GunTest, LobbedHitsCountAsDealtDamage) {
    Shooter shooter = Arm("M79");
    CombatDummy& target = Enemy({0, 0, 8});
    shooter.Gun->Target = target;
    shooter.Gun->Shoot();
    Play(1.5f);
    // Without a hit both sums would be 0 and the comparison below would pass for nothing.
    EXPECT_FALSE(target.Hits.empty());
    EXPECT_FLOAT_EQ(Dealt, target.TotalDamage());
}

TEST_F(GunTest, ARandomTimerAllowsTheNextShotBetweenOneAndTwoDelaysLater) {
    Shooter shooter = Arm("Revolver");
    const float delay = shooter.Stats->Attack.AttackDelay;
    // The wait is random, hence twenty rounds. Time moves in whole frames, so each bound is
    // widened by one.
    for (int round = 0; round < 20; ++round) {
        shooter.Gun->RefreshShootingTimerToRandom();
        const float start = Time::Now();
        while (!shooter.Gun->CanShoot()) Step();
        const float waited = Time::Now() - start;
        EXPECT_GE(waited, delay - FrameSeconds);
        EXPECT_LE(waited, 2 * delay + FrameSeconds);
    }
}

TEST_F(GunTest, AGunWithoutShotsOrWithAShotLongerThanItsDelayIsBrokenContent) {
    const auto& revolver = Content::Load<WeaponConfig>("balance/battle/weapons/Revolver");
    WeaponConfig gun;
    gun.Kind = revolver.Kind;
    gun.Stats = revolver.Stats;
    gun.Templates = revolver.Templates;
    gun.SoundInfo = revolver.SoundInfo;
    EXPECT_NO_THROW(gun.Validate());
    // A delay equal to the clip's length is already refused; it has to be longer.
    gun.Stats.ShootingDelay = gun.SoundInfo.Clip->Length();
    EXPECT_THROW(gun.Validate(), Error);
    // Moved off the clip's length again, so that the missing upgrade projectile is what fails
    // next.
    gun.Stats.ShootingDelay = 5;
    gun.Templates.UpgradeProjectileItems.Projectile = {};
    EXPECT_THROW(gun.Validate(), Error);
    // The same gun passes as a flamethrower, which needs no projectile.
    gun.Kind = WeaponType::Flamethrower;
    EXPECT_NO_THROW(gun.Validate());
}

TEST_F(GunTest, EveryGunIsAuthoredWhole) {
    const auto& all = Content::Load<WeaponsCollection>("balance/battle/weapons/all");
    ASSERT_EQ(all.Count(), 14);
    for (int index = 0; index < all.Count(); ++index) {
        const WeaponConfig& weapon = all[index];
        SCOPED_TRACE(weapon.Path());
        // The collection is kept in the order of WeaponType, whose guns count from 1, so a gun
        // inserted out of place fails here.
        EXPECT_EQ(static_cast<int>(weapon.Kind), index + 1);
        EXPECT_GE(weapon.Stats.ProjectilePenetration, 1);
        EXPECT_TRUE(weapon.Templates.Weapon && weapon.Templates.BarrelPresentation);
        EXPECT_TRUE(weapon.SoundInfo.Clip);
        EXPECT_EQ(weapon.CanAnimate, weapon.Kind != WeaponType::Flamethrower);
        if (weapon.Kind != WeaponType::Flamethrower)
            EXPECT_TRUE(weapon.Templates.DefaultProjectileItems.Projectile &&
                        weapon.Templates.UpgradeProjectileItems.Projectile);
    }
}

} // namespace
} // namespace greenhold::battle
