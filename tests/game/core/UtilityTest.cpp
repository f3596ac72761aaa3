/*
 * Checks the small helpers the game rests on: number and time texts, lists and values that report
 * changes, modifiers, ranges, ground geometry and the assignment solver. Each test is on its own
 * and mostly compares results with figures worked out by hand; the solver is also compared with a
 * search through all assignments. Several expectations fix edge behaviour that callers may lean
 * on, such as what a failing listener leaves behind, which bounds are included and what an empty
 * choice returns. The geometry works on the XZ plane, and most of it ignores height.
 */
#include "game/core/utility/BiDictionary.h"
#include "game/core/utility/Collections.h"
#include "game/core/utility/GeometryUtils.h"
#include "game/core/utility/HungarianAlgorithm.h"
#include "game/core/utility/MathUtility.h"
#include "game/core/utility/ModValue.h"
#include "game/core/utility/NumberConverter.h"
#include "game/core/utility/Ranges.h"
#include "game/core/utility/React.h"
#include "game/core/utility/TimeData.h"
#include "game/core/utility/Vectors.h"

#include "engine/assets/Document.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using namespace GeometryUtils;
using testing::ElementsAre;
using testing::Pair;

class Utility : public EngineTest {};

MATCHER_P(IsNear, expected, "") {
    // Compares by distance, so the rounding of rotations does not fail a test as exact equality
    // would.
    return Distance(arg, expected) < 1e-4f;
}

