/*
 * Checks path finding and walking on a flat ground, and measuring along splines. Each path test
 * places obstacles or tags, applies the changed area to the active Pathfinder, requests a path and
 * lets Walk run frames until the walker is at its end. The walker starts on the x axis and mostly
 * heads along it, so the sideways distance that Walk returns tells how wide a detour was. The
 * spline test needs no walking and compares sampled places with worked-out ones.
 */
#include "engine/navigation/PathFollower.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/navigation/Spline.h"
#include "engine/physics/Collider.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

class PathTest : public EngineTest {
protected:
    // Walks to the end of the path, and gives the farthest that it strayed from the x axis.
    float Walk(const Collider* avoided = nullptr) {
        float strayed = 0;
        // The frame limit turns a walker that never arrives into a failed check after the loop
        // instead of a hang.
        for (int frame = 0; frame < 1200 && !Walker.ReachedEndOfPath(); ++frame) {
            Step();
            const Vec3 position = Walker.Owner().Position();
            strayed = std::max(strayed, std::abs(position.z));
            // The closest point of a solid shape to a place inside it is that place itself, so
            // inequality means the walker's position is outside.
            if (avoided) EXPECT_NE(avoided->WorldShape().ClosestPoint(position), position);
        }
        EXPECT_TRUE(Walker.ReachedEndOfPath());
        return strayed;
    }

    Collider& Build(const std::string& yaml) {
        auto& collider = Spawn(yaml).Require<Collider>();
        // The pathfinder is told which area has changed, and the bounds can only be read once the
        // obstacle has been spawned.
        Pathfinder::Active()->Apply({collider.WorldBounds()});
        return collider;
    }

    // Members are made in the order they are declared, so the ground and its Pathfinder exist
    // before the walker. The box is 1 high and centred at -0.5, which puts its top at height 0.
    Object& Ground = Spawn("{Pathfinder: {size: [96, 1, 96]}, BoxCollider: {size: [96, 1, 96], centre: [0, -0.5, 0]}}");
    PathFollower& Walker =
        Spawn("{at: [-10, 0, 0], PathFollower: {maxSpeed: 10}, CapsuleCollider: {}}").Require<PathFollower>();
};

TEST_F(PathTest, ARequestIsPendingAtOnceAndOpenGroundIsCrossedStraight) {
    std::vector<bool> answers;
    Walker.PathCompleted.Subscribe(&Own, [&](bool found) { answers.push_back(found); });
    // The second request replaces the first before it is answered, so PathCompleted reports one
    // success for the two.
    Walker.RequestPath({30, 0, 30});
    Walker.RequestPath({20, 0, 0});
    EXPECT_TRUE(Walker.IsPathPending());
    EXPECT_EQ(Walk(), 0);
    EXPECT_TRUE(Walker.ReachedDestination());
    EXPECT_LT(Distance(Walker.Owner().Position(), {20, 0, 0}), 1e-3);
    EXPECT_LT(Angle(Walker.Owner().Forward(), Axis::Right), 1);

    // The ground reaches only 48 from its centre, so no path is found. The old path's end must
    // stop counting as reached as soon as the new request is made.
    Walker.RequestPath({900, 0, 0});
    EXPECT_FALSE(Walker.ReachedEndOfPath());
    Step();
    EXPECT_THAT(answers, testing::ElementsAre(true, false));
}

TEST_F(PathTest, AWallThatAppearsOnTheWayIsWalkedRoundUntilItIsGone) {
    Walker.RequestPath({10, 0, 0});
    Step(10);
    Collider& wall = Build("BoxCollider: {size: [0.1, 4, 60]}");
    // The wall ends at z 30, and the walker passes about half a metre beyond that to make room for
    // its body.
    EXPECT_NEAR(Walk(&wall), 30.5f, 0.5f);
    EXPECT_TRUE(Walker.ReachedDestination());

    // Taken while the wall still stands, so that the area applied afterwards is the one it filled.
    const Bounds room = wall.WorldBounds();
    wall.SetEnabled(false);
    Pathfinder::Active()->Apply({room});
    Walker.RequestPath({-10, 0, 0});
    EXPECT_LT(Walk(), 0.01f);
}

