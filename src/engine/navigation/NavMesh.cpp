/*
 * Finds walking paths over a Detour mesh whose tiles are built on demand. `FindPath` moves both
 * ends onto ground, tries the straight line, then looks for a corridor of polygons over ever more
 * tiles and reduces it to corners. `_built` tells which tiles are up to date; `Invalidate` clears
 * its entries, and the next search that touches those tiles builds them again. Searches share one
 * query object, whose node pool holds the latest corridor search until the next one begins.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include <algorithm>
#include <array>

#include "engine/base/Error.h"
#include "engine/navigation/NavTile.h"

namespace greenhold {
namespace {

constexpr int PolygonsPerTile = 512;
constexpr int SearchNodes = 8192;
constexpr int LongestPath = 1024;
constexpr float FarthestFromGround = 32;

Bounds Around(Vec3 a, Vec3 b, float margin) {
    return {glm::min(a, b) - margin, glm::max(a, b) + margin};
}

} // namespace

// One question to the mesh, asked for a walker that keeps off some tags.
class NavMesh::Search {
public:
    struct Spot {
        dtPolyRef Polygon = 0;
        Vec3 Point{0};
    };

    Search(NavMesh& mesh, NavTags closed) : _mesh(mesh), _query(*mesh._query) { _filter.setExcludeFlags(closed); }

    std::optional<Spot> Nearest(Vec3 point) {
        const Bounds& area = _mesh._settings.Area;
        point.y = std::clamp(point.y, area.Min.y, area.Max.y);
        // The reach doubles from 0.5 to 32, and the tiles under the box are built before it is
        // asked. At reach 0.5, ground found in a corner at (0.5, 0.5) is 0.71 away, so the box of
        // reach 1 is tried next.
        for (float reach = 0.5f; reach <= FarthestFromGround; reach *= 2) {
            _mesh.Build(Around(point, point, reach));
            // The box spans the full height of the area, so ground far above or below the point is
            // found too.
            const Vec3 extents(reach, area.Max.y - area.Min.y, reach);
            Spot spot;
            _query.findNearestPoly(&point.x, &extents.x, &_filter, &spot.Polygon, &spot.Point.x);
            // Ground found in a corner of the box may have nearer ground just outside one of its sides.
            if (spot.Polygon && glm::length((spot.Point - point) * Vec3(1, 0, 1)) <= reach) return spot;
        }
        return {};
    }

    bool IsClear(const Spot& from, Vec3 to) const {
        dtRaycastHit hit{};
        const dtStatus status = _query.raycast(from.Polygon, &from.Point.x, &to.x, &_filter, 0, &hit);
        // Detour gives the share of the way at which a wall is hit, or a huge value when there is
        // none. The tolerance accepts an end that lies right on an edge.
        return dtStatusSucceed(status) && hit.t > 0.999f;
    }

    // False when the end cannot be reached over the tiles built so far.
    bool FindCorridor(const Spot& start, const Spot& end) {
        _query.findPath(start.Polygon, end.Polygon, &start.Point.x, &end.Point.x, &_filter, _corridor.data(), &_length,
                        LongestPath);
        // When the end is out of reach, `findPath` still gives a corridor to the polygon closest
        // to it, so only the last polygon tells whether it arrived.
        return _length > 0 && _corridor[_length - 1] == end.Polygon;
    }

    // A search that failed has visited all the ground that can be reached.
    Spot NearestVisited(const Spot& start, Vec3 target) const {
        // Starting from `start` means there is always an answer, even if no visited polygon is
        // nearer.
        Spot best = start;
        const dtNodePool& nodes = *_query.getNodePool();
        // Detour numbers its nodes from 1. The pool still holds the failed search, so no other
        // `findPath` may come in between.
        for (int i = 1; i <= nodes.getNodeCount(); ++i) {
            Spot spot{nodes.getNodeAtIdx(i)->id};
            _query.closestPointOnPoly(spot.Polygon, &target.x, &spot.Point.x, nullptr);
            if (glm::distance(spot.Point, target) < glm::distance(best.Point, target)) best = spot;
        }
        return best;
    }

    std::vector<Vec3> Corners(const Spot& start, const Spot& end) const {
        std::array<Vec3, LongestPath> points;
        std::array<dtPolyRef, LongestPath> polygons;
        int count = 0;
        _query.findStraightPath(&start.Point.x, &end.Point.x, _corridor.data(), _length, &points[0].x, nullptr,
                                polygons.data(), &count, LongestPath);
        std::vector<Vec3> corners{start.Point};
        // The corridor bends at the corners of tiles even on open ground; leave out what can be cut.
        for (int at = 0; at < count - 1;) {
            // The next corner is always accepted, so the loop advances. With points 0 to 4, if 0
            // sees 2 and 3 but not 4, then 3 is kept, 1 and 2 are dropped, and the loop goes on
            // from 3.
            int next = at + 1;
            while (next < count - 1 && CanCut({polygons[at], points[at]}, points[next + 1])) ++next;
            corners.push_back(points[next]);
            at = next;
        }
        return corners;
    }

private:
    // A corner belongs to several polygons, and the cut may leave through any of them.
    bool CanCut(const Spot& corner, Vec3 to) const {
        // Looks up the polygon 1% of the way along the cut, and starts the ray there. No ground at
        // that point leaves the polygon at 0, and the corner stays.
        const Vec3 inside = glm::mix(corner.Point, to, 0.01f);
        const Vec3 extents(0.01f, _mesh._settings.StepHeight, 0.01f);
        Spot from = corner;
        _query.findNearestPoly(&inside.x, &extents.x, &_filter, &from.Polygon, &from.Point.x);
        return from.Polygon && IsClear(from, to);
    }

    NavMesh& _mesh;
    const dtNavMeshQuery& _query;
    dtQueryFilter _filter;
    std::array<dtPolyRef, LongestPath> _corridor;
    int _length = 0;
};

NavMesh::NavMesh(const NavMeshSettings& settings, SolidsIn solidsIn)
    : _settings(settings),
      _solidsIn(std::move(solidsIn)),
      _tileSize(NavTile::Cells * settings.CellSize),
      _mesh(dtAllocNavMesh(), dtFreeNavMesh),
      _query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery) {
    // Rounded up, so that a partly covered tile counts, and at least 1: a side of 100 with tiles
    // of 16 gives 7.
    const Vec3 tiles = glm::max(glm::ceil((settings.Area.Max - settings.Area.Min) / _tileSize), 1.f);
    _tileCount = glm::ivec2(tiles.x, tiles.z);
    const Vec3 origin = settings.Area.Min;
    const dtNavMeshParams params{
        {origin.x, origin.y, origin.z}, _tileSize, _tileSize, _tileCount.x * _tileCount.y, PolygonsPerTile};
    // Detour packs tile and polygon numbers into one reference. With 32-bit references, 512
    // polygons take 9 bits and leave room for at most 8192 tiles, beyond which `init` fails.
    if (dtStatusFailed(_mesh->init(&params)) || dtStatusFailed(_query->init(_mesh.get(), SearchNodes))) {
        throw Error("The navigation area is too large for its cell size");
    }
    _built.resize(params.maxTiles);
}

NavMesh::~NavMesh() = default;

void NavMesh::Invalidate(const Bounds& bounds) {
    // Widened by the margin, so that tiles just beside the change are built again as well.
    const auto [first, last] = TilesIn(Around(bounds.Min, bounds.Max, NavTile::Margin(_settings)));
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            _built[y * _tileCount.x + x] = false;
            // There is no reference for a tile that was never built or had no ground. Detour frees
            // the tile's data itself, as it was added with `DT_TILE_FREE_DATA`.
            if (const dtTileRef tile = _mesh->getTileRefAt(x, y, 0)) _mesh->removeTile(tile, nullptr, nullptr);
        }
    }
}

void NavMesh::Paint(NavPatch patch) {
    if (patch.Tag < 0 || patch.Tag >= NavTagCount || patch.Outline.size() < 3) {
        throw Error("A navigation patch needs an outline and a tag from 0 to 15");
    }
    Bounds bounds;
    for (const Vec3& point : patch.Outline) bounds.Include(point);
    Invalidate(bounds);
    // Painting the same outline again, point for point, replaces the older patch instead of piling
    // up another.
    std::erase_if(_patches, [&](const NavPatch& older) { return older.Outline == patch.Outline; });
    _patches.push_back(std::move(patch));
}

std::vector<Vec3> NavMesh::FindPath(Vec3 from, Vec3 to, NavTags closed) {
    Search search(*this, closed);
    const auto start = search.Nearest(from);
    auto end = search.Nearest(to);
    if (!start || !end) return {};

    // The ray sees only tiles that exist, so those between the two ends must be built first.
    Build(Around(start->Point, end->Point, 0));
    if (search.IsClear(*start, end->Point)) return {start->Point, end->Point};

    // Look ever wider for a way round, until there is one or the whole map is known.
    const float mapSize = _tileSize * static_cast<float>(std::max(_tileCount.x, _tileCount.y));
    bool reached = false;
    bool searched = false;
    // The margin doubles from half a tile until the box surely covers the map: 4 tiles of 16 give
    // 8, 16, 32 and 64.
    for (float margin = _tileSize / 2; !reached && (!searched || margin < 2 * mapSize); margin *= 2) {
        // The first round always searches; later ones only if new tiles came in, since the result
        // would otherwise be the same.
        if (Build(Around(start->Point, end->Point, margin)) || !searched) reached = search.FindCorridor(*start, *end);
        searched = true;
    }
    if (!reached) {
        // Settles for the visited point closest to the wished one. The corridor must then be
        // searched again, because `Corners` reads the one stored last.
        end = search.NearestVisited(*start, to);
        search.FindCorridor(*start, *end);
    }
    return search.Corners(*start, *end);
}

NavMesh::TileRange NavMesh::TilesIn(const Bounds& bounds) const {
    const auto tileAt = [this](Vec3 point) {
        const Vec3 tile = (point - _settings.Area.Min) / _tileSize;
        // Clamped before it is cut to whole numbers, so points outside the area fall into the
        // tiles at its edge and the indices stay valid.
        return glm::ivec2(glm::clamp(Vec2(tile.x, tile.z), Vec2(0), Vec2(_tileCount - 1)));
    };
    return {tileAt(bounds.Min), tileAt(bounds.Max)};
}

bool NavMesh::Build(const Bounds& bounds) {
    bool anyBuilt = false;
    const auto [first, last] = TilesIn(bounds);
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            if (_built[y * _tileCount.x + x]) continue;
            // Marked even if the tile turns out empty, so that bare ground is not examined again
            // by each search.
            _built[y * _tileCount.x + x] = anyBuilt = true;
            BuildTile({x, y});
        }
    }
    return anyBuilt;
}

void NavMesh::BuildTile(glm::ivec2 position) {
    const NavTile tile(_settings, position);
    const std::span<unsigned char> data = tile.Build(_solidsIn(tile.Reach()), _patches);
    if (data.empty()) return;
    // On success the mesh owns the data; on failure it stays with the caller, which must free it
    // before throwing.
    if (dtStatusFailed(_mesh->addTile(data.data(), static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data.data());
        throw Error("A navigation tile has too many polygons");
    }
}

} // namespace greenhold
