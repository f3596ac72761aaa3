/*
 * Shapes land from a closed rim, a plateau height and the courses of rivers and paths, and turns
 * it into ground and water meshes and a map texture. Everything derives from distances to these
 * lines: they give the height at a place, decide which ground can be drawn coarsely and which
 * cells hold water, and fill the map's channels. The constructor closes and rounds the lines once,
 * and the other methods only read them. Ground is made square by square, each looking past its own
 * edges so that it meets its neighbours.
 */
#include "engine/terrain/Landform.h"

#include <array>
#include <cstdint>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace greenhold {
namespace {

// Must be a power of two, since MakeGround halves blocks of this side down to single cells.
constexpr int CellsPerSide = 16;
constexpr float TexelsPerMetre = 1.5f;
constexpr float RiverDepth = 1;
// The bank falls from this far outside a river's edge to as far inside, passing the water level at the edge.
constexpr float BankOutside = 1.2f;
constexpr float BankInside = 1.8f;
// The plateau rises between these distances from the rim; the rocks that line the rim hide the slope.
constexpr float SlopeFoot = 2.5f;
constexpr float SlopeTop = 5.5f;

// Cuts every corner twice over, keeping the ends.
std::vector<Vec2> RoundedOff(std::vector<Vec2> line) {
    // Each inner corner becomes two points, a quarter of the way to its neighbours, so 3 points
    // become 4 and then 6. A line of two points has no corner and stays as it is.
    for (int round = 0; round < 2 && line.size() > 2; ++round) {
        std::vector<Vec2> cut{line.front()};
        for (std::size_t i = 1; i + 1 < line.size(); ++i) {
            cut.push_back(glm::mix(line[i], line[i - 1], 0.25f));
            cut.push_back(glm::mix(line[i], line[i + 1], 0.25f));
        }
        cut.push_back(line.back());
        line = std::move(cut);
    }
    return line;
}

float FromSegment(Vec2 place, Vec2 from, Vec2 to) {
    const Vec2 along = to - from;
    // Clamping the projection to the segment makes places beyond an end measure to that end. From
    // (3, 4) to the segment (0, 0)-(10, 0) it is 30 / 100 = 0.3 along, and the distance is 4.
    return glm::distance(place, from + along * Clamp01(glm::dot(place - from, along) / glm::dot(along, along)));
}

float FromLine(Vec2 place, const std::vector<Vec2>& line) {
    // Stays at FloatMax for a line of fewer than two points, so that a missing line counts as far
    // away.
    float nearest = FloatMax;
    for (std::size_t i = 1; i < line.size(); ++i) nearest = std::min(nearest, FromSegment(place, line[i - 1], line[i]));
    return nearest;
}

float FromCourses(Vec2 place, const std::vector<Course>& courses) {
    float nearest = FloatMax;
    for (const Course& course : courses) nearest = std::min(nearest, FromLine(place, course.Points) - course.Width / 2);
    return nearest;
}

bool Encloses(const std::vector<Vec2>& loop, Vec2 place) {
    bool inside = false;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        const Vec2 a = loop[i - 1];
        const Vec2 b = loop[i];
        // Counts the edges crossed on the way towards greater x; an odd count means inside.
        // Comparing with > on both ends counts a corner at exactly this height once, and skips
        // level edges, which would divide by zero below.
        if ((a.y > place.y) == (b.y > place.y)) continue;
        inside ^= place.x < glm::mix(a.x, b.x, (place.y - a.y) / (b.y - a.y));
    }
    return inside;
}

bool RunsClockwise(const std::vector<Vec2>& loop) {
    float area = 0;
    // Sums to twice the signed area, so the loop must repeat its first point at the end. The unit
    // square taken counterclockwise gives 2.
    for (std::size_t i = 1; i < loop.size(); ++i) area += loop[i - 1].x * loop[i].y - loop[i].x * loop[i - 1].y;
    return area < 0;
}

