/*
 * Checks a shape's fields and turns the solid they describe into geometry, with as many sides and
 * bevels as the `Cut` calls for. `MakeSolid` picks a builder by the field that is set; the builder
 * draws a profile or outline for `Solid` to turn or extrude, and the taper comes last. The
 * builders read sizes without testing them, so a shape must have passed `Validate` first. Where
 * the solid stands, and its copies, are not applied here.
 */
#include "engine/render/Shape.h"

#include <algorithm>
#include <array>

#include "engine/render/Solid.h"

namespace greenhold {
namespace {

constexpr int MostCopies = 1000;
constexpr int MostSides = 64;

// A written count is taken as it is, save that coarse detail caps it at 8. Otherwise it grows with
// the magnified radius: 0.3 gives 2 * 10 = 20 sides at fine detail, 9 at normal and 6 at coarse.
// The doubling keeps fine counts even.
int SidesFor(float radius, const Cut& cut) {
    constexpr int MostCoarseSides = 8;
    if (cut.Sides) return cut.Level == Detail::Coarse ? std::min(*cut.Sides, MostCoarseSides) : *cut.Sides;
    radius *= cut.Magnification;
    switch (cut.Level) {
        case Detail::Fine: return Clamp(2 * RoundToInt(5 + radius * 18), 10, 28);
        case Detail::Normal: return Clamp(RoundToInt(4.5f + radius * 16), 5, 16);
        case Detail::Coarse: return Clamp(RoundToInt(3.6f + radius * 7), 4, MostCoarseSides);
    }
}

// A bevel nearly quadruples a box's triangles, so only shapes that are thick enough to show one get it.
float BevelFor(float thickness, const Cut& cut) {
    constexpr float ThinnestBevelled = 0.16f;
    if (cut.Level == Detail::Coarse) return 0;
    if (cut.Level == Detail::Normal && !cut.Bevel && thickness * cut.Magnification < ThinnestBevelled) return 0;
    // By default a fifth of the thickness, at most 0.05: 0.2 gives 0.04 and 1 gives 0.05. The last
    // limit binds written bevels too, so two that face each other leave a tenth of the thickness
    // between them.
    return std::min(cut.Bevel.value_or(std::min(thickness * 0.2f, 0.05f)), thickness * 0.45f);
}

// Points of an ellipse about `centre`, from one latitude to another, both included.
void AddArc(std::vector<Vec2>& profile, Vec2 centre, Vec2 radii, float from, float to, int bands) {
    // Both ends are included, so this adds one point more than there are bands.
    for (int i = 0; i <= bands; ++i) {
        const float latitude = LerpUnclamped(from, to, static_cast<float>(i) / bands);
        // A pole lies exactly on the axis, so that it becomes one point.
        const float out = std::abs(latitude) == 90 ? 0 : std::cos(glm::radians(latitude));
        profile.push_back(centre + radii * Vec2(out, std::sin(glm::radians(latitude))));
    }
}

Solid MakeBall(const Shape& shape, const Cut& cut) {
    const Vec3 radii = shape.Sphere ? *shape.Sphere : *shape.Dome;
    const int sides = SidesFor(std::max(radii.x, radii.z), cut);
    std::vector<Vec2> profile;
    // A ball of 16 sides gets 9 bands from pole to pole, and a dome of 16 gets 4. The lower limits
    // keep a coarse one from collapsing.
    if (shape.Sphere)
        AddArc(profile, {}, Vec2(1), -90, 90, std::max(3, sides < 10 ? (sides + 1) / 2 : sides / 2 + 1));
    else
        AddArc(profile, {}, Vec2(1), 0, 90, std::max(2, (sides + 2) / 4));

    Solid ball = Solid::Lathe(profile, sides, shape.Arc);
    // 2 is the power of a true ellipsoid; a `Square` of 1 raises it to 6, close to a box with
    // round edges.
    const float power = 2 + 4 * shape.Square;
    for (Vec3& point : ball.Points) {
        const Vec3 powers = glm::pow(glm::abs(point), Vec3(power));
        // Dividing by this norm moves a point out along its own direction. At power 6, (0.707,
        // 0.707, 0) has the norm 0.794 and moves to 0.891 on both axes; at power 2 it stays.
        const float norm = std::pow(powers.x + powers.y + powers.z, 1 / power);
        // A point at the centre has norm 0 and no direction, so it is left alone.
        if (norm > 0) point *= radii / norm;
    }
    return ball;
}

Solid MakeRod(const Shape& shape, const Cut& cut) {
    const auto& size = !shape.Cylinder.empty() ? shape.Cylinder : !shape.Cone.empty() ? shape.Cone : shape.Capsule;
    // Between two points the length is their distance, and the shape gives its radius alone.
    const float radius = size[0], half = (shape.From ? Distance(*shape.From, *shape.To) : size[1]) / 2;
    const int sides = SidesFor(radius, cut);
    std::vector<Vec2> profile{{radius, -half}, {radius, half}};
    if (!shape.Cone.empty()) {
        // A cone is the same profile with its top drawn in to the axis; it takes neither of the
        // branches below, so it has no bevel.
        profile.back().x = 0;
    } else if (!shape.Capsule.empty() && cut.Level != Detail::Coarse) {
        // The length includes the caps. On a capsule too short for round ones they are flattened,
        // so that a straight part remains: radius 0.5 and length 0.6 give caps 0.285 high. A
        // coarse capsule skips this branch, gets no bevel at that detail either, and ends as a
        // plain cylinder.
        const Vec2 radii(radius, std::min(radius, half * 0.95f));
        const int bands = std::max(1, sides / 4);
        profile.clear();
        AddArc(profile, {0, radii.y - half}, radii, -90, 0, bands);
        AddArc(profile, {0, half - radii.y}, radii, 0, 90, bands);
    } else if (const float bevel = BevelFor(std::min(radius, half * 2), cut); bevel > 0) {
        profile = {{radius - bevel, -half}, {radius, bevel - half}, {radius, half - bevel}, {radius - bevel, half}};
    }
    return Solid::Lathe(profile, sides, shape.Arc);
}

Solid MakeTorus(const Shape& shape, const Cut& cut) {
    const float radius = shape.Torus->x, tube = shape.Torus->y;
    const int around = std::max(4, SidesFor(tube, cut) * 2 / 3);
    std::vector<Vec2> profile;
    // Stops before the full turn. The first point is not repeated, because the last argument to
    // `Solid::Lathe` closes the profile.
    for (int i = 0; i < around; ++i) {
        const float angle = 2 * Pi * i / around;
        profile.emplace_back(radius + tube * std::cos(angle), tube * std::sin(angle));
    }
    // A part of a ring gets its part of the sides: 16 over an arc of 90 become 4, and never fewer
    // than 3. A written count is for the arc as it stands.
    const int sides = cut.Sides ? *cut.Sides : std::max(3, RoundToInt(SidesFor(radius + tube, cut) * shape.Arc / 360));
    return Solid::Lathe(profile, sides, shape.Arc, true);
}

Solid MakeLathe(const Shape& shape, const Cut& cut) {
    // A profile that ends where it began is a closed ring. Its repeated point is left out below,
    // where `ring` counts as 1, and closing is left to `Solid::Lathe`.
    const bool ring = shape.Lathe.front() == shape.Lathe.back();
    const float radius = std::ranges::max(shape.Lathe, {}, [](Vec2 point) { return point.x; }).x;
    return Solid::Lathe(std::span(shape.Lathe).first(shape.Lathe.size() - ring), SidesFor(radius, cut), shape.Arc,
                        ring);
}

// A roof's ridge, and a wedge's, runs along x; a wedge falls towards +z.
Solid MakeSlope(const Shape& shape, const Cut& cut) {
    const Vec3 size = shape.Roof ? *shape.Roof : *shape.Wedge, half = size / 2.f;
    // Drawn with z as the first coordinate, then turned a quarter about y so that the extrusion
    // runs along x. The third point is the top: in the middle for a roof, over the back edge for a
    // wedge.
    const std::array outline{Vec2(-half.z, -half.y), Vec2(half.z, -half.y), Vec2(shape.Roof ? 0 : -half.z, half.y)};
    Solid slope = Solid::Prism(outline, size.x, BevelFor(std::min({size.x, half.y, half.z}), cut));
    slope.Transform(glm::mat4_cast(Euler({0, -90, 0})));
    return slope;
}

Solid MakeBox(const Shape& shape, const Cut& cut) {
    // Between two points a box is written with two numbers, its width and depth, so the depth is
    // the last one either way: {0.2, 0.1} over a distance of 2 gives (0.2, 2, 0.1).
    const Vec3 size(shape.Box[0], shape.From ? Distance(*shape.From, *shape.To) : shape.Box[1], shape.Box.back());
    return Solid::Box(size, BevelFor(std::min({size.x, size.y, size.z}), cut));
}

// Gives nothing for a shape with no solid of its own, such as one that just groups others.
std::optional<Solid> MakeUntapered(const Shape& shape, const Cut& cut) {
    if (!shape.Box.empty()) return MakeBox(shape, cut);
    if (!shape.Cylinder.empty() || !shape.Cone.empty() || !shape.Capsule.empty()) return MakeRod(shape, cut);
    if (shape.Sphere || shape.Dome) return MakeBall(shape, cut);
    if (shape.Wedge || shape.Roof) return MakeSlope(shape, cut);
    if (shape.Torus) return MakeTorus(shape, cut);
    if (!shape.Lathe.empty()) return MakeLathe(shape, cut);
    if (!shape.Outline.empty()) return Solid::Prism(shape.Outline, shape.Depth, BevelFor(shape.Depth, cut));
    return std::nullopt;
}

void ValidateSolid(const Shape& shape) {
    int solids = shape.Torus.has_value() + !shape.Lathe.empty() + !shape.Outline.empty();
    for (const auto* size : {&shape.Box, &shape.Cylinder, &shape.Cone, &shape.Capsule}) {
        if (size->empty()) continue;
        ++solids;
        // A box needs three numbers and the others two; 'from' and 'to' stand for the length and
        // save one.
        const std::size_t wanted = (size == &shape.Box ? 3 : 2) - shape.From.has_value();
        if (size->size() != wanted) throw Error("the size needs {} numbers here", wanted);
        if (std::ranges::min(*size) <= 0) throw Error("sizes must be above 0");
    }
    // Has to come before the next loop: a sphere, dome, wedge or roof is not counted yet, so
    // 'from' beside one of them is refused.
    if (shape.From && solids == 0)
        throw Error("only a box, cylinder, cone or capsule runs 'from' a point 'to' another");
    for (const auto& size : {shape.Sphere, shape.Dome, shape.Wedge, shape.Roof}) {
        solids += size.has_value();
        if (size && std::min({size->x, size->y, size->z}) <= 0) throw Error("sizes must be above 0");
    }
    if (solids > 1) throw Error("a shape is one solid; list several under 'shapes'");
    // A tube as thick as the radius would reach the axis and close the hole.
    if (shape.Torus && (shape.Torus->y <= 0 || shape.Torus->x <= shape.Torus->y))
        throw Error("a torus's tube must be thinner than its radius, and above 0");
    if (shape.Lathe.size() == 1 || std::ranges::any_of(shape.Lathe, [](Vec2 point) { return point.x < 0; }))
        throw Error("a lathe needs two points or more, and no negative radius");
    if (!shape.Outline.empty() && (shape.Outline.size() < 3 || shape.Depth <= 0))
        throw Error("an outline needs three points or more, and a depth");
}

} // namespace

void Shape::Validate() const {
    if (From.has_value() != To.has_value() || (From && From == To))
        throw Error("'from' and 'to' are two different points");
    ValidateSolid(*this);
    // Adds up truths as 0 or 1. An 'at' of zero counts as not given.
    if ((At != Vec3(0)) + On.has_value() + From.has_value() > 1) throw Error("give one of 'at', 'on' and 'from'");
    if (Arc <= 0 || Arc > 360) throw Error("an arc is above 0 and at most 360");
    if (Sides && (*Sides < 3 || *Sides > MostSides)) throw Error("a shape has 3 to {} sides", MostSides);
    if (Mirror.find_first_not_of("xyz") != std::string::npos) throw Error("'mirror' takes the letters x, y and z");
    // Bounds the copies that a length implies: a step of 0.01 covers 10 at most, so a length of 20
    // is refused. So is any length with a step of zero.
    if (Repeat.Length > glm::length(Repeat.Step) * MostCopies) throw Error("the row's step is too short for it");
    for (int count : {Repeat.Count, Ring, Scatter ? Scatter->Count : 1})
        if (count < 0 || count > MostCopies) throw Error("a shape has 0 to {} copies", MostCopies);
}

std::optional<Solid> MakeSolid(const Shape& shape, const Cut& cut) {
    std::optional<Solid> solid = MakeUntapered(shape, cut);
    if (!solid || shape.Taper == Vec2(1)) return solid;
    // Measured before the loop moves any points. Width shrinks evenly from bottom to top: with a
    // taper of 0.5, a point halfway up is scaled by 0.75, so x goes from 0.4 to 0.3. The taper's
    // second number is for z.
    const Bounds box = solid->Box();
    for (Vec3& point : solid->Points) {
        const Vec2 width = Lerp(Vec2(1), shape.Taper, InverseLerp(box.Min.y, box.Max.y, point.y));
        point *= Vec3(width.x, 1, width.y);
    }
    return solid;
}

} // namespace greenhold
