/*
 * Runs the crowd game's scene and checks how a crowd grows, shrinks, fights and finishes a level.
 * The fixture enters the scene and leaves it in the menu with the starting crowd; tests that need
 * a run start it themselves. A crowd's count changes at once, while its units take their places
 * over the following frames, so tests step the game until the two agree before relying on
 * positions. The last tests follow a finished run into the campaign's progress, where a restart is
 * needed for a changed level to be loaded.
 */
#include "engine/scene/World.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdGame.h"
#include "game/crowd/Fights.h"
#include "game/crowd/LevelObjects.h"
#include "support/GameTest.h"

namespace greenhold::crowd {
namespace {

struct CrowdSceneTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        Enter("CrowdGame");
        Play("wait 0.2");
    }

    Crowd& Heroes() { return Get<Crowd>(); }
    CrowdGameStateMachine& Machine() { return Get<CrowdGameStateMachine>(); }
    const CrowdLevelInfo& Level() { return Get<CrowdLevelSystem>().CurrentLevel(); }
    // at() throws if the level has no enemy crowd, so this suits only levels with at least one.
    Crowd& Enemies() { return *Level().Enemies().at(0); }

    // Counts units that stand on a formation point. This trails TotalCount while new units are
    // still arriving.
    static int Placed(const Crowd& crowd) {
        return static_cast<int>(
            std::ranges::count_if(crowd.UsedPoints(), [](const UnitPoint& p) { return !p.IsFree(); }));
    }
    void StepUntilPlaced(const Crowd& crowd) {
        // The limit of 60 frames ends the loop even if the units never all arrive. At ten a frame
        // it is enough for 600.
        for (int frame = 0; frame < 60 && Placed(crowd) < crowd.TotalCount(); ++frame) Game().Step();
    }
};

TEST_F(CrowdSceneTest, TheMenuWaitsWithTenUnitsAndTheMovementLessonOnTheFirstLevel) {
    EXPECT_TRUE(Machine().IsIn<MenuStateCro>());
    EXPECT_EQ(Heroes().TotalCount(), 10);
    EXPECT_EQ(Placed(Heroes()), 10);
    EXPECT_TRUE(Global<World>().ActiveScene().Root().Find("Interface/Menu/Tutorial")->IsActiveInHierarchy());
}

TEST_F(CrowdSceneTest, NewUnitsArriveTenAFrameWhileTheCountRisesAtOnce) {
    Heroes().Add(25, false);
    EXPECT_EQ(Heroes().TotalCount(), 35);
    // The 25 are counted but none is placed until a frame passes; three frames then bring 10, 10
    // and the last 5.
    EXPECT_EQ(Placed(Heroes()), 10);
    Game().Step();
    EXPECT_EQ(Placed(Heroes()), 20);
    Game().Step();
    EXPECT_EQ(Placed(Heroes()), 30);
    Game().Step();
    EXPECT_EQ(Placed(Heroes()), 35);
}

TEST_F(CrowdSceneTest, ACrowdGrowsNoFurtherThanItsFormationHasPoints) {
    Heroes().Add(1000, false);
    EXPECT_EQ(Heroes().TotalCount(), Heroes().Capacity());
    StepUntilPlaced(Heroes());
    EXPECT_EQ(Placed(Heroes()), Heroes().Capacity());
    // A full crowd ignores both ways of adding, by number and by handing over a unit.
    Heroes().Add(3, false);
    Heroes().Add(*Heroes().UsedPoints().front().Unit);
    EXPECT_EQ(Heroes().TotalCount(), Heroes().Capacity());
}

// The lane's bounds are 5.5 either side of its middle. Steered at once to its right edge, before the first gates.
TEST_F(CrowdSceneTest, ACrowdOfTwoHundredKeepsToTheLaneAndSpreadsAgainWhenItShrinks) {
    // Point 3 lies off the middle, so its X shows how far the formation is squeezed, and 1.7 is
    // its unsqueezed place.
    const float spread = Heroes().UsedPoints().at(3).Position.x;
    EXPECT_FLOAT_EQ(spread, 1.7f) << "a small crowd stands as its formation has it";
    Heroes().Add(190, false);
    StepUntilPlaced(Heroes());
    Machine().StartGame();
    Play("drag 0.5 0.3 1 0.3 0.3\n wait 0.7");
    ASSERT_EQ(Heroes().TotalCount(), 200);
    float widest = 0;
    // Measured in world space, since the lane's bounds are fixed there while the crowd itself
    // moves sideways.
    Heroes().ApplyToUnits([&](CrowdUnit& unit) { widest = std::max(widest, std::abs(unit.Owner().Position().x)); });
    EXPECT_LE(widest, 5.5f);
    EXPECT_GT(widest, 5.f) << "steered to the right edge, not left in the middle";
    Heroes().Remove(190);
    Play("wait 0.5");
    // With ten units left the formation returns to its exact width, so the squeezing must not add
    // up in the stored points.
    EXPECT_FLOAT_EQ(Heroes().UsedPoints().at(3).Position.x, spread);
}

