/*
 * Moves quads from a widget's own space into the world, trims them by the planes of the current
 * cuts and adds what remains to a draw list. Each quad reads the matrix, tint settings and blend
 * mode from `Now` as it is painted. Cuts are stored as world planes, so they stay put when the
 * matrix changes after them. The polygon buffers are scratch space that one quad after another
 * reuses.
 */
#include "engine/ui/Painter.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

// How far shadows and outlines may reach beyond a widget's rectangle.
constexpr float WidgetOverhang = 40;

} // namespace

// The weights add up to 1, so white keeps a brightness of 1 and a grey keeps its own.
float Brightness(Vec3 colour) {
    return glm::dot(colour, Vec3(0.3f, 0.59f, 0.11f));
}

Painter::Painter(DrawList& list, const Camera* camera, bool depthTest, float usualDensity)
    : _list(list), _camera(camera), _usualDensity(usualDensity), _drawState{.DepthTest = depthTest} {}

float Painter::Density() const {
    float density = std::max(glm::length(Vec3(Now.Matrix[0])), glm::length(Vec3(Now.Matrix[1])));
    if (_camera) {
        const Vec3 origin(Now.Matrix[3]);
        // A step as long as the larger scale, taken along the camera's up, is projected to find
        // how many pixels one unit covers at this distance.
        const Vec3 above = origin + _camera->Owner().Up() * density;
        density = std::abs(_camera->WorldToScreenPoint(above).y - _camera->WorldToScreenPoint(origin).y);
    }
    // Half octaves, with some give so that a pulse stays on its step.
    const int step = CeilToInt(2 * std::log2(density / _usualDensity) - 0.6f);
    // A ratio of 1.2 gives ceil(0.53 - 0.6) = 0 and stays at the usual density, while 1.25 gives
    // ceil(0.64 - 0.6) = 1 and goes up by the square root of 2. The clamp allows from 1/64 to 4096
    // times the usual.
    return _usualDensity * std::exp2(static_cast<float>(Clamp(step, -12, 24)) / 2);
}

bool Painter::Misses(const Area& area) const {
    const Area near = area.Grown(WidgetOverhang);
    const Bounds box = Bounds{Vec3(near.Min, 0), Vec3(near.Max, 0)}.Transformed(Now.Matrix);
    const Area screen{{}, Global<Screen>().Size};
    if (_camera ? !_camera->Sees(box) : screen.Overlap({Vec2(box.Min), Vec2(box.Max)}).IsEmpty()) return true;
    return std::ranges::any_of(_cuts, [&](const Vec4& plane) {
        // The second term is how far the box reaches from its centre towards the inner side, so
        // the sum is below 0 only when the whole box lies outside this one cut.
        return glm::dot(plane, Vec4(box.Centre(), 1)) + glm::dot(glm::abs(Vec3(plane)), box.Size() / 2.f) < 0;
    });
}

void Painter::Cut(Vec2 point, Vec2 inwards) {
    const Vec3 along(Now.Matrix * Vec4(-inwards.y, inwards.x, 0, 0));
    const Vec3 across(Now.Matrix * Vec4(inwards, 0, 0));
    // This is the part of `across` at right angles to the line, so the plane still follows the
    // line and faces inwards when the matrix skews the space.
    const Vec3 normal = glm::cross(along, glm::cross(across, along));
    const float length = glm::length(normal);
    // A mask that has been scaled to nothing shows nothing.
    if (length == 0) return _cuts.push_back({0, 0, 0, -1});
    _cuts.push_back(Vec4(normal, -glm::dot(normal, Vec3(Now.Matrix * Vec4(point, 0, 1)))) / length);
}

void Painter::ClipTo(const Area& area) {
    for (const Vec2& axis : {Vec2(1, 0), Vec2(0, 1)}) {
        Cut(area.Min, axis);
        Cut(area.Max, -axis);
    }
}

void Painter::Quad(const Area& area, const Picture& picture, const Shade& shade, const Area& part) {
    if (area.IsEmpty()) return;
    const std::array tints{Finished(shade.Foot), Finished(shade.Top)};
    _polygon.clear();
    for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)})
        _polygon.push_back(
            {Vec3(Now.Matrix * Vec4(area.At(corner), 0, 1)), picture.Uv(part.At(corner)), tints[corner.y > 0]});
    for (const Vec4& plane : _cuts) Trim(plane);

    if (_drawState.Image != picture.Page) _drawState.Image = picture.Page;
    _drawState.Blend = Now.Blend;
    // The atlas holds grey copies, which cost no draw. A rendered picture has none.
    _drawState.Grey = Now.Grey && picture.Page && picture.Page->IsTarget();
    const auto vertex = [&](std::size_t index) {
        const Corner& corner = _polygon[std::min(index, _polygon.size() - 1)];
        return FlatVertex{corner.Position, corner.Uv, Pack(corner.Tint)};
    };
    // Covers the convex polygon with a fan of quads around corner 0. Five corners give 0 1 2 3 and
    // then 0 3 4 4, where the clamped index folds the last quad into a triangle. A polygon that
    // was trimmed away adds nothing.
    for (std::size_t i = 1; i + 1 < _polygon.size(); i += 2)
        _list.AddQuad(_drawState, {vertex(0), vertex(i), vertex(i + 1), vertex(i + 2)});
}

void Painter::Sliced(const Area& area, const Picture& picture, const Shade& shade, Vec2 corner, Vec2 cornerPart,
                     bool hollow) {
    if (area.IsEmpty()) return;
    // In a small area the corners shrink to half its size, or they would overlap.
    corner = glm::min(corner, area.Size() / 2.f);
    const std::array<Vec2, 4> edges{area.Min, area.Min + corner, area.Max - corner, area.Max};
    const std::array<Vec2, 4> parts{Vec2(0), cornerPart, 1.f - cornerPart, Vec2(1)};
    const auto colourAt = [&](int edge) { return shade.At(InverseLerp(area.Min.y, area.Max.y, edges[edge].y)); };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (hollow && x == 1 && y == 1) continue;
            Quad({{edges[x].x, edges[y].y}, {edges[x + 1].x, edges[y + 1].y}}, picture, {colourAt(y), colourAt(y + 1)},
                 {{parts[x].x, parts[y].y}, {parts[x + 1].x, parts[y + 1].y}});
        }
    }
}

void Painter::Trim(const Vec4& plane) {
    _trimmed.clear();
    for (std::size_t i = 0; i < _polygon.size(); ++i) {
        const Corner& from = _polygon[i];
        const Corner& to = _polygon[(i + 1) % _polygon.size()];
        const float fromDepth = glm::dot(plane, Vec4(from.Position, 1));
        const float toDepth = glm::dot(plane, Vec4(to.Position, 1));
        if (fromDepth >= 0) _trimmed.push_back(from);
        if ((fromDepth >= 0) == (toDepth >= 0)) continue;
        // The depths lie on different sides here, so the divisor is not 0. From a depth of 3 to
        // one of -1, the crossing is at 3 / 4 of the edge.
        const float t = fromDepth / (fromDepth - toDepth);
        _trimmed.push_back({Lerp(from.Position, to.Position, t), Lerp(from.Uv, to.Uv, t), Lerp(from.Tint, to.Tint, t)});
    }
    _polygon.swap(_trimmed);
}

Colour Painter::Finished(Colour colour) const {
    if (Now.Grey) colour = Colour::White().Shaded(Brightness(colour.ToVec3())).WithAlpha(colour.A);
    return colour.WithAlpha(colour.A * Now.Alpha);
}

} // namespace greenhold
