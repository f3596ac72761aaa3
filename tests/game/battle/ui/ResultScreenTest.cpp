/*
 * Checks the texts, the swinging multiplier needle and the hero rows of the battle's result
 * screen. The needle tests build a small arc from a template and move it by hand with Advance, so
 * their angles are exact.
 */
#include "engine/ui/Image.h"
#include "game/battle/ui/ResultWidgets.h"
#include "game/battle/ui/RewardsMultiplier.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

TEST(ResultScreen, ARewardCountIsShortenedFromTenThousandOn) {
    // A leading x of either case is dropped even when no number follows, so "xmas" becomes "mas",
    // and other text passes unchanged. 9999 is 9.999 thousand, which one decimal rounds to 10.0K.
    for (const auto& [text, shown] : {std::pair{"x12500", "12.5K"},
                                      {"X950", "950"},
                                      {"x9999", "10.0K"},
                                      {"x2000000", "2M"},
                                      {"", ""},
                                      {"free", "free"},
                                      {"xmas", "mas"}})
        EXPECT_EQ(RewardCountText(text), shown) << text;
    EXPECT_EQ(MultiplierLabel(1.5f), "x1,5");
    EXPECT_EQ(MultiplierLabel(3), "x3");
}

class MultiplierArc : public EngineTest {
protected:
    // The zones name child objects whose turns mark their borders: A at 60, B at 0, C at -60, D at
    // 20 and E at -20 degrees.
    RewardsMultiplierArc& Spawn(const std::string& zones) {
        return EngineTest::Spawn(R"(
            RewardsMultiplierArc: {arrow: Needle, ease: Linear, duration: 1, anglesRange: [-60, 60], zones: )" +
                                 zones + R"(}
            children:
              Needle: {}
              A: {turn: [0, 0, 60]}
              B: {turn: [0, 0, 0]}
              C: {turn: [0, 0, 300]}
              D: {turn: [0, 0, 20]}
              E: {turn: [0, 0, -20]})")
            .Require<RewardsMultiplierArc>();
    }
};

TEST_F(MultiplierArc, TheNeedleSweepsFromTheMiddleToOneEndAndBack) {
    RewardsMultiplierArc& arc = Spawn("[{value: 2, min: A, max: B}, {value: 3, min: B, max: C}]");
    EXPECT_FLOAT_EQ(arc.CurrentAngle(), 0);
    std::vector<float> ticks;
    arc.Ticked.Subscribe(&Own, [&](float m) { ticks.push_back(m); });
    // A full sweep of 120 degrees takes the duration of 1 second, so half a second leads from the
    // middle to 60.
    arc.Advance(0.5f);
    EXPECT_FLOAT_EQ(arc.CurrentAngle(), 60);
    arc.Advance(1);
    EXPECT_FLOAT_EQ(arc.CurrentAngle(), -60);
    // 60 lies in the zone from A to B and -60 in the one from B to C, hence 2 and then 3.
    EXPECT_EQ(ticks, (std::vector<float>{2, 3}));
    arc.Stop();
    arc.Advance(0.3f);
    EXPECT_FLOAT_EQ(arc.CurrentAngle(), -60);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(MultiplierArc, AnAngleTakesTheFirstZoneThatHoldsItAndElseTheFirstZone) {
    // C reads 300 degrees, which is -60.
    RewardsMultiplierArc& arc =
        Spawn("[{value: 2, min: A, max: B}, {value: 5, min: D, max: E}, {value: 3, min: B, max: C}]");
    // 10 lies in the first two zones and takes the earlier, 2. -10 lies in the last two and takes
    // 5, -59 only in the last, and -90 in none, which falls back to the first.
    EXPECT_EQ(arc.GetMultiplierByAngle(10), 2);
    EXPECT_EQ(arc.GetMultiplierByAngle(-10), 5);
    EXPECT_EQ(arc.GetMultiplierByAngle(-59), 3);
    EXPECT_EQ(arc.GetMultiplierByAngle(-90), 2);
}

class VictoryRow : public EngineTest {};

TEST_F(VictoryRow, AHeroShowsItsHeadAndTheSoldiersLineASoldiersFace) {
    Object& row = Instantiate(Content::Load<Template>("templates/battle/hero-row"));
    Image& picture = *row.Find("Content/Portrait/Picture")->Get<Image>();
    Sprite& head = Content::Load<Sprite>("icons/star");
    row.Require<VictoryHeroResultRow>().Load({.IsHero = true, .Icon = &head});
    EXPECT_EQ(picture.GetSprite(), &head);
    // The same row is loaded again, so the hero's head must be replaced and not left over.
    row.Require<VictoryHeroResultRow>().Load({});
    EXPECT_EQ(picture.GetSprite(), &Content::Load<Sprite>("icons/worker"));
}

} // namespace
} // namespace greenhold::battle
