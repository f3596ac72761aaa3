/*
 * Builds a mesh from a model's tree of shapes in two passes. The first walks the tree: each shape
 * takes on its group's style, is copied, and each copy is cut into a solid, joined by its
 * children, then scaled, turned and placed, so that transforms pile up from the leaves to the
 * root. The second drops pieces too small for the level of detail, paints the rest by height and
 * welds their corners into vertices. Random draws come from seeded streams, so the order of the
 * draws is part of a model's look.
 */
#include "engine/render/Mesher.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/render/Model.h"
#include "engine/render/Solid.h"

namespace greenhold {
namespace {

// What a shape takes from the groups round it.
struct Style {
    Colour Paint;
    float Glow = 0;
    float Shade = 1;
    int Bone = 0;
    // Unset until a shape or its group chooses; `Stand` settles it for each piece, and `Append`
    // relies on that.
    std::optional<bool> Smooth;
    std::optional<Detail> CoarsestLevel, FinestLevel;
    Cut Cutting;
};

// A solid on its way into the mesh.
struct Piece {
    Solid Body;
    Style Look;
    // Multiplied at every level of the tree, so a group's variation compounds with its children's.
    float Tint = 1;
};
using Pieces = std::vector<Piece>;

// One of a shape's copies: where it is in its group, and how it is stretched to fill its row.
struct Copy {
    Quat Round = NoRotation;
    Vec3 Offset{};
    float Heading = 0;
    Vec3 Stretch{1};
};

std::vector<Copy> CopiesOf(const Shape& shape, RandomStream& random) {
    const Shape::Row& row = shape.Repeat;
    int count = row.Count;
    Vec3 stretch(1);
    if (row.Length > 0) {
        const float steps = row.Length / glm::length(row.Step);
        // A length of 10 with steps of 3 gives 3.33, so 3 copies, each stretched by 1.11 along the
        // row to fill it. The step must not be zero here.
        count = std::max(1, RoundToInt(steps));
        stretch += glm::abs(Normalized(row.Step)) * (steps / count - 1);
    }

    // A sunflower's spiral spreads any number of copies evenly, without clumps.
    constexpr float GoldenAngle = 137.508f;
    const int scattered = shape.Scatter ? shape.Scatter->Count : 1;
    std::vector<Copy> copies;
    for (int spoke = 0; spoke < shape.Ring; ++spoke) {
        for (int place = 0; place < count; ++place) {
            for (int spot = 0; spot < scattered; ++spot) {
                // Places are centred on the group: three copies sit at -1, 0 and 1 steps, and two
                // at -0.5 and 0.5.
                Copy& copy = copies.emplace_back(Copy{.Round = Euler({0, 360.f * spoke / shape.Ring, 0}),
                                                      .Offset = row.Step * stretch * (place - (count - 1) / 2.f),
                                                      .Stretch = stretch});
                if (!shape.Scatter) continue;
                // Area grows with the square of the radius, so the root gives each spot a ring of
                // equal area instead of crowding the middle.
                const float reach = shape.Scatter->Radius * std::sqrt((spot + random.Value()) / scattered);
                copy.Offset += Euler({0, spot * GoldenAngle + random.Range(-20.f, 20.f), 0}) * Axis::Forward * reach;
                copy.Heading = random.Range(0.f, 360.f);
            }
        }
    }
    return copies;
}

Vec3 Stray(Vec3 limit, RandomStream& random) {
    const auto any = [&] { return random.Range(-1.f, 1.f); };
    // Braces fix the order of the draws as x, y, z. A limit of zero still uses up three, so later
    // draws do not shift.
    return limit * Vec3{any(), any(), any()};
}

// Dents a solid, and splits its sides so that each facet is flat again.
void Roughen(Solid& solid, float depth, RandomStream random) {
    for (Vec3& point : solid.Points) point += Stray(Vec3(depth), random);
    // The count is taken before the loop, since the second halves are appended to the same list.
    for (std::size_t i = 0, count = solid.Faces.size(); i < count; ++i) {
        // A copy, because the slot is overwritten and appending may move the faces.
        const std::vector<int> face = solid.Faces[i];
        if (face.size() != 4) continue;
        solid.Faces[i] = {face[0], face[1], face[2]};
        solid.Faces.push_back({face[0], face[2], face[3]});
    }
}

void Transform(Pieces& pieces, const Mat4& matrix) {
    for (Piece& piece : pieces) piece.Body.Transform(matrix);
}

Bounds BoxOf(const Pieces& pieces) {
    Bounds box;
    for (const Piece& piece : pieces) box.Include(piece.Body.Box());
    return box;
}

// Turns a model's tree of shapes into a flat list of placed and styled solids.
class Assembler {
public:
    Assembler(const Model& model, std::span<const float> morphs) : _model(model), _morphs(morphs) {}

