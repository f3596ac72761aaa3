/*
 * Covers the helpers of the developers' test scenes: placing units in rows, adding up the health
 * of a level's waves, stopping a walking unit with a key and sorting road tiles into a chain. The
 * scenes are spawned from short inline text, while the wave calculation works on a level built in
 * code. Step and Play move the game's time on, and the tests then read back positions, counts and
 * report lines.
 */
#include "engine/assets/Content.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/battle/enemies/EnemyData.h"
#include "game/devtools/scenes/FormationTest.h"
#include "game/devtools/scenes/LevelAids.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using battle::BarrelItem;
using battle::BattleLevelInfo;
using battle::EnemyItem;
using testing::ElementsAre;

class TestScenes : public EngineTest {
protected:
    HeroesTestPlacement& Placement() {
        // Added before the placement that names it is spawned. An empty template is enough, as
        // only positions and counts are checked.
        Global<Content>().AddText("templates/TestUnit", "{}");
        return Spawn("HeroesTestPlacement: {hero: templates/TestUnit}").Require<HeroesTestPlacement>();
    }
};

TEST_F(TestScenes, TheRowsFillFreedPointsFirstAndStopAtFourteen) {
    HeroesTestPlacement& placement = Placement();
    placement.RemoveRandomHero(); // none to remove
    EXPECT_EQ(placement.HeroesCount(), 0);
    for (int i = 0; i < 5; ++i) placement.AddHero();
    std::vector<float> rows;
    for (const auto& point : placement.Points()) rows.push_back(point.Position.z);
    // The first row has two points at z 0 and the next has three at -1.5, starting from x -1.5.
    EXPECT_THAT(rows, ElementsAre(0, 0, -1.5f, -1.5f, -1.5f));
    EXPECT_FLOAT_EQ(placement.Points()[2].Position.x, -1.5f);

    placement.RemoveRandomHero();
    Step();
    // This point is read again after AddHero, which works because the new hero takes it and the
    // list doesn't grow.
    const auto freed = std::ranges::find_if(placement.Points(), &HeroesTestPlacement::TestPoint::IsFree);
    ASSERT_NE(freed, placement.Points().end());
    const Vec3 where = freed->Position;
    placement.AddHero();
    EXPECT_EQ(placement.Points().size(), 5) << "the freed point is taken again";
    EXPECT_EQ(freed->Hero->LocalPosition(), where);

    // With five already placed, these calls ask for 25 in all; those past the limit must add
    // neither a point nor a child.
    for (int i = 0; i < 20; ++i) placement.AddHero();
    EXPECT_EQ(placement.HeroesCount(), HeroesTestPlacement::MostUnits);
    EXPECT_EQ(placement.Points().size(), HeroesTestPlacement::MostUnits);
    EXPECT_EQ(placement.Owner().ChildCount(), HeroesTestPlacement::MostUnits);
}

TEST_F(TestScenes, AWaveHoldsTheHealthOfItsEnemiesAndBarrels) {
    battle::EnemyData toughKind;
    toughKind.HealthFirstMultiplier = 2;
    toughKind.HealthSecondMultiplier = 1.5f;
    auto* tough = &toughKind;
    BattleLevelInfo level;
    level.BattlePower = 100;
    level.Multipliers.BarrelHealthMultiplier = 2;
    const auto enemyAt = [&](float z) {
        auto item = std::make_shared<EnemyItem>(tough);
        item->Position.z = z;
        return item;
    };
    auto barrel = std::make_shared<BarrelItem>();
    barrel->Position.z = 55;
    // Out of road order, as an author may leave them.
    level.Items = {enemyAt(90), enemyAt(10), barrel, enemyAt(40), std::make_shared<battle::GateItem>()};
    level.Items.back()->Position.z = 20;

    const std::optional<WavesHealth> waves = HealthFromWavesCalculator::Calculate(level, 3);
    ASSERT_TRUE(waves);
    // The items span z 10 to 90, so each of three waves is 80 / 3, about 26.7, long. The enemy at
    // 10 falls in the first; those at 40 and 55 lie between 36.7 and 63.3, in the second. The one
    // at 90 is exactly three lengths along, which would be a fourth wave, so it is kept in the
    // third. The gate at 20 adds to neither count.
    EXPECT_FLOAT_EQ(waves->WaveDistance, 80.f / 3);
    ASSERT_EQ(waves->Waves.size(), 3);
    EXPECT_EQ(waves->Waves[0].Enemies, 1);
    EXPECT_EQ(waves->Waves[1].Enemies, 1);
    EXPECT_EQ(waves->Waves[1].Barrels, 1);
    EXPECT_EQ(waves->Waves[2].Enemies, 1) << "the last item belongs to the last wave";
    // An enemy has 100 * 2 * 1.5 = 300 and the barrel 2 * 100 * 0.35 = 70, so this wave holds 370
    // and the whole level 3 * 300 + 70 = 970.
    EXPECT_FLOAT_EQ(waves->Waves[1].Health, 300 + 2 * 100 * 0.35f);
    EXPECT_EQ(waves->Report()[2], "Total Health: 970, Enemies: 3, Barrels: 1");

    // All at one z: no distance between waves, so all of it is the first wave's.
    for (const auto& item : level.Items) item->Position.z = 30;
    const std::optional<WavesHealth> flat = HealthFromWavesCalculator::Calculate(level, 3);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->Waves[0].Enemies, 3);
    EXPECT_EQ(flat->Waves[0].Barrels, 1);

    // A level with no items has no first and last to measure between, and zero waves would mean
    // dividing by zero. Both give an empty result.
    EXPECT_FALSE(HealthFromWavesCalculator::Calculate(BattleLevelInfo{}, 3));
    EXPECT_FALSE(HealthFromWavesCalculator::Calculate(level, 0));
}

