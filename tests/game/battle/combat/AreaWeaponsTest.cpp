/*
 * Tests the two weapons that hurt an area, the flame thrower and the poison ring, against dummies
 * on a small simulated battlefield. The fixture's helpers spawn a weapon with an attack damage of
 * 10 and hand it a callback that adds to one shared total. The tests place dummies, let time run,
 * then compare that total with the hits the dummies recorded.
 */
#include "CombatFixture.h"
#include "game/battle/combat/AreaWeapons.h"

namespace greenhold::battle {
namespace {

struct AreaWeaponsTest : CombatTest {
    AreaWeaponsTest() { Stats.Attack.Damage = 10; }

    FlameThrower& Flame() {
        const auto& config = Content::Load<WeaponConfig>("balance/battle/weapons/Flamethrower");
        Object& hero = Spawn("{layer: Player}");
        auto& flame = Instantiate(*config.Templates.Weapon, &hero).Require<FlameThrower>();
        flame.Setup(hero, config, Stats, [this](float damage) { Dealt += damage; });
        return flame;
    }

    PoisonRing& Ring(float time = 1) {
        Object& ring = Spawn("like: templates/battle/combat/poison-ring");
        ring.SetActive(true);
        auto& poison = ring.Require<PoisonRing>();
        // A tick deals 10 x 0.6 = 6. The first comes after the given time, the later ones a second
        // apart.
        poison.Load(Stats, time, 0.6f, 1, [this](float damage) { Dealt += damage; });
        return poison;
    }

    UnitStats Stats;
    float Dealt = 0;
};

TEST_F(AreaWeaponsTest, TheFlameBurnsWhileAnythingIsInFrontAndForASecondAfter) {
    FlameThrower& flame = Flame();
    CombatDummy& enemy = Enemy({0, 0, 3}, 1000);
    Step(2);
    EXPECT_TRUE(flame.IsBurning());
    // A hit at once, then one every 0.2 s.
    Play(1);
    EXPECT_NEAR(static_cast<float>(enemy.Hits.size()), 6, 1);
    EXPECT_FLOAT_EQ(Dealt, enemy.TotalDamage());
    EXPECT_EQ(enemy.Hits[0].PushMultiplier, 0);
    EXPECT_FLOAT_EQ(flame.ScaleProgression(), 1);

    enemy.Owner().SetPosition({0, 0, 30});
    Play(0.5f);
    EXPECT_TRUE(flame.IsBurning());
    // Coming back within the second cancels the switch-off.
    enemy.Owner().SetPosition({0, 0, 3});
    // By the end 1.3 s have passed since the enemy left, so a switch-off that was still pending
    // would have put the flame out.
    Play(0.8f);
    EXPECT_TRUE(flame.IsBurning());
    enemy.Owner().SetPosition({0, 0, 30});
    Play(1.1f);
    EXPECT_FALSE(flame.IsBurning());
    const std::size_t hits = enemy.Hits.size();
    Play(0.6f);
    EXPECT_EQ(enemy.Hits.size(), hits);
    EXPECT_FLOAT_EQ(flame.ScaleProgression(), 0);
}

TEST_F(AreaWeaponsTest, ATargetThatDiesInTheFlameLeavesItAndTheFlameGoesOut) {
    FlameThrower& flame = Flame();
    // At 10 a hit, 25 health goes to 15, 5 and -5: the third hit kills, and the count must stay
    // there.
    CombatDummy& enemy = Enemy({0, 0, 3}, 25);
    Play(0.5f);
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_EQ(enemy.Hits.size(), 3u);
    Play(1.3f);
    EXPECT_FALSE(flame.IsBurning());
    EXPECT_EQ(enemy.Hits.size(), 3u);
}

TEST_F(AreaWeaponsTest, ThePoisonRingSparesTheConeAheadAndTheWholeSquad) {
    Ring();
    CombatDummy& ahead = Enemy({0, 0, 3});
    // As far away as the enemy ahead, but 30 degrees off the forward axis, which is already
    // outside the spared cone.
    CombatDummy& aside = Enemy({3 * std::sin(glm::radians(30.f)), 0, 3 * std::cos(glm::radians(30.f))});
    CombatDummy& behind = Enemy({0, 0, -3});
    SquadDummy& companion = Hero({1, 0, -1});
    // A companion that the layers do not keep out.
    companion.Owner().SetLayer(Layer::Named("Default"));
    Play(2.05f);
    EXPECT_TRUE(ahead.Hits.empty());
    EXPECT_TRUE(companion.Hits.empty());
    ASSERT_EQ(aside.Hits.size(), 2u);
    EXPECT_FLOAT_EQ(aside.Hits[0].Damage, 6);
    EXPECT_EQ(behind.Hits.size(), 2u);
    EXPECT_FLOAT_EQ(Dealt, 24);
}

TEST_F(AreaWeaponsTest, ThePoisonRingsFirstTickWaitsItsOwnTimeAndTheOthersTheDelay) {
    Ring(0.3f);
    CombatDummy& enemy = Enemy({0, 0, -3});
    Play(0.25f);
    EXPECT_TRUE(enemy.Hits.empty());
    Play(0.1f);
    EXPECT_EQ(enemy.Hits.size(), 1u);
    // 1.25 s in all, just short of the second tick at 0.3 + 1 = 1.3 s.
    Play(0.9f);
    EXPECT_EQ(enemy.Hits.size(), 1u);
    Play(0.15f);
    EXPECT_EQ(enemy.Hits.size(), 2u);
}

TEST_F(AreaWeaponsTest, ThePoisonRingDropsTheDeadAndTheGoneWithoutCreditingThem) {
    Ring();
    CombatDummy& dying = Enemy({0, 0, -3}, 5);
    CombatDummy& pooled = Enemy({2, 0, -2});
    Play(1.05f);
    EXPECT_EQ(dying.Hits.size(), 1u);
    EXPECT_FALSE(dying.IsAlive());
    Destroy(pooled.Owner());
    Play(1);
    EXPECT_EQ(dying.Hits.size(), 1u);
    // Both took the first tick of 6. The dying enemy counts for the full 6 although it had 5
    // health, and the second tick adds nothing.
    EXPECT_FLOAT_EQ(Dealt, 12);
}

} // namespace
} // namespace greenhold::battle
