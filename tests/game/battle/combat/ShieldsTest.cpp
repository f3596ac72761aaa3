/*
 * Tests how a unit's shields share out incoming damage. Shields are keyed by armour, the share of
 * a hit they take, and the strongest is asked first; what is left passes to the next and finally
 * to the unit. The tests feed in hits and check the damage that gets through, the health left and
 * the announcements.
 */
#include <gtest/gtest.h>

#include "engine/base/Scope.h"
#include "game/battle/combat/Shields.h"

namespace greenhold::battle {
namespace {

TEST(ShieldsTest, HitsPassThroughTheStrongestShieldFirst) {
    struct Case {
        const char* Name;
        std::vector<ShieldInfo> Shields;
        float Incoming;
        float Reaching;
        // The health of the shields that survive, in the order in which the map yields them.
        std::vector<float> Left;
    };
    // In the case of two, the full armour takes 10 of 50 and breaks. The other takes 40 x 0.2 = 8,
    // which leaves it 92 and lets 32 through. In the last case a remainder of 0.05 counts as
    // destroyed.
    for (const auto& [name, shields, incoming, reaching, left] : {
             Case{"none", {}, 40, 40, {}},
             Case{"holds", {{50, 1}}, 30, 0, {20}},
             Case{"breaks", {{10, 0.2f}}, 100, 90, {}},
             Case{"two", {{10, 1}, {100, 0.2f}}, 50, 32, {92}},
             Case{"spent", {{3.05f, 1}}, 3, 0, {}},
         }) {
        SCOPED_TRACE(name);
        Scope own;
        UnitShield shield;
        int destroyed = 0;
        shield.AllShieldsDestroyed.Subscribe(&own, [&] { ++destroyed; });
        for (const ShieldInfo& each : shields) shield.AddShield(each);
        float result = -1;
        // The return value tells whether there was a shield to ask, not whether damage got
        // through.
        EXPECT_EQ(shield.ModifyDamage(incoming, result), !shields.empty());
        EXPECT_NEAR(result, reaching, 1e-4);
        std::vector<float> health;
        for (const auto& [armor, each] : shield.Shields) health.push_back(each.Health);
        ASSERT_EQ(health.size(), left.size());
        for (std::size_t i = 0; i < left.size(); ++i) EXPECT_NEAR(health[i], left[i], 1e-4);
        EXPECT_EQ(destroyed, !shields.empty() && left.empty() ? 1 : 0);
    }
}

TEST(ShieldsTest, ShieldsOfOneArmourAddUpAndOnlyTheFirstIsAnnounced) {
    Scope own;
    UnitShield shield;
    int added = 0, destroyed = 0;
    shield.FirstShieldAdded.Subscribe(&own, [&] { ++added; });
    shield.AllShieldsDestroyed.Subscribe(&own, [&] { ++destroyed; });
    shield.AddShield({50, 1});
    float reaching = 0;
    shield.ModifyDamage(30, reaching);
    EXPECT_EQ(reaching, 0);
    // 20 of the 50 were left, so 80 - 20 = 60 get through and the last shield goes.
    shield.ModifyDamage(80, reaching);
    EXPECT_FLOAT_EQ(reaching, 60);
    EXPECT_EQ(destroyed, 1);

    shield.AddShield({10, 0.2f});
    shield.AddShield({15, 0.2f});
    // Once for the very first shield and once for the first after all had broken; the 15 joins the
    // 10 already there.
    EXPECT_EQ(added, 2);
    ASSERT_EQ(shield.Shields.size(), 1u);
    EXPECT_FLOAT_EQ(shield.Shields.at(0.2f).Health, 25);
}

TEST(ShieldsTest, AnImpenetrableShieldTakesEveryHitForTheRestOfTheBattle) {
    UnitShield shield;
    shield.AddShield({5, 1});
    shield.SetImpenetrable();
    float reaching = -1;
    for (int hit = 0; hit < 100; ++hit) shield.ModifyDamage(10000, reaching);
    EXPECT_EQ(reaching, 0);
    EXPECT_TRUE(shield.IsActive());
    // Adding a weaker shield later must not open a way through.
    shield.AddShield({5, 0.5f});
    shield.ModifyDamage(10000, reaching);
    EXPECT_EQ(reaching, 0);
}

} // namespace
} // namespace greenhold::battle