TEST_F(CrowdSceneTest, AUnitTakenFromThePoolAgainHasItsWholeHealth) {
    CrowdUnit& hurt = *Heroes().UsedPoints().front().Unit;
    hurt.TakeDamage(0.5f);
    ASSERT_TRUE(hurt.IsAlive());
    ASSERT_FLOAT_EQ(hurt.HealthValue(), 0.5f);
    // The outermost go first, so the unit at the centre is the last given back and the first taken again.
    Heroes().Remove(Heroes().TotalCount());
    Heroes().Add(1, false);
    StepUntilPlaced(Heroes());
    // Confirms that the pool returned the hurt unit; with another one the health check below would
    // prove nothing.
    ASSERT_EQ(Heroes().UsedPoints().front().Unit.Get(), &hurt);
    EXPECT_FLOAT_EQ(hurt.HealthValue(), 1);
}

TEST_F(CrowdSceneTest, TwentyFramesAfterALossTheOuterUnitsCloseTheGap) {
    CrowdUnit& lost = *Heroes().UsedPoints().at(3).Unit;
    // The count drops and the point is freed at once, while the rest of the formation stays as it
    // is until the countdown has run.
    lost.Die();
    EXPECT_EQ(Heroes().TotalCount(), 9);
    EXPECT_TRUE(Heroes().UsedPoints().at(3).IsFree());
    for (int frame = 0; frame < CrowdBounds::CountdownFrames - 1; ++frame) Game().Step();
    EXPECT_TRUE(Heroes().UsedPoints().at(3).IsFree()) << "the formation waits for the losses to settle";
    Game().Step();
    Game().Step();
    EXPECT_FALSE(Heroes().UsedPoints().at(3).IsFree());
    // The unit that moved in must also know its new point, or its own death would later free the
    // wrong one.
    EXPECT_EQ(Heroes().UsedPoints().at(3).Unit->PointIndex, 3);
    EXPECT_EQ(Placed(Heroes()), 9);
}

// Losses one after another keep the formation waiting, as along a saw; its number stays over the units that are left.
TEST_F(CrowdSceneTest, TheCountStandsOverWhatIsLeftWhileTheLossesGoOn) {
    // The units are gathered first and killed afterwards, because a death changes the crowd that
    // ApplyToUnits is walking through.
    std::vector<CrowdUnit*> right;
    Heroes().ApplyToUnits([&](CrowdUnit& unit) {
        if (unit.Owner().LocalPosition().x > 0.1f) right.push_back(&unit);
    });
    // Three losses half a countdown apart last longer than one whole countdown, so the test can
    // tell a restarted wait from one that merely runs on.
    ASSERT_GE(right.size(), 3u);
    for (CrowdUnit* unit : right) {
        unit->Die();
        // Half the countdown, so the next loss comes before the formation closes up.
        for (int frame = 0; frame < CrowdBounds::CountdownFrames / 2; ++frame) Game().Step();
    }
    float sum = 0;
    Heroes().ApplyToUnits([&](CrowdUnit& unit) { sum += unit.Owner().LocalPosition().x; });
    const float middle = sum / static_cast<float>(Heroes().TotalCount());
    // Makes sure the losses really shifted the middle to the left; otherwise a number left at the
    // centre would pass as well.
    ASSERT_LT(middle, -0.5f);
    EXPECT_NEAR(Heroes().CounterFollowPoint()->LocalPosition().x, middle, 0.1f);
}

TEST_F(CrowdSceneTest, TheGateSideIsTheOneTheCrowdsCentreIsOn) {
    // The first pair: "+5" on the left, "x3" on the right; a centre on the middle line takes the right.
    Level().Gates().at(0)->Apply(Heroes());
    // Ten times three, from the right side. The left side would have given 15.
    EXPECT_EQ(Heroes().TotalCount(), 30);
    StepUntilPlaced(Heroes());
    // Moves the crowd's centre to the left of the middle line, where 30 - 20 leaves 10.
    Heroes().Container().SetLocalPosition({-3, 0, 0});
    Level().Gates().at(1)->Apply(Heroes());
    EXPECT_EQ(Heroes().TotalCount(), 10) << "\"-20\" on the left";
}

