/*
 * Turns an object's pose and lens settings into matrices, and maps points between world, viewport
 * and screen. Viewport x and y run from 0 to 1 across the picture, screen ones are the same times
 * the pixel size, and z stays the depth along the view in both. Enabled cameras list themselves on
 * the stage, where the static lookups search. The view matrix and the lens slope are cached and
 * refreshed inside const calls.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/Screen.h"
#include "engine/render/Stage.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(Camera);

Camera* Camera::Main() {
    const auto& cameras = Global<Stage>()._cameras;
    const auto found = std::ranges::find_if(cameras, &Camera::IsMain);
    return found == cameras.end() ? nullptr : *found;
}

Camera* Camera::Showing(Layer layer) {
    Camera* lowest = nullptr;
    for (Camera* camera : Global<Stage>()._cameras) {
        if (camera->Target || !camera->Layers.Contains(layer)) continue;
        // Only a strictly lower order replaces the choice, so among equals the camera enabled
        // first stays.
        if (!lowest || camera->Order < lowest->Order) lowest = camera;
    }
    return lowest;
}

void Camera::Validate() const {
    // Written as a negation so that a NaN plane is refused too.
    if (!(Near < Far)) throw Error("the near plane must lie before the far one");
    const bool hasExtent = Orthographic ? OrthographicSize > 0 : Near > 0 && FieldOfView > 0 && FieldOfView < 180;
    if (!hasExtent) throw Error("the camera would see nothing");
}

Vec2 Camera::PixelSize() const {
    return Target ? Vec2(Target->Width(), Target->Height()) : Global<Screen>().Size;
}

float Camera::Aspect() const {
    return PixelSize().x / PixelSize().y;
}

Mat4 Camera::ViewMatrix() const {
    const auto read = [&] {
        // The point is shifted first and turned second: unrotated at (0, 0, 5), the camera sees
        // (0, 0, 7) at depth 2.
        return glm::translate(glm::mat4_cast(glm::inverse(Owner().Rotation())), -Owner().Position());
    };
    if (HasScopeEnded()) return read();
    if (!_watchingPose.IsCurrent()) {
        // The event is raised at the first change after a reading of the pose, which the matrix below is.
        Owner().PoseInvalidated.Subscribe(const_cast<Camera*>(this), [this] { _viewIsStale = true; });
        _watchingPose = WorkStamp();
        // Pose changes made while no subscription was current went unheard, so the old matrix
        // cannot be reused.
        _viewIsStale = true;
    }
    if (_viewIsStale) {
        _view = read();
        _viewIsStale = false;
    }
    return _view;
}

Mat4 Camera::ProjectionMatrix() const {
    if (!Orthographic) return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(), Near, Far);
    const Vec2 half = HalfExtentAt(Near);
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, Near, Far);
}

Vec2 Camera::HalfExtentAt(float distance) const {
    if (Orthographic) return Vec2(Aspect(), 1) * OrthographicSize;
    // The slope is half the picture's height at distance 1: 90 degrees give 1, so at distance 3
    // and aspect 2 the half extent is (6, 3).
    if (_slopeOf != FieldOfView || _slope == 0) {
        _slope = std::tan(glm::radians(FieldOfView) / 2);
        _slopeOf = FieldOfView;
    }
    return Vec2(Aspect(), 1) * (distance * _slope);
}

Vec3 Camera::WorldToViewportPoint(Vec3 point) const {
    const Vec3 seen = ViewMatrix() * Vec4(point, 1);
    // Behind a perspective camera the depth and this extent are both negative, so x and y come out
    // mirrored; callers must look at the sign of z.
    const Vec2 half = HalfExtentAt(seen.z);
    // A point in the plane of the lens has no place in the picture.
    if (half.y == 0) return {};
    return {Vec2(seen) / half * 0.5f + 0.5f, seen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
    return WorldToViewportPoint(point) * Vec3(PixelSize(), 1);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 point) const {
    return Owner().Position() + Owner().Rotation() * Vec3((Vec2(point) * 2.f - 1.f) * HalfExtentAt(point.z), point.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
    return ViewportToWorldPoint(point / Vec3(PixelSize(), 1));
}

Ray Camera::ViewportPointToRay(Vec2 point) const {
    // Orthographic rays run parallel and differ only in where they start.
    const Vec2 slope = Orthographic ? Vec2(0) : (point * 2.f - 1.f) * HalfExtentAt(1);
    // The ray starts on the near plane, so hit distances count from there and not from the
    // camera's position.
    return {ViewportToWorldPoint({point, Near}), Owner().Rotation() * Normalized(Vec3(slope, 1))};
}

Ray Camera::ScreenPointToRay(Vec2 point) const {
    return ViewportPointToRay(point / PixelSize());
}

bool Camera::Sees(const Bounds& box) const {
    return Frustum(ProjectionMatrix() * ViewMatrix()).Touches(box);
}

void Camera::OnEnable() {
    // The place in this list settles ties in Main and Showing, so enabling a camera again puts it
    // behind its equals.
    Global<Stage>()._cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Global<Stage>()._cameras, this);
}

} // namespace greenhold
