/*
 * Works out which parts of a picture of flat triangles must be drawn again, by comparing a view
 * with the one taken before it. Take turns each triangle into a rectangle of pixels through
 * ReachOf, collects the rectangles of those that changed, has Gather merge them, and then keeps
 * the new view's data in place of the old. Within and Covered read that kept data, so they speak
 * of the view last given to Take and must be called after it. Triangles are matched by their
 * position in the index list.
 */
#include "platform/gl/KeptFlats.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/gl/Rectangles.h"

namespace greenhold {
namespace {

using Pixels = KeptFlats::Pixels;

// The covered part is laid in squares of this many pixels a side.
constexpr int Tile = 16;
// Past this many places to draw again, drawing once over all of them costs less than a draw for each.
constexpr std::size_t MostStale = 8;

bool SameVertex(const FlatVertex& a, const FlatVertex& b) {
    return a.Position == b.Position && a.Uv == b.Uv && a.Rgba == b.Rgba && a.Adds == b.Adds;
}

// The pixels that each triangle may touch, a pixel to spare for the filtering of its edges.
std::vector<Pixels> ReachOf(const View& view, glm::ivec2 size) {
    // The y axis is flipped because clip space points up while rows are counted from the top: a
    // point at the view's upper edge lands on row 0.
    const Mat4 toClip = glm::scale(Mat4(1), {1, -1, 1}) * view.WorldToClip;
    const Pixels screen(0, 0, size);
    const auto vertices = view.Flats.Vertices();
    // Where each vertex falls, or nowhere for one behind the eye, whose triangle may then reach anywhere.
    std::vector<Vec2> points(vertices.size());
    std::vector<bool> behind(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec4 clip = toClip * Vec4(vertices[i].Position, 1);
        // Dividing by a w of zero or less would give an infinite or mirrored place, so such a
        // vertex is marked instead.
        behind[i] = clip.w <= 0;
        if (!behind[i]) points[i] = (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(size);
    }
    const auto indices = view.Flats.Indices();
    std::vector<Pixels> reach;
    reach.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::array corners{indices[i], indices[i + 1], indices[i + 2]};
        if (std::ranges::any_of(corners, [&](std::uint32_t corner) { return behind[corner]; })) {
            reach.push_back(screen);
            continue;
        }
        Vec2 low = points[corners[0]];
        Vec2 high = low;
        for (const std::uint32_t corner : corners) {
            low = glm::min(low, points[corner]);
            high = glm::max(high, points[corner]);
        }
        // Far off the screen the numbers would not fit.
        low = glm::clamp(glm::floor(low) - 1.f, Vec2(-1), Vec2(size) + 1.f);
        // Corners from 10.3 to 20.6 give 9 to 22, the far one excluded. The clamp leaves one pixel
        // beyond the screen, so a triangle wholly to the left ends at -1 and comes out empty
        // below.
        high = glm::clamp(glm::ceil(high) + 1.f, Vec2(-1), Vec2(size) + 1.f);
        const Pixels touched(glm::max(glm::ivec2(low), 0), glm::min(glm::ivec2(high), size));
        // An unseen triangle still gets an entry, since the others are found by their first index
        // divided by three.
        reach.push_back(IsEmpty(touched) ? Pixels(0) : touched);
    }
    return reach;
}

// Joins those that overlap, and all of them when there are many.
void Gather(std::vector<Pixels>& areas) {
    std::erase_if(areas, IsEmpty);
    if (areas.empty()) return;
    // The sum starts from a member of the list; starting from a zero rectangle would stretch the
    // result to the top left corner.
    if (areas.size() > 8 * MostStale) areas.assign(1, std::accumulate(areas.begin(), areas.end(), areas[0], Union));
    // The search starts over after each join, because a grown rectangle may reach one already
    // passed. With the same rows and columns 0-10, 20-30 and 8-22, the first joins the third to
    // make 0-22, which now overlaps the second. Each join removes an entry, so this ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < areas.size() && !joined; ++j) {
                if (!Overlap(areas[i], areas[j])) continue;
                areas[i] = Union(areas[i], areas[j]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
    if (areas.size() > MostStale) areas.assign(1, std::accumulate(areas.begin(), areas.end(), areas[0], Union));
}

} // namespace

KeptFlats::Changes KeptFlats::Take(const View& view, glm::ivec2 size, const ContentOf& contentOf) {
    const DrawList& flats = view.Flats;
    std::vector<std::uint64_t> contents;
    // One number for each run, in the order of the runs; a run without an image counts as 0, and
    // the callback is not asked about it.
    for (const DrawList::Run& run : flats.Runs()) contents.push_back(run.State.Image ? contentOf(run.State.Image) : 0);
    std::vector<Pixels> reach = ReachOf(view, size);

    // State is left out on purpose: a run with the same triangles but another state makes only its
    // own triangles stale.
    const auto runsAlike = [](const DrawList::Run& a, const DrawList::Run& b) {
        return a.FirstIndex == b.FirstIndex && a.IndexCount == b.IndexCount;
    };
    Changes changes;
    // Equal vertex counts, indices and runs are what let the loop below compare old and new
    // triangle by triangle; without them the old vertices and rectangles could be read out of
    // range. Vertex values are not compared here, as a moved vertex is a local change.
    changes.Whole = _runs.empty() || _worldToClip != view.WorldToClip || _size != size ||
                    _vertices.size() != flats.Vertices().size() || !std::ranges::equal(_indices, flats.Indices()) ||
                    !std::ranges::equal(_runs, flats.Runs(), runsAlike);
    if (!changes.Whole) {
        const auto vertices = flats.Vertices();
        for (std::size_t r = 0; r < _runs.size(); ++r) {
            const DrawList::Run& run = flats.Runs()[r];
            // An image can be the same object and yet hold new content, which the second test
            // catches.
            const bool restyled = _runs[r].State != run.State || _contents[r] != contents[r];
            for (std::uint32_t i = run.FirstIndex; i + 2 < run.FirstIndex + run.IndexCount; i += 3) {
                const bool moved = std::ranges::any_of(std::array{i, i + 1, i + 2}, [&](std::uint32_t corner) {
                    return !SameVertex(_vertices[_indices[corner]], vertices[_indices[corner]]);
                });
                if (!restyled && !moved) continue;
                // Both places count: the old one to uncover what lay beneath, the new one to show
                // the triangle there. Dividing by three relies on runs that begin at a multiple of
                // three.
                changes.Stale.push_back(_reach[i / 3]);
                changes.Stale.push_back(reach[i / 3]);
            }
        }
        Gather(changes.Stale);
    }

    _worldToClip = view.WorldToClip;
    _size = size;
    _vertices.assign(flats.Vertices().begin(), flats.Vertices().end());
    _indices.assign(flats.Indices().begin(), flats.Indices().end());
    _runs.assign(flats.Runs().begin(), flats.Runs().end());
    _contents = std::move(contents);
    _reach = std::move(reach);
    return changes;
}

DrawList KeptFlats::Within(Pixels area) const {
    DrawList part;
    for (const DrawList::Run& run : _runs) {
        for (std::uint32_t i = run.FirstIndex; i + 2 < run.FirstIndex + run.IndexCount; i += 3) {
            // This compares bounding rectangles, so a triangle may be passed on though its own
            // shape misses the area.
            if (!Overlap(_reach[i / 3], area)) continue;
            const std::array corners{_vertices[_indices[i]], _vertices[_indices[i + 1]], _vertices[_indices[i + 2]]};
            // The list marks the vertices that add by the state they are given in.
            DrawState state = run.State;
            if (corners[0].Adds) state.Blend = BlendMode::Additive;
            static constexpr std::array<std::uint32_t, 3> Triangle{0, 1, 2};
            part.AddTriangles(state, corners, Triangle);
        }
    }
    return part;
}

std::vector<KeptFlats::Pixels> KeptFlats::Covered() const {
    // Rounded up, so that a remainder gets a tile: 100 pixels make 7 tiles, the last of them 4
    // pixels wide.
    const glm::ivec2 tiles = (_size + Tile - 1) / Tile;
    std::vector<bool> touched(static_cast<std::size_t>(tiles.x) * tiles.y);
    for (const Pixels& reach : _reach) {
        if (IsEmpty(reach)) continue;
        const glm::ivec2 first = glm::ivec2(reach) / Tile;
        // The far corner is excluded, so a reach that ends at 32 stops in tile 1 rather than tile
        // 2.
        const glm::ivec2 last = (glm::ivec2(reach.z, reach.w) - 1) / Tile;
        for (int y = first.y; y <= last.y; ++y) {
            for (int x = first.x; x <= last.x; ++x) touched[std::size_t(y) * tiles.x + x] = true;
        }
    }
    // Each row's runs of touched tiles, a run joined to the one of the same columns in the row above when there is one.
    std::vector<Pixels> covered;
    // These are positions in the list of rectangles, which stay valid as it grows. They name the
    // rectangles that end at the row above, so a gap of one row starts a new rectangle.
    std::vector<std::size_t> above;
    for (int y = 0; y < tiles.y; ++y) {
        std::vector<std::size_t> row;
        for (int x = 0; x < tiles.x;) {
            if (!touched[std::size_t(y) * tiles.x + x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < tiles.x && touched[std::size_t(y) * tiles.x + x]) ++x;
            const Pixels span(start * Tile, y * Tile, glm::min(x * Tile, _size.x), glm::min((y + 1) * Tile, _size.y));
            const auto same = std::ranges::find_if(
                above, [&](std::size_t i) { return covered[i].x == span.x && covered[i].z == span.z; });
            if (same != above.end()) {
                // Touched columns 2 to 4 in rows 1 and 2 thus give one rectangle, 32 to 80 across
                // and 16 to 48 down.
                covered[*same].w = span.w;
                row.push_back(*same);
            } else {
                row.push_back(covered.size());
                covered.push_back(span);
            }
        }
        above = std::move(row);
    }
    return covered;
}

} // namespace greenhold