// A grid of `vertexAt(column, row)`, with two triangles for each cell that `keeps`.
template <class VertexAt, class Keeps>
Mesh MakeGrid(VertexAt vertexAt, Keeps keeps) {
    constexpr std::uint32_t Row = CellsPerSide + 1;
    Mesh mesh;
    for (int row = 0; row <= CellsPerSide; ++row) {
        for (int column = 0; column <= CellsPerSide; ++column) {
            const auto here = static_cast<std::uint32_t>(mesh.Vertices.size());
            mesh.Vertices.push_back(vertexAt(column, row));
            // Vertices are made even where no cell is kept, so the box spans the whole square and
            // indices follow from the position alone.
            mesh.Box.Include(mesh.Vertices.back().Position);
            if (row == CellsPerSide || column == CellsPerSide || !keeps(column, row)) continue;
            mesh.Indices.insert(mesh.Indices.end(), {here, here + Row, here + 1, here + 1, here + Row, here + Row + 1});
        }
    }
    return mesh;
}

} // namespace

void Course::Validate() const {
    // Written as a negation so that a width that is not a number is refused too.
    if (Points.size() < 2 || !(Width > 0)) throw Error("a river or path needs two points and a width");
}

Landform::Landform(const std::vector<Vec2>& rim, float plateauHeight, std::vector<Course> rivers,
                   std::vector<Course> paths)
    : _rim(rim), _plateauHeight(plateauHeight), _rivers(std::move(rivers)), _paths(std::move(paths)) {
    // Closing comes first: the test for direction and the distances both need the edge from the
    // last point back to the first. Rounding keeps the two ends, so the loop stays closed.
    if (!rim.empty()) _rim.push_back(rim.front());
    if (RunsClockwise(_rim)) std::ranges::reverse(_rim);
    _rim = RoundedOff(_rim);
    for (Course& river : _rivers) river.Points = RoundedOff(river.Points);
    for (Course& path : _paths) path.Points = RoundedOff(path.Points);
}

float Landform::HeightAt(Vec2 place) const {
    const float bed = -RiverDepth * InverseLerp(BankOutside, -BankInside, FromWater(place));
    // The plateau overrides the river bed as it rises. On dry land 4 m outside the rim, (4 - 2.5)
    // / (5.5 - 2.5) = 0.5 gives half the plateau's height.
    return Lerp(bed, _plateauHeight, InverseLerp(SlopeFoot, SlopeTop, FromFloor(place)));
}

float Landform::FromFloor(Vec2 place) const {
    // Negative inside the rim. Without a rim every place counts as far inside, so no plateau
    // rises.
    return FromLine(place, _rim) * (_rim.empty() || Encloses(_rim, place) ? -1.f : 1.f);
}

float Landform::FromWater(Vec2 place) const {
    return FromCourses(place, _rivers);
}

float Landform::FromPath(Vec2 place) const {
    return FromCourses(place, _paths);
}