TEST_F(Utility, NumbersAreAbbreviated) {
    // A whole multiple drops its decimal, while 1999 rounds to 2.0 and keeps it. The unit is
    // picked before rounding, so 999999 stays in thousands as 1000.0K. IntMin has no positive
    // counterpart in an int, so its sign cannot simply be flipped.
    const std::pair<int, const char*> cases[] = {
        {999, "999"},   {1000, "1K"},      {1250, "1.3K"},   {1999, "2.0K"},    {999999, "1000.0K"},
        {-999, "-999"}, {2'000'000, "2M"}, {-1500, "-1.5K"}, {IntMin, "-2.1B"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(NumberConverter::ToAbbreviationString(number), text);
    EXPECT_EQ(NumberConverter::ToAbbreviationString(1500.f, true), "1 . 5K");
    EXPECT_EQ(NumberConverter::ToAbbreviationString(12.1f), "12.1");
    // Numbers under the given limit are written out in full; 5000 would otherwise read 5K.
    EXPECT_EQ(NumberConverter::ToAbbreviationStringIgnoreLessValue(5000, 10000), "5000");
    EXPECT_EQ(NumberConverter::ToAbbreviationStringIgnoreLessValue(15000, 10000), "15K");

    // Leading units that are zero are left out, but zeros after the first unit shown stay, as a
    // full day shows. 3725 is 3600 + 2 * 60 + 5.
    for (const auto& [seconds, text] : {std::pair{3725, "1h 2m 5s"}, {59, "59s"}, {86400, "1d 0h 0m 0s"}}) {
        EXPECT_EQ(TimeData::TimeFromSeconds(seconds).ToReadableString(), text);
        EXPECT_EQ(TimeData::TimeFromSeconds(seconds).GetTotalSeconds(), seconds);
    }
}

TEST_F(Utility, AListReplaysToNewListenersAndShieldsItselfFromTheirErrors) {
    ReactList<int> list({1, 2});
    std::vector<int> heard;
    list.SubscribeForEach(&Own, [](int item) {
        if (item == 3) throw Error("listener failed");
    });
    // Subscribing replays the items already there, which gives the first 1 and 2 in heard.
    list.SubscribeForEach(&Own, [&](int item) { heard.push_back(item); });
    list.SubscribeRemove(&Own, [&](int item) { heard.push_back(-item); });

    // The first listener throws on 3. The list logs the error and keeps the item, but the second
    // listener does not hear of it.
    list.Add(3);
    list.Add(1);
    // An insertion is not reported to these listeners, so 9 is in the list but not in heard.
    list.Insert(0, 9);
    EXPECT_FALSE(list.Remove(7));
    // Removes the first 1 it finds; the one added later stays at the end.
    EXPECT_TRUE(list.Remove(1));
    EXPECT_THAT(list.Snapshot(), ElementsAre(9, 2, 3, 1));
    EXPECT_THAT(heard, ElementsAre(1, 2, 1, -1));
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_THROW(list.RemoveAt(4), Error);

    // Clearing reports no removals and also drops the listeners, so the 5 added next goes unheard
    // and heard keeps its four entries.
    list.Clear();
    list.Add(5);
    EXPECT_EQ(heard.size(), 4u);
    // The list refuses to be changed while it replays its items to a new listener.
    EXPECT_THROW(list.SubscribeForEach(&Own, [&](int item) { list.Remove(item); }), Error);
}

TEST_F(Utility, ALinkedListKeepsItsListenersAndPassesTheirErrorsOn) {
    ReactLinkedList<int> list;
    list.SubscribeForEach(&Own, [](int item) {
        if (item == 3) throw Error("listener failed");
    });
    // Unlike ReactList, clearing keeps the listeners: the one above still throws at the 3 added
    // below.
    list.Clear();
    list.Add(2);
    list.AddBefore(list.First(), 1);
    // The item is linked in before the listeners run, so the error reaches the caller while 3
    // stays in the list. Adding after end() fails without leaving an item.
    EXPECT_THROW(list.AddAfter(list.First(), 3), Error);
    EXPECT_THROW(list.AddAfter(list.end(), 4), Error);
    EXPECT_THAT(list.Snapshot(), ElementsAre(1, 3, 2));
}

TEST_F(Utility, AValueReportsOnlyRealChanges) {
    ReactValueWithSource<float, char> health('S', 5);
    int changes = 0;
    health.Changed.Subscribe(&Own, [&](float value, char source) { changes += source == 'S' && value != 5; });
    // Two changes count: 5 to 7 and 7 to NaN. The second NaN is no change, although NaN never
    // equals itself in a plain comparison.
    for (const float value : {5.f, 7.f, 7.f, NAN, NAN}) health.SetValue(value);
    EXPECT_EQ(changes, 2);
}

TEST_F(Utility, ModifiersApplyInOrderAndFollowTheirInputs) {
    float factor = 2;
    // Lower orders apply first, so price multiplies before it adds, whichever modifier was
    // attached first: 10 * 2 + 1 = 21, not 22.
    ValueModificator plusOne(&Own, 100, [](float value) { return value + 1; });
    ValueModificator scaled(&Own, 0, [&](float value) { return value * factor; });
    ModValue price(10);
    ModValue other(1);
    std::vector<std::pair<float, float>> results;
    price.Recalculated.Subscribe(&Own, [&](float now, float before) { results.emplace_back(now, before); });

    price.AddModificator(plusOne);
    price.AddModificator(scaled);
    other.AddModificator(scaled);
    factor = 3;
    // A modifier's function may read outside values, and a change to them goes unseen until the
    // modifier is marked dirty. This recalculates each value using it: price becomes 10 * 3 + 1 =
    // 31 and other becomes 3.
    scaled.MarkDirty();
    EXPECT_TRUE(price.TryRemoveModificator(scaled));
    EXPECT_FALSE(price.TryRemoveModificator(scaled));
    // No longer attached to price, so this adds no fifth result.
    scaled.MarkDirty();
    EXPECT_THAT(results, ElementsAre(Pair(11, 10), Pair(21, 11), Pair(31, 21), Pair(11, 31)));
    EXPECT_EQ(other.ResultValue(), 3);

    {
        ValueModificator constant(&Own, 100, [](float) { return 0.f; });
        // Shares order 100 with plusOne and was attached later, so it applies after it and gives
        // 0; before it, the result would be 1.
        price.AddModificator(constant);
        EXPECT_EQ(price.ResultValue(), 0);
    }
    // The constant took itself off price when its scope ended, which leaves 4 + 1.
    price.SetBaseValue(4);
    EXPECT_EQ(price.ResultValue(), 5);
}

TEST_F(Utility, ATwoWayDictionaryReusesSlotsAndKeepsStaleEntries) {
    BiDictionary<char, int> pairs;
    for (const char key : {'a', 'b', 'c'}) pairs.Add(key, key - 'a');
    EXPECT_THROW(pairs.Add('x', 0), Error);
    EXPECT_THROW(pairs.RemoveKey('x'), std::out_of_range);
    // An int picks the overload for the second side, so this removes the pair of 'b' and 1. The
    // pair of 'd' then takes the freed slot between the other two.
    pairs.RemoveKey(1);
    pairs.Add('d', 3);
    pairs.Set('a', 9);
    EXPECT_THAT(pairs.Pairs(), ElementsAre(Pair('a', 9), Pair('d', 3), Pair('c', 2)));
    // Set gave 'a' the value 9 but left the old way back from 0 in place.
    EXPECT_EQ(pairs.TryGet(0), 'a');

    // 2 now leads back to 'e' while 'c' still leads to 2. Removing 2 therefore takes 'e' away and
    // leaves the entry of 'c'.
    pairs.Set('e', 2);
    pairs.RemoveKey(2);
    EXPECT_EQ(pairs['c'], 2);
    EXPECT_FALSE(pairs.ContainsKey('e'));
}

TEST_F(Utility, RangesMapRatiosAndReadBothForms) {
    // Integer results are cut toward zero: 9.5 gives 9, and below -9.5 gives -9. An absent max
    // reads as 0.
    EXPECT_EQ(FromValue<IntRange>(ParseYaml("[0, 10]", "t")).Get(0.95f), 9);
    EXPECT_EQ(FromValue<IntRange>(ParseYaml("{min: -10}", "t")).Get(0.05f), -9);
    // A range may run downward: a quarter of the way from 5 to 1 is 4.
    EXPECT_EQ(FromValue<FloatRange>(ToValue(FloatRange(5, 1))).Get(0.25f), 4);
    EXPECT_EQ(IntRange(0, 10).Get(1.2f), 10);
    // An empty range has no length to divide by and gives 0.
    EXPECT_EQ(Range::InverseLerp(IntRange(2, 2), 5), 0);
    // Including the upper bound must not be done by adding one to it, which would overflow here.
    EXPECT_EQ(IntRange(IntMax, IntMax).RandomInclusive(), IntMax);

    std::set<int> drawn;
    for (int i = 0; i < 100; ++i) drawn.insert({IntRange(0, 2).Random(), IntRange(5, 6).RandomInclusive()});
    EXPECT_THAT(drawn, ElementsAre(0, 1, 5, 6));
}

TEST_F(Utility, ItemsMoveWithinLists) {
    const auto afterMoving = [](char item, int index) {
        std::vector list{'A', 'B', 'C', 'D'};
        ArrayUtils::MoveItem(list, item, index);
        return std::string(list.begin(), list.end());
    };
    // The index counts positions before the item is taken out. Moving 'A' to 2 puts it ahead of
    // 'C', which leaves it at position 1.
    EXPECT_EQ(afterMoving('A', 2), "BACD");
    EXPECT_EQ(afterMoving('D', 1), "ADBC");
    EXPECT_EQ(afterMoving('X', 1), "ABCD");
    std::string letters = "ABCD";
    EXPECT_FALSE(ArrayUtils::MoveElement(letters, 0, 4));
    EXPECT_EQ(RandomExcept({'A', 'B'}, 'A'), 'B');
    // A list of one item offers no choice, even when that item is not the excluded one.
    EXPECT_EQ(RandomExcept({'A'}, 'B'), std::nullopt);
}

TEST_F(Utility, VectorsTurnOnTheGround) {
    // The height is dropped, and a positive angle turns X toward Z. The turn about a pivot below
    // keeps the point's own height of 5 and ignores the pivot's 7.
    EXPECT_THAT(RotateVector3({1, 5, 0}, 90), IsNear(Vec3(0, 0, 1)));
    EXPECT_THAT(RotateVector3AroundY({3, 5, 0}, {2, 7, 0}, 90), IsNear(Vec3(2, 5, 1)));
    EXPECT_THAT(EulerAngles(LookAtY({0, 0, 0}, {1, 10, 0})), IsNear(Vec3(0, 90, 0)));
    // The last two arguments are the half and the full turn. From 10 to 350 the short way leads
    // back through 0, hence -20.
    EXPECT_EQ(MathUtility::ShortestAngleDistance(10.f, 350.f, 180.f, 360.f), -20);
    EXPECT_EQ(MathUtility::ShortestAngleDistance(350., 10., 180., 360.), 20);
}

const std::vector<Vec3> Square{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
const std::vector<Vec3> Diamond{{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};

TEST_F(Utility, PointsAreFoundInPolygons) {
    EXPECT_TRUE(PointInPolygon({1, 5, 1}, Square));
    // A point on an edge counts as inside.
    EXPECT_TRUE(PointInPolygon({2, 0, 1}, Square));
    EXPECT_FALSE(PointInPolygon({3, 0, 1}, Square));
    // These three points lie level with corners of the diamond, where a ray along X meets two
    // edges at once. Counting such a corner wrongly would flip the answer.
    EXPECT_TRUE(PointInPolygon({0, 0, 0}, Diamond));
    EXPECT_FALSE(PointInPolygon({-2, 0, 0}, Diamond));
    EXPECT_FALSE(PointInPolygon({-2, 0, 1}, Diamond));
    EXPECT_TRUE(PointInPolygon3D({1, 0, 0.5f}, Square));
    EXPECT_FALSE(PointInPolygon3D({1, 1, 0.5f}, Square));
}

TEST_F(Utility, SegmentsAndPolygonsAreMeasured) {
    // The first edge is parallel to the line through the centre.
    EXPECT_THAT(PointOnOppositeSideOfPolygon(Square, {0, 0, 1}), IsNear(Vec3(2, 0, 1)));
    // Each segment is a start and a direction, so along X they cover 0 to 4 and -2 to 2. Parallel
    // segments have many closest pairs; the middle of the shared stretch from 0 to 2 is taken.
    const Approach overlap = ClosestPointsOnTwoLineSegments({0, 0, 0}, {4, 0, 0}, {-2, 0, 1}, {4, 0, 0});
    EXPECT_TRUE(overlap.Parallel);
    EXPECT_THAT(overlap.OnB, IsNear(Vec3(1, 0, 1)));

    const std::vector<Vec3> apart{{5, 0, 1}, {6, 0, 0}, {6, 0, 2}};
    // The gap of 3 runs from a corner of one polygon to the middle of an edge of the other. The
    // nearest corners are about 3.16 apart, so comparing corners alone would miss it.
    EXPECT_TRUE(PolygonsWithinRange(Square, apart, 3.01f));
    EXPECT_FALSE(PolygonsWithinRange(Square, apart, 2.99f));
    EXPECT_THAT(PolygonCentroid2D(Square), IsNear(Vec3(1, 0, 1)));

    std::vector<Vec3> points = Diamond, hull;
    // Adds a point inside, one on an edge and two duplicates, none of which may change the hull's
    // area of 2.
    points.insert(points.end(), {{0.2f, 0, 0}, {0.5f, 0, 0.5f}, Diamond[0], Diamond[3]});
    ASSERT_TRUE(ConvexHull2D(points, hull));
    EXPECT_FLOAT_EQ(ConvexPolygonArea(hull), 2);
    const OrientedBox box = OrientedMinimumBoundingBox2D(hull);
    // The tightest box is turned with the diamond, its sides the square root of 2; a box along the
    // axes would measure 4.
    EXPECT_NEAR(box.Size.x * box.Size.y, 2, 1e-4);
    EXPECT_THAT(RotationForBox(box.Corners) * Axis::Right * box.Size.x, IsNear(box.Corners[3] - box.Corners[0]));
}

TEST_F(Utility, AssignmentsCostNoMoreThanAnyOther) {
    using HungarianAlgorithm::FindAssignments;
    EXPECT_THAT(FindAssignments({{5, 5}, {5, 5}}), ElementsAre(0, 1));
    // With more rows than columns one row gets -1. Leaving out the first costs 0 + 2, leaving out
    // the second 1 + 2.
    EXPECT_THAT(FindAssignments({{1, 9}, {0, 9}, {7, 2}}), ElementsAre(-1, 0, 1));

    for (int round = 0; round < 50; ++round) {
        std::vector costs(4, std::vector<int>(5));
        for (auto& row : costs) std::ranges::generate(row, [] { return Random::Range(-5, 10); });
        const auto total = [&](const std::vector<int>& columns) {
            int sum = 0;
            // at() throws on -1, so a row left without a column fails the test instead of reading
            // outside the costs.
            for (int row = 0; row < 4; ++row) sum += costs[row].at(columns[row]);
            return sum;
        };
        // Starts sorted so that next_permutation visits all 120 orders. The rows use the first
        // four entries, and each order gives a different choice of columns.
        std::vector columns{0, 1, 2, 3, 4};
        int least = IntMax;
        do least = std::min(least, total(columns));
        while (std::ranges::next_permutation(columns).found);
        const std::vector<int> found = FindAssignments(costs);
        EXPECT_EQ(total(found), least);
        EXPECT_EQ(std::set(found.begin(), found.end()).size(), 4u);
    }
}

} // namespace
} // namespace greenhold