TEST_F(PathTest, ThePathToAnUnreachableTargetEndsAtTheNearestReachablePoint) {
    Build("{at: [5, 0, 0], BoxCollider: {size: [8, 6, 12]}}");
    // The target lies inside the box, which spans x from 1 to 9. Its nearest side is at 1, and
    // half a metre of room gives 0.5.
    Walker.RequestPath({4, 0, 1});
    Walk();
    EXPECT_FALSE(Walker.ReachedDestination());
    EXPECT_LT(Distance(Walker.Owner().Position(), {0.5f, 0, 1}), 0.3f);

    // This box spans z from -50 to 50, more than the ground does, and cuts it in two. The target
    // is on open ground but can't be reached, so the walk ends before the near side at 18.
    Build("{at: [20, 0, 0], BoxCollider: {size: [4, 2, 100]}}");
    Walker.RequestPath({30, 0, 25});
    Walk();
    EXPECT_FALSE(Walker.ReachedDestination());
    EXPECT_LT(Distance(Walker.Owner().Position(), {17.5f, 0, 25}), 0.3f);
}

TEST_F(PathTest, ClosedTagsAreAvoidedUntilPaintedOver) {
    const Bounds patch = Bounds::Around({}, {4, 1, 8});
    Pathfinder::Active()->Apply({patch, 3});
    Walker.ClosedTags = {3};
    Walker.RequestPath({10, 0, 0});
    // The patch reaches to z 4, and the walker goes along its very edge: a tag, unlike a wall,
    // needs no room for the body.
    EXPECT_NEAR(Walk(), 4, 0.3f);

    // Tag 3 stays closed for the walker; only the ground has changed.
    Pathfinder::Active()->Apply({patch, 0});
    Walker.RequestPath({-10, 0, 0});
    EXPECT_LT(Walk(), 0.01f);
}

using SplineTest = EngineTest;

TEST_F(SplineTest, MeasuresSamplesAndProjectsInWorldSpace) {
    // Unevenly spaced points, on a straight line along the world's x.
    auto& road = Spawn(
                     "{at: [0, 0, 5], turn: 90, Spline: {points: [[0, 0, 0], [0, 0, 4], [0, 0, 10], [0, 0, 20]], "
                     "size: [[0, 2], [1, 4]]}}")
                     .Require<Spline>();
    EXPECT_NEAR(road.Length(), 20, 1e-3);
    // Fractions go by length, not by points: a quarter of 20 is 5 along x, although the second
    // point lies at 4. The size there is a quarter of the way from 2 to 4.
    const SplineSample quarter = road.Evaluate(0.25);
    EXPECT_LT(Distance(quarter.Position, {5, 0, 5}), 1e-3);
    EXPECT_LT(Distance(quarter.Right(), {0, 0, -1}), 1e-3);
    EXPECT_FLOAT_EQ(quarter.Size, 2.5f);
    EXPECT_NEAR(road.AtPoint(1).Position.x, 4, 1e-3);
    // The height and the distance to the side don't matter: the nearest place on the road is x 15,
    // three quarters along. A point past the end gives 1.
    EXPECT_NEAR(road.Project({15, 3, -8}), 0.75, 1e-4);
    EXPECT_EQ(road.Project({99, 0, 0}), 1);
    // Travel takes its step in units of length, so 5 back out of 20 goes from 0.5 to 0.25.
    EXPECT_NEAR(road.Travel(0.5, -5), 0.25, 1e-4);

    // Samples must follow the object once it has been moved, with no call in between to refresh
    // the spline.
    road.Owner().Translate({0, 2, 0});
    EXPECT_NEAR(road.Evaluate(1).Position.y, 2, 1e-4);
}

} // namespace
} // namespace greenhold