Mesh Landform::MakeGround(Vec2 corner, float size) const {
    const float cell = size / CellsPerSide;
    // One more all round, for the normals at the edges.
    std::array<std::array<float, CellsPerSide + 3>, CellsPerSide + 3> heights;
    for (int row = 0; row < std::ssize(heights); ++row) {
        for (int column = 0; column < std::ssize(heights); ++column) {
            heights[row][column] = HeightAt(corner + Vec2(column - 1, row - 1) * cell);
        }
    }
    const auto vertexAt = [&](int column, int row) {
        // The array starts one cell before the corner, hence the + 1: vertex (0, 0) is
        // heights[1][1], and its neighbour at -1 is still in range.
        const auto height = [&](int right, int ahead) { return heights[row + 1 + ahead][column + 1 + right]; };
        const Vec2 place = corner + Vec2(column, row) * cell;
        return Vertex{.Position = {place.x, height(0, 0), place.y},
                      .Normal = Normalized(Vec3(height(-1, 0) - height(1, 0), 2 * cell, height(0, -1) - height(0, 1)))};
    };

    // Level land is drawn in larger cells, halved until each is level or one cell: the device pays for every
    // triangle's edges. A larger cell takes as corners those of the smaller cells beside it, so no crack opens.
    // A block of cells is given by its first column and row, in cells from the corner, and its side.
    struct Block {
        int Column, Row, Side;
    };
    // Level to its edges and one cell beyond, for the normals there; the distances change no faster than the place.
    const auto isLevel = [&](Block block) {
        const Vec2 centre = corner + (Vec2(block.Column, block.Row) + static_cast<float>(block.Side) / 2) * cell;
        // 0.71 is just over half the diagonal of a unit square. With a side of 4 and cells of 2 m,
        // the reach is (2.84 + 1) * 2 = 7.68 m, so one test at the centre covers the block and its
        // surroundings.
        const float reach = (static_cast<float>(block.Side) * 0.71f + 1) * cell;
        const float fromFloor = FromFloor(centre);
        return FromWater(centre) - reach >= BankOutside &&
               (fromFloor + reach <= SlopeFoot || fromFloor - reach >= SlopeTop);
    };
    // The block that holds a cell, which may lie in the square beside this one.
    const auto blockOf = [&](int column, int row) {
        const auto start = [](int at) {
            // Rounds down, where plain division would round towards zero: cell -1 belongs to
            // square -1, not 0.
            return at < 0 ? -((CellsPerSide - 1 - at) / CellsPerSide) : at / CellsPerSide;
        };
        Block block{start(column) * CellsPerSide, start(row) * CellsPerSide, CellsPerSide};
        // Must stop by the same rule as `split` below, or the corners expected along an edge would
        // not be those drawn.
        while (block.Side > 1 && !isLevel(block)) {
            block.Side /= 2;
            if (column >= block.Column + block.Side) block.Column += block.Side;
            if (row >= block.Row + block.Side) block.Row += block.Side;
        }
        return block;
    };

    Mesh mesh;
    std::array<std::array<std::uint32_t, CellsPerSide + 1>, CellsPerSide + 1> indices;
    for (auto& row : indices) row.fill(UINT32_MAX);
    const auto index = [&](glm::ivec2 at) {
        std::uint32_t& found = indices[at.y][at.x];
        // Blocks that meet at a grid point share its vertex, which is made on first use.
        if (found == UINT32_MAX) {
            found = static_cast<std::uint32_t>(mesh.Vertices.size());
            mesh.Vertices.push_back(vertexAt(at.x, at.y));
            mesh.Box.Include(mesh.Vertices.back().Position);
        }
        return found;
    };
    const auto addBlock = [&](Block block) {
        const glm::ivec2 first(block.Column, block.Row);
        const int side = block.Side;
        // Its corners and those of its neighbours' that lie on its edges, counterclockwise from the first.
        std::vector<glm::ivec2> rim;
        for (int step = 0; step < side; ++step) {
            // A block across the edge that starts at this step has a corner here, which this block
            // must take up. If the neighbour is larger, none starts midway, and it takes up this
            // block's corners instead.
            if (step == 0 || blockOf(first.x + step, first.y - 1).Column == first.x + step)
                rim.push_back(first + glm::ivec2(step, 0));
        }
        for (int step = 0; step < side; ++step) {
            if (step == 0 || blockOf(first.x + side, first.y + step).Row == first.y + step)
                rim.push_back(first + glm::ivec2(side, step));
        }
        for (int step = side; step > 0; --step) {
            if (step == side || blockOf(first.x + step, first.y + side).Column == first.x + step)
                rim.push_back(first + glm::ivec2(step, side));
        }
        for (int step = side; step > 0; --step) {
            if (step == side || blockOf(first.x - 1, first.y + step).Row == first.y + step)
                rim.push_back(first + glm::ivec2(0, step));
        }
        if (rim.size() == 4) {
            mesh.Indices.insert(mesh.Indices.end(), {index(rim[0]), index(rim[3]), index(rim[1]), index(rim[1]),
                                                     index(rim[3]), index(rim[2])});
            return;
        }
        // More than four points means a side of at least 2, so the centre is a grid point. A fan
        // from a corner would have flat triangles along the edges that hold extra points.
        const std::uint32_t centre = index(first + side / 2);
        for (std::size_t i = 0; i < rim.size(); ++i) {
            mesh.Indices.insert(mesh.Indices.end(), {centre, index(rim[(i + 1) % rim.size()]), index(rim[i])});
        }
    };
    // The lambda is handed to itself because it cannot name itself while it is being defined.
    const auto split = [&](const auto& self, Block block) -> void {
        if (block.Side == 1 || isLevel(block)) return addBlock(block);
        const int half = block.Side / 2;
        for (const glm::ivec2& quarter : {glm::ivec2(0, 0), {half, 0}, {0, half}, {half, half}}) {
            self(self, {block.Column + quarter.x, block.Row + quarter.y, half});
        }
    };
    split(split, {0, 0, CellsPerSide});
    return mesh;
}

