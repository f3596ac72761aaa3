/*
 * Checks the crowd game's arithmetic as plain functions, with no scene or game running. Most cases
 * sit on both sides of a limit, so moving a limit by one, or rounding the other way, fails a test.
 */
#include <gtest/gtest.h>

#include "game/crowd/CrowdRules.h"

namespace greenhold::crowd {
namespace {

TEST(CrowdRulesTest, AGateChangesTheCrowdByItsArithmeticAndNeverBelowNothing) {
    struct Case {
        MultiplierType Type;
        int Value;
        int Count;
        int Change;
    };
    // The result is the change, not the new count: 10 times 3 adds 20. Division drops the
    // remainder, so 7 by 2 leaves 3 and changes by -4, and division by zero changes nothing.
    // Taking 20 from 15 stops at -15.
    const Case cases[] = {
        {MultiplierType::Multiply, 3, 10, 20},  {MultiplierType::Multiply, 1, 10, 0},
        {MultiplierType::Multiply, 0, 10, -10}, {MultiplierType::Divide, 2, 7, -4},
        {MultiplierType::Divide, 0, 7, 0},      {MultiplierType::Add, 5, 3, 5},
        {MultiplierType::Remove, 5, 12, -5},    {MultiplierType::Remove, 20, 15, -15},
        {MultiplierType::None, 9, 12, 0},
    };
    for (const Case& each : cases)
        EXPECT_EQ(GateChange(each.Type, each.Value, each.Count), each.Change)
            << fmt::format("{} {} on {}", each.Type, each.Value, each.Count);
}

TEST(CrowdRulesTest, AGateLabelKeepsItsSignAtTheLabelsOwnSize) {
    // The size tag wraps the sign alone, and the number after it has no size of its own. A gate of
    // type None shows a space as its sign.
    EXPECT_EQ(GateDescription(48, MultiplierType::Add, 5), "<size=\"48\">+</size>5");
    EXPECT_EQ(GateDescription(96, MultiplierType::Multiply, 3), "<size=\"96\">x</size>3");
    EXPECT_EQ(GateDescription(96, MultiplierType::Divide, 2), "<size=\"96\">/</size>2");
    EXPECT_EQ(GateDescription(96, MultiplierType::None, 2), "<size=\"96\"> </size>2");
}

TEST(CrowdRulesTest, AnObstacleSparesASmallCrowdAndOneThatBarelyLeadsTheEnemiesAhead) {
    // The arguments are the crowd, the size still spared and the enemies ahead. Five is spared and
    // six is not; against 12 enemies 16 is spared with a lead of four, and 17 is not with a lead
    // of five.
    EXPECT_TRUE(ObstacleSpares(5, 5, -1));
    EXPECT_FALSE(ObstacleSpares(6, 5, -1));
    EXPECT_TRUE(ObstacleSpares(16, 5, 12)) << "16 leads 12 by fewer than five";
    EXPECT_FALSE(ObstacleSpares(17, 5, 12));
    EXPECT_FALSE(ObstacleSpares(17, 5, 0)) << "an enemy crowd already gone";
}

TEST(CrowdRulesTest, SurvivorsAreGradedAcrossTheLevelsRange) {
    EXPECT_FLOAT_EQ(BetterThanPercent(60, 10, 60), 99.9f);
    EXPECT_FLOAT_EQ(BetterThanPercent(200, 10, 60), 99.9f);
    EXPECT_FLOAT_EQ(BetterThanPercent(10, 10, 60), 5);
    EXPECT_FLOAT_EQ(BetterThanPercent(0, 10, 60), 5);
    // The grade runs evenly from 5 to 99.9 and is held at both ends. 35 is halfway between 10 and
    // 60, so it gets 5 + 0.5 * 94.9 = 52.45.
    EXPECT_NEAR(BetterThanPercent(35, 10, 60), 52.45f, 0.001f);
}

TEST(CrowdRulesTest, ALateEnemyCrowdTakesFourFifthsOfThePlayersCrowdUpToItsOwnSize) {
    // Four fifths of 21 is 16.8, which becomes 17. With an enemy size of 10 the same crowd gives
    // 10.
    EXPECT_EQ(LateSpawnCount(21, 30), 17);
    EXPECT_EQ(LateSpawnCount(5, 30), 4);
    EXPECT_EQ(LateSpawnCount(21, 10), 10);
    EXPECT_EQ(LateSpawnCount(0, 10), 0);
}

TEST(CrowdRulesTest, AWaveTakesTwoHitsAnEnemyOnlyAgainstACrowdOfFortyOrMore) {
    EXPECT_EQ(WaveHealth(39), 1);
    EXPECT_EQ(WaveHealth(40), 2);
}

TEST(CrowdRulesTest, FiringRowsHoldElevenUnitsEachOneBehindTheOther) {
    // The first unit of a row stands at -5.5 and the next ones 1.1 apart, so the eleventh, index
    // 10, reaches 5.5. Index 11 starts a new row 1.1 further back, at 10 - 1.1 = 8.9.
    EXPECT_EQ(FiringRowPosition(0, 10), Vec3(-5.5f, 0, 10));
    EXPECT_NEAR(FiringRowPosition(10, 10).x, 5.5f, 0.0001f);
    EXPECT_NEAR(FiringRowPosition(11, 10).x, -5.5f, 0.0001f);
    EXPECT_NEAR(FiringRowPosition(11, 10).z, 8.9f, 0.0001f);
    EXPECT_NEAR(FiringRowPosition(22, 10).z, 7.8f, 0.0001f);
}

} // namespace
} // namespace greenhold::crowd
