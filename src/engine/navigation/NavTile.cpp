/*
 * Turns solids into walkable polygons for one square tile. The constructor works out the reach, a
 * box wider than the tile by a border, and the caller passes the solids found there to Build.
 * Build fills a Recast heightfield column by column, narrows it to ground where a walker fits,
 * tags patches, and traces regions into outlines and polygons. Pack then hands these to Detour as
 * one block of data. Margin, the constructor and Build must agree on BorderCells, or the field
 * would not match the reach.
 */
#include "engine/navigation/NavTile.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>

#include "engine/base/Error.h"

namespace greenhold {
namespace {

constexpr float CellHeight = 0.05f;
// The upward part of a unit normal is the cosine of the slope, so 0.7 lets one walk on slopes of
// up to about 45 degrees.
constexpr float SteepestNormal = 0.7f;
// In cells, not lengths: with cells of 0.25, an island below 16 cells covers less than one square
// unit and is dropped.
constexpr int SmallestIsland = 16;
constexpr int MergedRegion = 400;
constexpr float OutlineError = 1.f;

// Recast's objects must go back through their own free functions, also when Require throws halfway
// through a build.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

void Require(bool succeeded) {
    if (!succeeded) throw Error("A navigation tile could not be built");
}

int InCells(float length, float cell) {
    return RoundToInt(length / cell);
}

// Erosion also eats inwards from the rim of the field, where the ground seems to end. The border
// is wider than the walker's radius, so that this false edge stays outside the tile. A radius and
// cell of 0.25 give 1 + 3 = 4 cells.
int BorderCells(const NavMeshSettings& settings) {
    return InCells(settings.WalkerRadius, settings.CellSize) + 3;
}

// Fills whole columns rather than rasterizing faces, which would leave a walkable floor inside every building.
void Fill(rcContext& context, rcHeightfield& field, Convex solid, float highestGround) {
    // Only the middle of a column is looked at, so a thin fence or a corner would slip between two.
    const float padding = field.cs * 0.75f;
    if (solid.Radius > 0) {
        solid.Radius += padding;
    } else {
        solid.Core += Vec3(padding, 0, padding);
    }
    const Bounds bounds = solid.WorldBounds();
    const Vec3 corner(field.bmin[0], field.bmin[1], field.bmin[2]);
    const Vec3 lastCell(field.width - 1, 0, field.height - 1);
    // Clamping comes before the conversion to whole numbers, so no index is negative or past the
    // last cell. A solid outside the field still visits the cells at its edge, where the rays
    // decide.
    const glm::ivec3 first(glm::clamp((bounds.Min - corner) / field.cs, Vec3(0), lastCell));
    const glm::ivec3 last(glm::clamp((bounds.Max - corner) / field.cs, Vec3(0), lastCell));
    // Heights become cells above the floor of the field: 0.5 above it is level 10. What sticks out
    // below counts from 0.
    const auto level = [&](float height) {
        return static_cast<unsigned short>(std::clamp(InCells(height - corner.y, field.ch), 0, RC_SPAN_MAX_HEIGHT));
    };

    for (int z = first.z; z <= last.z; ++z) {
        for (int x = first.x; x <= last.x; ++x) {
            const Vec3 column = corner + (Vec3(x, 0, z) + 0.5f) * field.cs;
            // Both rays start one unit outside the bounds, so the distance is taken off that
            // start: with a top bound of 2 and a hit after 1.5, the surface is at 3 - 1.5 = 1.5.
            const auto top = solid.Raycast({{column.x, bounds.Max.y + 1, column.z}, {0, -1, 0}});
            if (!top) continue;
            const auto foot = solid.Raycast({{column.x, bounds.Min.y - 1, column.z}, {0, 1, 0}});
            const float height = bounds.Max.y + 1 - top->Distance;
            if (!foot || height < corner.y) continue;
            // A surface that is too steep or too high is still added, as a span without ground,
            // because it blocks the way and limits the headroom below it.
            const bool walkable = top->Normal.y >= SteepestNormal && height <= highestGround;
            // The last argument is a merge threshold: where spans overlap and their tops are at
            // most one level apart, the walkable one wins.
            rcAddSpan(&context, field, x, z, level(bounds.Min.y - 1 + foot->Distance), level(height),
                      walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, 1);
        }
    }
}

// Recast's areas are 0 for no ground and RC_WALKABLE_AREA for plain ground; the tags lie between.
unsigned char AreaOf(int tag) {
    return static_cast<unsigned char>(tag == 0 ? RC_WALKABLE_AREA : tag);
}

// Plain ground gets bit 0 and tag 3 gets bit 3, which is 8. PathFollower::Search builds its mask
// of closed tags in the same way, so the two must change together.
NavTags FlagOf(unsigned char area) {
    return static_cast<NavTags>(area == RC_WALKABLE_AREA ? 1 : 1 << area);
}

std::span<unsigned char> Pack(rcPolyMesh& mesh, const NavMeshSettings& settings, glm::ivec2 tile) {
    if (mesh.npolys == 0) return {};
    std::transform(mesh.areas, mesh.areas + mesh.npolys, mesh.flags, FlagOf);
    // What stays zero matters too: without a detail mesh Detour makes triangles from the polygons
    // themselves, and no bounding volume tree is built.
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.tileX = tile.x;
    params.tileY = tile.y;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.walkableHeight = settings.WalkerHeight;
    params.walkableRadius = settings.WalkerRadius;
    params.walkableClimb = settings.StepHeight;
    params.cs = mesh.cs;
    params.ch = mesh.ch;

    unsigned char* data = nullptr;
    int size = 0;
    Require(dtCreateNavMeshData(&params, &data, &size));
    return {data, static_cast<size_t>(size)};
}

} // namespace

float NavTile::Margin(const NavMeshSettings& settings) {
    return static_cast<float>(BorderCells(settings)) * settings.CellSize;
}

// Only a reference to the settings is kept, so they must outlive the tile.
NavTile::NavTile(const NavMeshSettings& settings, glm::ivec2 tile) : _settings(settings), _tile(tile) {
    const float size = Cells * settings.CellSize;
    const float margin = Margin(settings);
    const Vec3 corner = settings.Area.Min + Vec3(tile.x, 0, tile.y) * size;
    // With cells and a radius of 0.25, a tile is 12 wide and its margin 1, so the reach is 14
    // wide, the 56 cells of Build's side. The extra height on top lets in the obstacles that hang
    // over the highest ground.
    _reach = {corner - Vec3(margin, 0, margin),
              {corner.x + size + margin, settings.Area.Max.y + settings.WalkerHeight, corner.z + size + margin}};
}

std::span<unsigned char> NavTile::Build(std::span<const Convex> solids, std::span<const NavPatch> patches) const {
    const int border = BorderCells(_settings);
    const int side = Cells + 2 * border;
    const int height = InCells(_settings.WalkerHeight, CellHeight);
    const int climb = InCells(_settings.StepHeight, CellHeight);
    rcContext context(false);

    const Owned<rcHeightfield> field(rcAllocHeightfield(), rcFreeHeightField);
    Require(rcCreateHeightfield(&context, *field, side, side, &_reach.Min.x, &_reach.Max.x, _settings.CellSize,
                                CellHeight));
    for (const Convex& solid : solids) Fill(context, *field, solid, _settings.Area.Max.y);
    rcFilterWalkableLowHeightSpans(&context, height, *field);

    const Owned<rcCompactHeightfield> ground(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    Require(rcBuildCompactHeightfield(&context, height, climb, *field, *ground));
    // The compact field holds walkable spans only, so none means that there is no ground here,
    // which is not an error.
    if (ground->spanCount == 0) return {};
    Require(rcErodeWalkableArea(&context, InCells(_settings.WalkerRadius, _settings.CellSize), *ground));
    // Patches come after the erosion and change only ground that is left, so a tag cannot bring
    // back an eroded edge. Where patches overlap, the later one wins. An outline must have at
    // least one point.
    for (const NavPatch& patch : patches) {
        rcMarkConvexPolyArea(&context, &patch.Outline.front().x, static_cast<int>(patch.Outline.size()), _reach.Min.y,
                             _reach.Max.y, AreaOf(patch.Tag), *ground);
    }
    // Cells in the border get no region of their own to outline, so the polygons end at the tile's
    // edge.
    Require(rcBuildRegionsMonotone(&context, *ground, border, SmallestIsland, MergedRegion));

    const Owned<rcContourSet> outlines(rcAllocContourSet(), rcFreeContourSet);
    Require(rcBuildContours(&context, *ground, OutlineError, 0, *outlines));
    if (outlines->nconts == 0) return {};
    const Owned<rcPolyMesh> mesh(rcAllocPolyMesh(), rcFreePolyMesh);
    Require(rcBuildPolyMesh(&context, *outlines, DT_VERTS_PER_POLYGON, *mesh));
    return Pack(*mesh, _settings, _tile);
}

} // namespace greenhold
