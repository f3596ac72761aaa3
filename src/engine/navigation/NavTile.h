#pragma once

#include <span>

#include "engine/navigation/NavMesh.h"

namespace greenhold {

// Turns the solids over one square of ground into the polygons that one can walk on. Lives for one build.
class NavTile {
public:
    static constexpr int Cells = 48;

    // How far outside a tile a solid still changes it.
    static float Margin(const NavMeshSettings& settings);

    NavTile(const NavMeshSettings& settings, glm::ivec2 tile);

    // The space whose solids the build needs.
    const Bounds& Reach() const { return _reach; }
    // In Detour's form and from its allocator, for the mesh to take over. Empty without any ground.
    std::span<unsigned char> Build(std::span<const Convex> solids, std::span<const NavPatch> patches) const;

private:
    const NavMeshSettings& _settings;
    glm::ivec2 _tile;
    Bounds _reach;
};

} // namespace greenhold