    // Each shape draws from a stream of its own, so that it strays alike at every level of detail.
    Pieces Assemble(const Shape& shape, Style style, std::uint64_t seed) const {
        Inherit(shape, style);
        RandomStream random(seed + shape.Seed);
        Pieces pieces;
        std::size_t index = 0;
        for (const Copy& copy : CopiesOf(shape, random)) {
            // Stripes go round in the order of the copies: with two colours, the third copy has
            // the first again.
            if (!shape.Stripes.empty()) style.Paint = shape.Stripes[index++ % shape.Stripes.size()];
            // One draw seeds all that happens inside the copy, so adding a child does not change
            // how the copies themselves are placed.
            Pieces one = Stand(shape, style, RandomStream(random.Next()));
            Place(one, shape, copy, random);
            std::ranges::move(one, std::back_inserter(pieces));
        }
        // Axes build on each other: "xz" mirrors the pieces and their x twins over z, four times
        // the pieces in all.
        for (char axis : shape.Mirror) AddMirrored(pieces, axis - 'x');
        return pieces;
    }

private:
    void Inherit(const Shape& shape, Style& style) const {
        style.Paint = shape.Colour.value_or(style.Paint);
        style.Glow = shape.Glow.value_or(style.Glow);
        style.Shade = shape.Shade.value_or(style.Shade);
        if (!shape.Bone.empty()) style.Bone = std::max(0, _model.BoneIndex(shape.Bone));
        if (shape.Smooth) style.Smooth = shape.Smooth;
        if (shape.Detail) style.CoarsestLevel = shape.Detail;
        if (shape.Finest) style.FinestLevel = shape.Finest;
        if (shape.Sides) style.Cutting.Sides = shape.Sides;
        if (shape.Bevel) style.Cutting.Bevel = shape.Bevel;
        // Multiplied down the tree, so a shape scaled by 2 in a group scaled by 3 is cut for 6.
        // Height does not count.
        style.Cutting.Magnification *= std::max(std::abs(shape.Scale.x), std::abs(shape.Scale.z));
    }

    // One copy, scaled and turned, with its anchor at the origin.
    Pieces Stand(const Shape& shape, const Style& style, RandomStream random) const {
        Pieces pieces;
        // A shape may yield no solid and serve only as a group for its children.
        if (std::optional<Solid> solid = MakeSolid(shape, style.Cutting)) {
            if (shape.Rough > 0) Roughen(*solid, shape.Rough, random);
            Piece& piece = pieces.emplace_back(Piece{std::move(*solid), style});
            // An inherited choice wins; otherwise a given number of sides or any roughness means
            // flat facets.
            piece.Look.Smooth = style.Smooth.value_or(!style.Cutting.Sides && shape.Rough == 0);
        }
        for (const Shape& child : shape.Shapes)
            std::ranges::move(Assemble(child, style, random.Next()), std::back_inserter(pieces));
        // Done after the children have joined, so it repaints the whole subtree.
        for (Piece& piece : pieces)
            if (const Colour* other = shape.Recolour.Find(piece.Look.Paint)) piece.Look.Paint = *other;

        Transform(pieces, Compose({}, Euler(shape.Turn), shape.Scale));
        // The foot is measured after turning and scaling, so a tilted shape too rests its lowest
        // point on the spot.
        if (shape.On) Transform(pieces, Compose({0, -BoxOf(pieces).Min.y, 0}, NoRotation, Vec3(1)));
        // `From` needs `To`. The shape's up axis is turned along the span and its origin moved to
        // the middle; `Place` then adds `From` itself.
        if (shape.From) {
            const Vec3 span = *shape.To - *shape.From;
            Transform(pieces, Compose(span / 2.f, Quat(Axis::Up, Normalized(span)), Vec3(1)));
        }
        return pieces;
    }