// S before the units are there does nothing; after, the first stands for five seconds and walks on.
TEST_F(TestScenes, SStopsTheFirstRaiderForFiveSeconds) {
    Global<Content>().AddText("templates/Raider", "{}");
    const Object& scene = Spawn(R"(
children:
  Way: {Spline: {points: [[0, 0, 0], [0, 0, 200]]}}
  Mover: {TdUnitsMoverTest: {spline: Way, numberOfUnits: 3, unitPrefab: templates/Raider}}
)");
    const auto pressS = [&] {
        Global<Input>().PressKey(Key{'s'});
        Step();
        Global<Input>().ReleaseKey(Key{'s'});
    };
    pressS();
    // Long enough for all three units to have been spawned, as the count below requires.
    Play(1.5f);
    const Object& mover = *scene.Find("Mover");
    ASSERT_EQ(mover.ChildCount(), 3);
    const auto positions = [&] {
        std::vector<float> z;
        for (const Object* unit : mover.Children()) z.push_back(unit->Position().z);
        return z;
    };
    pressS();
    const std::vector<float> atStop = positions();
    Play(2);
    const std::vector<float> stopped = positions();
    // Exact equality is meant: a standing unit keeps the very same z, and just one of the three
    // may do so.
    EXPECT_EQ(std::ranges::count_if(std::views::iota(0, 3), [&](int i) { return stopped[i] == atStop[i]; }), 1);
    // Two of the five seconds have gone by, so the stop ends about three seconds into these four.
    // That leaves the stopped unit about a second to get more than one unit further on.
    Play(4);
    const std::vector<float> resumed = positions();
    for (int i = 0; i < 3; ++i) EXPECT_GT(resumed[i], stopped[i] + 1) << i;
}

} // namespace
} // namespace greenhold

namespace greenhold {
namespace {

// Each next tile is the nearest of the rest, the earlier one on a tie; a start tile outside the row joins it.
TEST_F(TestScenes, TheRoadsTilesAreOrderedIntoAChainFromTheStart) {
    Global<Content>().AddText("templates/Number", "Text: {}");
    Object& scene = Spawn(R"(
children:
  Start: {at: [0, 0, 0]}
  Far: {at: [0, 0, 30]}
  Left: {at: [-5, 0, 10]}
  Right: {at: [5, 0, 10]}
  Drawing: {DebugDrawing: {line: templates/devtools/scenes/line, dot: templates/devtools/scenes/dot}}
  Road: {SimpleLevelRoad: {startTile: Start, tiles: [Far, Right, Left], numberTemplate: templates/Number, drawing: Drawing}}
)");
    Step();
    Global<Input>().PressKey(Key{'o'});
    Step();
    Global<Input>().ReleaseKey(Key{'o'});
    Step();
    // Where each number stands, in its order: the tie between Right and Left goes to Right, listed first.
    std::vector<float> xs;
    // The numbers are the children of the road's last child, in the order of the chain, so each
    // text has to be its place counted from 1.
    for (const Object* number : scene.Find("Road")->Children().back()->Children()) {
        EXPECT_EQ(number->Require<Text>().GetText(), std::to_string(xs.size() + 1));
        xs.push_back(number->Position().x);
    }
    // From Start, Right and Left are both about 11.2 away and Far is 30, so Right is next. From
    // Right, Left is 10 away and Far about 20.6, so Left follows and Far ends the chain.
    EXPECT_THAT(xs, ElementsAre(0, 5, -5, 0)) << "one number for each tile, the start's too";
    EXPECT_THAT(Logged, testing::Contains("SimpleLevelRoad: Sorted 4 tiles starting from Start"));
}

} // namespace
} // namespace greenhold
