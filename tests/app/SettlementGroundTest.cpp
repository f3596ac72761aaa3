/*
 * Finds paths across the town in 24 directions and checks that each ends near the far edge, at
 * ground level.
 */
#include "engine/navigation/Pathfinder.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using SettlementGroundTest = GameTest;

TEST_F(SettlementGroundTest, TheTownsEdgeCanBeWalkedToFromEverySide) {
    Enter("Main");
    NavMesh& mesh = Pathfinder::Active()->Mesh();
    // A circle of radius 20 about (3, 0, 3); adding 180 degrees starts each path at the opposite
    // point, 40 away.
    const auto edge = [](int degrees) { return Vec3(3, 0, 3) + AngleAxis(degrees, Axis::Up) * Vec3(0, 0, 20); };
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const std::vector<Vec3> path = mesh.FindPath(edge(degrees + 180), edge(degrees));
        ASSERT_FALSE(path.empty()) << degrees;
        // A building may stand on the very spot.
        EXPECT_LT(Distance(path.back(), edge(degrees)), 4) << degrees;
        EXPECT_NEAR(path.back().y, 0, 0.01f) << degrees;
    }
}

} // namespace
} // namespace greenhold