    void Place(Pieces& pieces, const Shape& shape, const Copy& copy, RandomStream& random) const {
        Vec3 at = shape.On.value_or(shape.From.value_or(shape.At)) + copy.Offset + Stray(shape.Vary.At, random);
        Vec3 turn = Vec3(0, copy.Heading, 0) + Stray(shape.Vary.Turn, random);
        Vec3 scale = copy.Stretch * (1 + shape.Vary.Size * random.Range(-1.f, 1.f));
        const float tint = 1 + shape.Vary.Tint * random.Range(-1.f, 1.f);
        for (Piece& piece : pieces) piece.Tint *= tint;

        for (const auto& [name, change] : shape.Morph) {
            // A negative index becomes a huge one, so it reads as a share of 0, as does a morph
            // beyond the values given.
            const auto index = static_cast<std::size_t>(_model.MorphIndex(name));
            const float share = index < _morphs.size() ? _morphs[index] : 0;
            at += change.Move * share;
            turn += change.Turn * share;
            // Half a share of a scale of 2 gives 1.5. Scales of several morphs multiply, while
            // moves and turns add up.
            scale *= Lerp(Vec3(1), change.Scale, share);
            if (!change.Colour || share == 0) continue;
            for (Piece& piece : pieces) piece.Look.Paint = Lerp(piece.Look.Paint, *change.Colour, share);
        }
        // The ring's turn comes last and so carries the offset round the group's origin: four
        // spokes stand at 0, 90, 180 and 270 degrees.
        Transform(pieces, glm::mat4_cast(copy.Round) * Compose(at, Euler(turn), scale));
    }

    void AddMirrored(Pieces& pieces, int axis) const {
        Mat4 mirror(1);
        mirror[axis][axis] = -1;
        // Only the pieces present at the start are mirrored, not the twins being added.
        for (std::size_t i = 0, count = pieces.size(); i < count; ++i) {
            Piece twin = pieces[i];
            twin.Body.Transform(mirror);
            // Crossing x swaps sides, so the twin has to follow the opposite bone.
            if (axis == 0 && !_model.Skeleton().empty()) twin.Look.Bone = _model.Skeleton()[twin.Look.Bone].Twin;
            pieces.push_back(std::move(twin));
        }
    }

