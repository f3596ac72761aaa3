/*
 * Makes square pictures of a model or of a template's models. `Image` hands out a target at once
 * and queues the portrait on the `Stage`; `MakeView` describes the drawing into that target, so
 * `Image` has to come first. The view is framed by the models' vertices, not by their boxes. When
 * the `DrawnCache` callback lets the target go, the next `Image` makes another and queues the
 * portrait again.
 */
#include "engine/render/Portrait.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Global.h"
#include "engine/render/DrawnCache.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"

namespace greenhold {
namespace {

// In degrees, and the same both ways, since the picture is square.
constexpr float FieldOfView = 20;
constexpr int LargestSize = 2048;

void AppendPoints(const Model& model, const Mat4& world, std::vector<Vec3>& points) {
    for (const Vertex& vertex : model.MeshAt(Detail::Normal)->Vertices) {
        points.emplace_back(world * Vec4(vertex.Position, 1));
    }
}

} // namespace

REGISTER(Portrait);
REGISTER_FOLDER(Portrait, "portraits");

void Portrait::Validate() const {
    // The two sides are equal when both pointers are set or neither is.
    if (!_model == !_template) throw Error("a portrait is of either a model or a template");
    if (_size < 1 || _size > LargestSize) throw Error("the size must be from 1 to {}", LargestSize);
    // Written as the negation of what is wanted, so that a value that is not a number fails as
    // well.
    if (!(_zoom > 0 && _crop >= 0 && _crop < 1)) throw Error("the zoom or the crop leaves nothing to see");
}

// The cache's callback holds `this` and must not outlive it.
Portrait::~Portrait() {
    if (DrawnCache* cache = Globals::Find<DrawnCache>(); cache && _isCached) cache->Remove(this);
}

std::shared_ptr<const Texture> Portrait::Image() const {
    DrawnCache& cache = Global<DrawnCache>();
    // Stamped at every call, also when the image exists; this is what keeps a picture in use from
    // being dropped.
    _askedAt = cache.Now();
    if (!std::exchange(_isCached, true)) {
        cache.Add(this, [this](int oldestKept) {
            if (_askedAt < oldestKept) _image.reset();
        });
    }
    if (!_image) {
        _image = Texture::MakeTarget(_size, _size);
        // Reached just when a target is made, so repeated calls do not queue the portrait again
        // for the same image.
        Global<Stage>()._wantedPortraits.push_back(this);
    }
    return _image;
}

View Portrait::MakeView() const {
    std::vector<Vec3> points;
    if (_model) AppendPoints(*_model, Mat4(1), points);
    if (_template) points = ModelPoints(_template->Prototype());
    if (points.empty()) throw Error("'{}' shows no model", Path());
    Bounds box;
    for (const Vec3& point : points) box.Include(point);
    // For a model from 0 to 2 high, a crop of 0.4 drops the points below 0.8. The box keeps its
    // full size, because the cropped part is still drawn and the depth range below must cover it.
    std::erase_if(points, [&](Vec3 point) { return point.y < Lerp(box.Min.y, box.Max.y, _crop); });

    // Without a yaw the camera is turned half round and looks at the side that faces +z.
    const float facing = 180 + _yaw;
    const Quat rotation = Euler({_pitch, facing, 0});
    // A zoom below 1 narrows the spread used for framing, not the lens, so the eye stands further
    // back and a margin is left: at 0.92 the points fill 92% of the frame.
    const Vec3 eye = FramingPosition(points, rotation, Vec2(std::tan(glm::radians(FieldOfView) / 2) * _zoom));
    const float distance = Distance(eye, box.Centre());
    // The whole diagonal, though no corner is further than half of it from the centre. The near
    // plane is held at 0.05 or more, as a perspective needs it above 0.
    const float depth = glm::length(box.Size());
    ViewBuilder builder(
        {.Target = _image, .Background = Colour::Clear(), .Light = StudioLight(facing)},
        glm::inverse(Compose(eye, rotation, Vec3(1))),
        glm::perspectiveLH_NO(glm::radians(FieldOfView), 1.f, std::max(distance - depth, 0.05f), distance + depth));
    builder.ForceDetail(Detail::Fine);
    if (_model) builder.Add(*_model, {});
    if (_template) {
        for (Renderer* renderer : _template->Prototype().GetAllInChildren<Renderer>()) {
            if (renderer->IsEnabled()) renderer->Show(builder);
        }
    }
    return builder.Finish();
}

// Skips disabled renderers, as `MakeView` does when it draws, so that nothing unseen widens the
// frame.
std::vector<Vec3> ModelPoints(const Object& root) {
    std::vector<Vec3> points;
    for (const Renderer* renderer : root.GetAllInChildren<Renderer>()) {
        if (renderer->Model && renderer->IsEnabled()) {
            AppendPoints(*renderer->Model, renderer->Owner().WorldMatrix(), points);
        }
    }
    return points;
}

Vec3 FramingPosition(std::span<const Vec3> points, Quat rotation, Vec2 spread) {
    // Each side of the view is pushed in until it touches a point; the eye is where the tighter pair of sides meets.
    Vec2 high(-FloatMax);
    Vec2 low(-FloatMax);
    for (const Vec3& point : points) {
        const Vec3 seen = glm::inverse(rotation) * point;
        // Slides each point along the slope of a side of the view to depth 0; the largest value
        // belongs to the point that this side touches.
        high = glm::max(high, Vec2(seen) - spread * seen.z);
        low = glm::max(low, -Vec2(seen) - spread * seen.z);
    }
    // With points at x = -1 and 1, depth 0 and a spread of 0.5, both sums are 1 and the depth is
    // -2, where half the view is 0.5 * 2 = 1 wide. The smaller of the two depths is further back,
    // so both directions fit.
    const Vec2 depth = -(high + low) / (2.f * spread);
    return rotation * Vec3((high - low) / 2.f, std::min(depth.x, depth.y));
}

// The light turns with the viewer, so portraits of any yaw are lit from the same side of the
// picture.
Daylight StudioLight(float yaw) {
    return {.Direction = Euler({46, yaw + 48, 0}) * Axis::Forward, .HazeStart = 1e4f, .HazeEnd = 2e4f};
}

} // namespace greenhold