TEST_F(CrowdSceneTest, AnEnemyCrowdAlreadyEmptyLetsTheCrowdRunOnAtOnce) {
    Machine().StartGame();
    StepUntilPlaced(Enemies());
    Enemies().Remove(Enemies().TotalCount());
    auto* zone = Level().Enemies().at(0)->Owner().Parent()->Find("Zone")->Get<CrowdFightController>();
    ASSERT_NE(zone, nullptr);
    // Called directly and checked without a frame between: with no enemy left the crowd must be
    // running again when the call returns.
    zone->StartFight(Heroes());
    EXPECT_TRUE(Heroes().StateMachine().IsIn<RunningCrowdState>());
}

TEST_F(CrowdSceneTest, AnEnemyCrowdThatChangesAfterItsCounterWentShowsNone) {
    Machine().StartGame();
    StepUntilPlaced(Enemies());
    CrowdConfigurator& counters = Get<CrowdConfigurator>();
    ASSERT_TRUE(counters.HasCounter(Enemies()));
    Enemies().Remove(Enemies().TotalCount());
    EXPECT_FALSE(counters.HasCounter(Enemies()));
    // The counter went with the last enemy. A later change must cope with its absence and must not
    // bring it back.
    EXPECT_NO_THROW(Enemies().Add(1, true));
    EXPECT_FALSE(counters.HasCounter(Enemies()));
}

TEST_F(CrowdSceneTest, LosingEveryUnitAfterTheFinalFightTriggerEndsTheRun) {
    Machine().StartGame();
    // From here the run would normally be decided by the final fight, yet a crowd brought down to
    // nothing must still end it as lost, at once and without moving the campaign on.
    Machine().PrepareToFinalFight();
    Heroes().Remove(Heroes().TotalCount());
    EXPECT_TRUE(Machine().IsIn<GameOverStateCro>());
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 0);
}

TEST_F(CrowdSceneTest, ALevelWithoutAFinalFightEndsAtItsFinishLine) {
    // Levels count from 0 here and from 1 in the log, so this is level_3. The restart makes the
    // scene load it.
    Get<BattleLevelsProgression>().SetLevel(2);
    Play("restart\n until scene CrowdGame within 60\n wait 0.2");
    // Both checks guard the test's premise: a level that gained a final fight would no longer show
    // what happens at a plain finish line.
    ASSERT_NE(Level().Finish(), nullptr);
    ASSERT_EQ(Level().FinalFightTrigger(), nullptr);
    Machine().StartGame();
    Play("until log \"battle_finish; name=level_3, result=win\" within 40");
    EXPECT_TRUE(Machine().IsIn<VictoryStateCro>());
    EXPECT_GT(Heroes().TotalCount(), 0);
}

TEST_F(CrowdSceneTest, AWonRunAdvancesTheCampaignByOneLevel) {
    Machine().StartGame();
    Machine().PreVictory();
    // The victory state follows after a delay, and the campaign's index is read only once it has
    // been reached.
    Play("wait 1.5");
    EXPECT_TRUE(Machine().IsIn<VictoryStateCro>());
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 1);
}

// Far past the intro's levels, as the developer panel reaches it, the run plays the intro's own level, and a win moves
// the intro on, never the campaign: so too at the first level of the second location.
class CrowdPastTheIntroTest : public CrowdSceneTest, public testing::WithParamInterface<bool> {};

TEST_P(CrowdPastTheIntroTest, AWonRunMovesTheIntroOnAndLeavesTheCampaign) {
    const bool secondLocation = GetParam();
    if (secondLocation)
        Get<ScenesSwitcher>().SetCompletedLevels(1);
    else
        Get<BattleLevelsProgression>().SetLevel(28);
    Play("restart\n until scene CrowdGame within 60\n wait 0.2");
    // The second location starts its own campaign at 0, while the other case stays at the 28 set
    // above. The win must leave either as it was.
    const int campaignLevel = secondLocation ? 0 : 28;
    ASSERT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), campaignLevel);
    EXPECT_EQ(Level().Owner().Name(), "Level 0");
    Machine().StartGame();
    Machine().PreVictory();
    Play("wait 1.5");
    ASSERT_TRUE(Machine().IsIn<VictoryStateCro>());
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), campaignLevel);
    // The intro keeps its own index, which has moved from 0 to 1. The restart below shows that it
    // is kept and decides which level is loaded.
    EXPECT_EQ(Get<CrowdLevelSystem>().LevelIndex(), 1);
    Play("restart\n until scene CrowdGame within 60\n wait 0.2");
    EXPECT_EQ(Level().Owner().Name(), "Level 1");
}

INSTANTIATE_TEST_SUITE_P(FirstLocationAndSecond, CrowdPastTheIntroTest, testing::Bool());

} // namespace
} // namespace greenhold::crowd
