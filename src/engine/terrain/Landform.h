#pragma once

#include <memory>
#include <vector>

#include "engine/base/Describe.h"

namespace greenhold {

class Texture;
struct Mesh;

// A river or a path: a line through points given as x and z, with its corners rounded off.
struct Course {
    std::vector<Vec2> Points;
    float Width = 3;

    void Validate() const;
    DESCRIBE(Course, (), Points, Width);
};

// The shape of the land: a level floor at height 0, cut by rivers and walled in by a plateau.
// Owned by its terrain. Places are x and z in the world, and distances are negative inside a thing.
class Landform {
public:
    static constexpr float WaterLevel = -0.4f;

    // With an empty `rim` the floor has no end.
    Landform(const std::vector<Vec2>& rim, float plateauHeight, std::vector<Course> rivers, std::vector<Course> paths);

    float HeightAt(Vec2 place) const;
    float FromFloor(Vec2 place) const;
    float FromWater(Vec2 place) const;
    float FromPath(Vec2 place) const;

    // Rounded off, closed, and running anticlockwise.
    const std::vector<Vec2>& Rim() const { return _rim; }
    const std::vector<Course>& Rivers() const { return _rivers; }

    // A square of the ground and the water on it; the water's mesh may be empty.
    Mesh MakeGround(Vec2 corner, float size) const;
    Mesh MakeWater(Vec2 corner, float size) const;
    // What the ground and water shaders read: the distance from a path in red and from water in green, and in blue
    // how open to the sky a place is.
    std::shared_ptr<Texture> MakeMap(Vec2 corner, Vec2 size) const;

private:
    std::vector<Vec2> _rim;
    float _plateauHeight;
    std::vector<Course> _rivers;
    std::vector<Course> _paths;
};

} // namespace greenhold