    const Model& _model;
    std::span<const float> _morphs;
};

// What is small is judged against its model, so that a pebble is kept where a building's hinge is not.
bool IsShown(const Piece& piece, Detail detail, const Bounds& model) {
    // Levels compare from fine to coarse. A coarsest level, where set, decides alone and skips the
    // test of size below.
    if (piece.Look.FinestLevel && detail < *piece.Look.FinestLevel) return false;
    if (piece.Look.CoarsestLevel) return detail <= *piece.Look.CoarsestLevel;
    if (detail == Detail::Fine) return true;
    const Vec3 size = piece.Body.Box().Size(), whole = model.Size();
    // A piece of 1 by 0.25 by 0.1 has an outline of 0.5. At Coarse the limit is 0.28 for a model 2
    // across, and 0.4 for one of 10.
    const float outline = std::sqrt(std::max({size.x * size.y, size.y * size.z, size.z * size.x}));
    const float reach = std::max({whole.x, whole.y, whole.z});
    return outline >= (detail == Detail::Coarse ? std::min(reach * 0.14f, 0.4f) : std::min(reach * 0.05f, 0.1f));
}

// Each piece runs from light at its top to dark at its foot, and the whole model darkens where it meets the ground.
std::array<std::uint8_t, 4> PaintAt(float height, const Piece& piece, const Bounds& box, const Bounds& model) {
    const Colour& paint = piece.Look.Paint;
    const Vec3 base = paint.ToVec3() * piece.Tint;
    // The weaker channels fall further, which makes the dark end richer instead of greyer.
    const Vec3 dark = base * (0.62f + 0.2f * base / std::max({base.r, base.g, base.b, 0.01f}));
    const Vec3 light = base * 1.03f + (1.f - base) * 0.07f;

    // Full glow brings this to 0, which turns off both gradients.
    const float strength = piece.Look.Shade * (1 - piece.Look.Glow);
    const Vec3 graded = Lerp(dark, light, InverseLerp(box.Min.y, box.Max.y, height));
    // Darkening is full at the model's foot and reaches 0 at 0.4 up for a model 1 high, or at 0.8
    // for one 5 high.
    const float ground = 1 - InverseLerp(0, std::min(model.Size().y * 0.4f, 0.8f), height - model.Min.y);
    // Low pieces are graded less: one 0.07 high gets a fifth, so thin slabs stay nearly even.
    const Vec3 colour =
        Lerp(base, graded, strength * Clamp01(box.Size().y / 0.35f)) * (1 - 0.12f * ground * Clamp01(strength));
    const auto byte = [](float share) { return static_cast<std::uint8_t>(RoundToInt(Clamp01(share) * 255)); };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(paint.A)};
}

void Append(Mesh& mesh, const Piece& piece, const Bounds& model) {
    const Solid& solid = piece.Body;
    std::vector<Vec3> areas, normals;
    std::vector<std::vector<std::size_t>> facesAt(solid.Points.size());
    for (const std::vector<int>& face : solid.Faces) {
        // All faces must be listed with their normals before any vertex is made, since a vertex
        // looks at its neighbours.
        for (int point : face) facesAt[point].push_back(areas.size());
        areas.push_back(solid.AreaNormal(face));
        const float area = glm::length(areas.back());
        normals.push_back(area > 0 ? areas.back() / area : Vec3(0));
    }

    // Faces that meet at a smaller angle share a normal. It is weighted by area, so that a wide face stays flat and
    // its bevel alone looks round.
    const float crease = std::cos(glm::radians(*piece.Look.Smooth ? 75.f : 1.f));
    const Bounds box = solid.Box();
    std::vector<std::vector<std::uint32_t>> verticesAt(solid.Points.size());
    const auto vertexOf = [&](std::size_t face, int point) {
        // The face's own normal passes the test, so the sum is not zero. A cube's faces meet at 90
        // degrees, past even the smooth limit, so it keeps 24 vertices.
        Vec3 sum(0);
        for (std::size_t other : facesAt[point])
            if (glm::dot(normals[other], normals[face]) > crease) sum += areas[other];
        const Vec3 normal = glm::normalize(sum), position = solid.Points[point];
        for (std::uint32_t vertex : verticesAt[point])
            if (glm::dot(mesh.Vertices[vertex].Normal, normal) > 0.9999f) return vertex;

        mesh.Box.Include(position);
        mesh.Vertices.push_back({position, normal, PaintAt(position.y, piece, box, model),
                                 static_cast<std::uint8_t>(piece.Look.Bone),
                                 static_cast<std::uint8_t>(RoundToInt(Clamp01(piece.Look.Glow) * 255))});
        return verticesAt[point].emplace_back(static_cast<std::uint32_t>(mesh.Vertices.size() - 1));
    };

    for (std::size_t face = 0; face < solid.Faces.size(); ++face) {
        // A face without area has no direction to normalize.
        if (normals[face] == Vec3(0)) continue;
        const std::vector<int>& points = solid.Faces[face];
        // Cut as a fan from the first corner: five corners give 0 1 2, 0 2 3 and 0 3 4, all wound
        // as the face was.
        for (std::size_t i = 2; i < points.size(); ++i)
            for (int point : {points[0], points[i - 1], points[i]}) mesh.Indices.push_back(vertexOf(face, point));
    }
}

} // namespace

Mesh MakeMesh(const Model& model, Detail detail, std::span<const float> morphs) {
    const Pieces pieces = Assembler(model, morphs).Assemble(model.Root(), {.Cutting = {.Level = detail}}, 1);
    // Measured over hidden pieces too, so that leaving out small ones does not shift the limits or
    // the dark foot.
    const Bounds whole = BoxOf(pieces);
    Mesh mesh;
    for (const Piece& piece : pieces)
        if (IsShown(piece, detail, whole)) Append(mesh, piece, whole);
    return mesh;
}

} // namespace greenhold
