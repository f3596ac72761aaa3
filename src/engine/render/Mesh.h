#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Census.h"
#include "engine/base/Math.h"

namespace greenhold {

struct Vertex {
    Vec3 Position{0};
    Vec3 Normal{0, 1, 0};
    // Red, green, blue and alpha as authored (not linear), with the light top and the dark foot painted in.
    std::array<std::uint8_t, 4> Rgba{255, 255, 255, 255};
    std::uint8_t Bone = 0;
    // 255 shines in its own colour whatever the light.
    std::uint8_t Glow = 0;
};

// Triangles ready to draw; cross(b - a, c - a) of each points outwards.
// Shared, and never changed once made, so that a device may keep its own copy for as long as the mesh lives.
struct Mesh {
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices;
    Bounds Box;
    Counted InCensus{Census::Meshes};

    std::size_t TriangleCount() const { return Indices.size() / 3; }
    std::size_t Bytes() const { return Vertices.size() * sizeof(Vertex) + Indices.size() * sizeof(std::uint32_t); }
};

// A finished mesh, to be shared, with its bytes counted in the census.
inline std::shared_ptr<const Mesh> Shared(Mesh mesh) {
    mesh.InCensus = Counted(Census::Meshes, static_cast<std::int64_t>(mesh.Bytes()));
    return std::make_shared<const Mesh>(std::move(mesh));
}

// Fine is for portraits and close-ups, Normal for what is near, Coarse for crowds, far things and shadows.
enum class Detail { Fine, Normal, Coarse };

} // namespace greenhold
