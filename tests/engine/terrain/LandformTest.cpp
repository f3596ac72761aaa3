/*
 * Checks the ground meshes that a Landform makes for one small land. One test takes each mesh
 * alone and measures its triangles and heights; the other gathers the corners of all the meshes
 * first and then holds every edge against them, so it also notices where neighbouring squares fail
 * to meet.
 */
#include "engine/terrain/Landform.h"

#include <map>

#include "engine/render/Mesh.h"

namespace greenhold {
namespace {

constexpr float Square = 24;

// A floor walled in by a plateau and crossed by a river, in squares of ground from -144 to 144 each way.
class LandformTest : public testing::Test {
protected:
    Landform Land{
        {{-130, -130}, {130, -130}, {130, 130}, {-130, 130}}, 4, {{.Points = {{-150, 10}, {150, 30}}, .Width = 5}}, {}};

    std::vector<Mesh> Squares() const {
        std::vector<Mesh> squares;
        for (float z = -144; z < 144; z += Square) {
            for (float x = -144; x < 144; x += Square) squares.push_back(Land.MakeGround({x, z}, Square));
        }
        return squares;
    }
};

TEST_F(LandformTest, GroundCoversEachSquareOnceFacingUpOnTheLandsHeights) {
    std::size_t fewest = SIZE_MAX;
    for (const Mesh& square : Squares()) {
        float area = 0;
        for (std::size_t i = 0; i < square.Indices.size(); i += 3) {
            const auto corner = [&](std::size_t at) { return square.Vertices[square.Indices[i + at]].Position; };
            // The upward part of the cross product is twice the triangle's footprint seen from
            // above, and positive only if its winding faces up. Slopes therefore add no area, and
            // each square must come to 24 * 24 = 576.
            const float up = glm::cross(corner(1) - corner(0), corner(2) - corner(0)).y;
            EXPECT_GT(up, 0);
            area += up / 2;
        }
        EXPECT_NEAR(area, Square * Square, 0.01f);
        for (const Vertex& vertex : square.Vertices) {
            EXPECT_EQ(vertex.Position.y, Land.HeightAt({vertex.Position.x, vertex.Position.z}));
        }
        fewest = std::min(fewest, square.Indices.size() / 3);
    }
    // A square of level floor needs no more than two triangles.
    EXPECT_EQ(fewest, 2);
}

// Where a triangle's edge passes by a corner of another without ending there, the device may leave a crack.
TEST_F(LandformTest, NoCornerOfTheGroundLiesWithinAnEdgeOfIt) {
    const std::vector<Mesh> squares = Squares();
    std::map<std::pair<int, int>, std::vector<Vec2>> corners;
    // Corners are filed by cells of 3 by 3, with the world's z in the y of a Vec2, so that an edge
    // is compared only with those near it.
    const auto key = [](Vec2 place) { return std::pair(FloorToInt(place.x / 3), FloorToInt(place.y / 3)); };
    for (const Mesh& square : squares) {
        for (const Vertex& vertex : square.Vertices) {
            const Vec2 place(vertex.Position.x, vertex.Position.z);
            if (std::ranges::find(corners[key(place)], place) == corners[key(place)].end()) {
                corners[key(place)].push_back(place);
            }
        }
    }
    int crossings = 0;
    for (const Mesh& square : squares) {
        for (std::size_t i = 0; i < square.Indices.size(); ++i) {
            const Vec3 from3 = square.Vertices[square.Indices[i]].Position;
            // The next corner of the same triangle: index 3 leads to 4, 4 to 5, and 5 back to 3.
            const Vec3 to3 = square.Vertices[square.Indices[i % 3 == 2 ? i - 2 : i + 1]].Position;
            const Vec2 from(from3.x, from3.z);
            const Vec2 to(to3.x, to3.z);
            const auto [low, high] = std::pair(key(glm::min(from, to)), key(glm::max(from, to)));
            for (int x = low.first; x <= high.first; ++x) {
                for (int z = low.second; z <= high.second; ++z) {
                    for (const Vec2& corner : corners[{x, z}]) {
                        // Runs from 0 at the start of the edge to 1 at its end, so the limits
                        // below leave out the edge's own ends. The value after it is the distance
                        // from the edge's line times the edge's length.
                        const float along = glm::dot(corner - from, to - from) / glm::dot(to - from, to - from);
                        const float aside = std::abs(glm::cross(Vec3(corner - from, 0), Vec3(to - from, 0)).z);
                        crossings += along > 0.001f && along < 0.999f && aside < 0.001f;
                    }
                }
            }
        }
    }
    EXPECT_EQ(crossings, 0);
}

} // namespace
} // namespace greenhold