Mesh Landform::MakeWater(Vec2 corner, float size) const {
    const float cell = size / CellsPerSide;
    const auto vertexAt = [&](int column, int row) {
        const Vec2 place = corner + Vec2(column, row) * cell;
        return Vertex{.Position = {place.x, WaterLevel, place.y}};
    };
    // A cell's corners lie about 0.71 cells from its centre, so a limit of one cell keeps every
    // cell that the river touches.
    return MakeGrid(vertexAt,
                    [&](int column, int row) { return FromWater(corner + (Vec2(column, row) + 0.5f) * cell) < cell; });
}

std::shared_ptr<Texture> Landform::MakeMap(Vec2 corner, Vec2 size) const {
    // Rounded up, with the texel size then refitted: 33 m gives 49.5, so 50 texels of 0.66 m that
    // cover the size exactly.
    const glm::ivec2 texels = glm::ceil(size * TexelsPerMetre);
    const Vec2 texelSize = size / Vec2(texels);
    std::vector<std::uint8_t> pixels(std::size_t{4} * texels.x * texels.y, 255);
    // Each segment visits only the texels near it: the map is large and mostly empty.
    const auto paint = [&](int channel, const std::vector<Vec2>& line, float halfWidth) {
        // Past this distance the level is 1, which is the 255 already there, so skipping those
        // texels changes nothing.
        const float reach = halfWidth + parameter::MapRange / 2;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const glm::ivec2 low = glm::max((glm::min(line[i - 1], line[i]) - reach - corner) / texelSize, 0.f);
            // The end is exclusive and the conversion truncates, hence the + 1: 7.3 becomes 8,
            // which still includes texel 7.
            const glm::ivec2 high =
                glm::min((glm::max(line[i - 1], line[i]) + reach - corner) / texelSize + 1.f, Vec2(texels));
            for (int y = low.y; y < high.y; ++y) {
                for (int x = low.x; x < high.x; ++x) {
                    const float distance = FromSegment(corner + (Vec2(x, y) + 0.5f) * texelSize, line[i - 1], line[i]);
                    // Half at the line's edge, lower inside and higher outside: the edge itself is
                    // stored as 127.
                    const float level = Clamp01(0.5f + (distance - halfWidth) / parameter::MapRange);
                    std::uint8_t& texel = pixels[4 * (y * texels.x + x) + channel];
                    // The minimum keeps the nearest segment where several overlap, whatever order
                    // they are painted in.
                    texel = std::min(texel, static_cast<std::uint8_t>(level * 255));
                }
            }
        }
    };
    for (const Course& path : _paths) paint(0, path.Points, path.Width / 2);
    for (const Course& river : _rivers) paint(1, river.Points, river.Width / 2);
    paint(2, _rim, 1.5f);
    auto map = std::make_shared<Texture>(texels.x, texels.y, Texture::Sampling::Field);
    map->Write(0, 0, texels.x, texels.y, pixels);
    return map;
}

} // namespace greenhold
