#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Convex.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace greenhold {

// Ground carries one tag from 0 to 15, at first 0. A set of tags has one bit for each.
using NavTags = uint16_t;
inline constexpr int NavTagCount = 16;

struct NavMeshSettings {
    Bounds Area;
    float CellSize = 0.25f;
    float WalkerRadius = 0.25f;
    float WalkerHeight = 1.6f;
    float StepHeight = 0.3f;
};

// A convex patch of tagged ground; the heights of its outline do not count.
struct NavPatch {
    std::vector<Vec3> Outline;
    int Tag = 0;
};

// Where one can walk among solid shapes. Owned by the Pathfinder.
// A tile is built when a search first needs it, so neither a large map nor a change to it costs anything until then.
class NavMesh {
public:
    using SolidsIn = std::function<std::vector<Convex>(const Bounds&)>;

    NavMesh(const NavMeshSettings& settings, SolidsIn solidsIn);
    ~NavMesh();

    void Invalidate(const Bounds& bounds);
    void Paint(NavPatch patch);

    // The corners from the ground nearest to `from` to the reachable point nearest to `to`.
    // Empty when there is no ground near one of them.
    std::vector<Vec3> FindPath(Vec3 from, Vec3 to, NavTags closed = 0);

private:
    class Search;
    struct TileRange {
        glm::ivec2 First;
        glm::ivec2 Last;
    };

    TileRange TilesIn(const Bounds& bounds) const;
    // Whether there was anything left to build.
    bool Build(const Bounds& bounds);
    void BuildTile(glm::ivec2 tile);

    NavMeshSettings _settings;
    SolidsIn _solidsIn;
    float _tileSize;
    glm::ivec2 _tileCount;
    std::vector<bool> _built;
    std::vector<NavPatch> _patches;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> _mesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> _query;
};

} // namespace greenhold
