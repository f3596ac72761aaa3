/*
 * Tests how health falls, heals and regenerates, counting change notifications along the way.
 */
#include "game/battle/combat/Health.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

using HealthTest = EngineTest;

TEST_F(HealthTest, HealingAfterDeathStartsFromNothingAndStopsAtTheTop) {
    auto& health = Object::Create("Unit").Add<Health>();
    health.SetValue(50);
    int changes = 0;
    health.Changed.Subscribe(&Own, [&] { ++changes; });

    health.TakeDamage(80);
    // Health may go below zero: 50 - 80 = -30, and -30 / 50 = -0.6.
    EXPECT_FLOAT_EQ(health.Progression(), -0.6f);
    health.Heal(10);
    // Healing counts up from 0, not from -30, which would have given -20.
    EXPECT_FLOAT_EQ(health.Value(), 10);
    health.Heal(100);
    EXPECT_FLOAT_EQ(health.Value(), 50);
    EXPECT_EQ(changes, 3);
}

TEST_F(HealthTest, RegenerationNeverLiftsACorpseNorPassesTheTop) {
    auto& health = Object::Create("Unit").Add<Health>();
    health.SetValue(100);
    health.SetRegenerationPercent(0.5f, nullptr);
    health.SetRegenerationPercent(0.1f, nullptr);
    int changes = 0;
    health.Changed.Subscribe(&Own, [&] { ++changes; });

    EXPECT_EQ(health.TryRegenerate(1), 0);
    health.TakeDamage(10);
    // From 90 the gain ends at the top, 100, and the return value reports the 10 gained.
    EXPECT_FLOAT_EQ(health.TryRegenerate(1), 10);
    EXPECT_FLOAT_EQ(health.Value(), 100);
    health.TakeDamage(100);
    EXPECT_EQ(health.TryRegenerate(1), 0);
    EXPECT_FLOAT_EQ(health.Value(), 0);
    // The two hits are what is counted; regeneration raises no change.
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace greenhold::battle
