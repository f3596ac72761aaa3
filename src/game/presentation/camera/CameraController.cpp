/*
 * Moves the settlement camera for gestures and scripted moves, with Place setting the position and
 * taking the pitch from the height. Drags, pinches and SteerTo leave a target in _smoothCamPos for
 * OnUpdate to apply, while FlyTo and the glide after a flick call Place themselves. During that
 * glide OnUpdate places the current position again, so a target written meanwhile is dropped.
 */
#include "game/presentation/camera/CameraController.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/World.h"
#include "game/presentation/camera/CameraUtils.h"
#include "game/presentation/camera/TapTap.h"

namespace greenhold {
namespace {

constexpr int PanPriority = 0;
constexpr float PinchSecondsToLockPan = 0.1f;
constexpr float SettlementYaw = -122;
constexpr float ViewRayLength = 500;

bool IsTouchOverUI(Vec2 screenPoint) {
    return std::ranges::any_of(Global<PointerRaycaster>().RaycastAll(screenPoint), &PointerHit::IsInterface);
}

} // namespace

REGISTER(CameraController);

// Until this has run, OnUpdate does nothing: _smoothCamPos starts at the origin, and the first
// frame would carry the camera there.
void CameraController::Initialize() {
    _isInited = true;
    _smoothCamPos = Owner().Position();
    _currentScale = ScaleOfHeight();
    _panGestureInput->AddListener(this, std::bind_front(&CameraController::OnPan, this), PanPriority);
    _scale.StateUpdated.Subscribe(this, &CameraController::OnScale);
    _scale.SetEnabled(true);
}

void CameraController::CheckContent() const {
    if (!_moveBounds || !_rig) throw Error("The camera needs its moveBounds and its rig");
    Owner().Require<VirtualCamera>();
}

Camera& CameraController::CameraComponent() const {
    if (!_cameraComponent && _rig) _cameraComponent = _rig->OutputCamera();
    return *_cameraComponent;
}

bool CameraController::CanMoveCamera() const {
    return !IsHardLocked;
}

bool CameraController::IsPanLocked() const {
    return _panStartedFromUI || _isPanLockedByPinch;
}

void CameraController::OnUpdate() {
    if (_isInited) Place(_inertia.IsDone() ? _smoothCamPos : Owner().Position());
}

void CameraController::Place(Vec3 position) {
    const Vec3 angles = EulerAngles(Owner().Rotation());
    const float pitch = _rotationCurve.Evaluate(position.y);
    // Without this the next OnUpdate would take the camera back to an older target.
    _smoothCamPos = position;
    Owner().SetPosition(position);
    // Rounding would make the yaw creep if the angles went there and back in every frame.
    if (std::abs(pitch - angles.x) > 1e-3f) Owner().SetRotation(Euler({pitch, angles.y, angles.z}));
}

bool CameraController::OnPan(const GestureRecognizer& pan) {
    if (!CanMoveCamera()) {
        // A drag that began under the lock has grabbed nothing.
        _grabbedPoint = ConvertScreenToWorldPosition(pan.Focus());
        return false;
    }
    // Grab, which sets this flag, lies behind the lock check below, so one drag begun on the
    // interface would otherwise block the later ones.
    if (pan.State() == GestureState::Began) _panStartedFromUI = false;
    if (IsPanLocked()) return false;

    if (pan.State() == GestureState::Began) {
        Grab(pan.Focus());
    } else if (pan.State() == GestureState::Executing) {
        // Moving the camera by this difference brings the grabbed ground back under the finger:
        // grabbed at x = 10 with the finger now over x = 12, the camera is to move by -2.
        MoveCameraByWorldDelta(_grabbedPoint - ConvertScreenToWorldPosition(pan.Focus()));
        _touchHistory.Add(pan.Focus(), Time::UnscaledNow());
    } else if (pan.State() == GestureState::Ended) {
        _inertia.Cancel();
        _glide.CancelWork();
        _inertia = TransitionToRealPos();
    }
    return false;
}

void CameraController::Grab(Vec2 screenPoint) {
    _panStartedFromUI = IsTouchOverUI(screenPoint);
    if (_panStartedFromUI) return;
    _grabbedPoint = ConvertScreenToWorldPosition(screenPoint);
    _inertia.Cancel();
    _glide.CancelWork();
    // The speed left over from the last gesture would jolt the first frames of this one.
    _smoothVelocity = {};
}

void CameraController::MoveCameraByWorldDelta(Vec3 delta) {
    const Vec3 position = Owner().Position();
    const Vec3 goal = PolygonUtility(_moveBounds).ClosestPointInPolygon(position + delta);
    _smoothCamPos = SmoothDamp(position, goal, _smoothVelocity, _smoothTime, Time::UnscaledDelta());
}

void CameraController::OnScale() {
    // Done before the lock is checked, so a pinch that ends under IsHardLocked still frees the
    // pan.
    if (_scale.State() == GestureState::Ended) {
        _pinch.CancelWork();
        _isPanLockedByPinch = false;
    }
    const bool isTravelling = !_inertia.IsDone() || _forceMoveTween.IsActive() || !CanMoveCamera();
    // While something else moves the camera, an older centre goes stale, and zooming about it
    // would throw the view back.
    if (isTravelling || _scale.State() == GestureState::Began) _zoomCentre = GetWorldPointUnderCenter();
    if (!CanMoveCamera()) return;
    if (_scale.State() == GestureState::Began) {
        _pinch.CancelWork();
        After(&_pinch, PinchSecondsToLockPan, [this] { _isPanLockedByPinch = true; });
        // MoveToAndScale and SetScale change the height without touching _currentScale, so a pinch
        // starts from the real height.
        _currentScale = ScaleOfHeight();
        _smoothVelocity = {};
    } else if (_scale.State() == GestureState::Executing) {
        _currentScale = Clamp01(_currentScale - _scale.DistanceDelta());
        const Vec3 goal = GetNextZoomPosition(_currentScale, _zoomCentre);
        _smoothCamPos = SmoothDamp(Owner().Position(), goal, _smoothVelocity, _smoothTime, Time::Delta());
    }
}

// Lifts the camera on the spot, finds where it would look with the pitch of the new height, and
// shifts it by the miss. If the centre is 20 ahead and the view from 25 up at 45° lands 25 ahead,
// the camera backs off by 5.
Vec3 CameraController::GetNextZoomPosition(float scale, Vec3 centre) const {
    const Vec3 raised(Owner().Position().x, HeightAt(scale), Owner().Position().z);
    const Quat rotation = Euler({_rotationCurve.Evaluate(raised.y), EulerAngles(Owner().Rotation()).y, 0});
    return raised + centre - ProjectWorldPointFrom(raised, rotation);
}

Task<> CameraController::TransitionToRealPos() {
    const float travelled = _touchHistory.GetDistanceTravelled();
    const Vec2 screen = Global<Screen>().Size;
    // With a curve value of 2 and _dd at 0.5 the reach is 2: the glide goes twice the swiped
    // distance and, at the default _transitionTime, lasts 0.6 seconds.
    const float reach = 1 + _camCurve.Evaluate(_touchHistory.CalculateSwipeForce(screen.x)) * _dd;
    if (travelled * reach == 0) co_return;

    const Vec2 centre = glm::floor(screen / 2.f);
    const Vec3 swept = ConvertScreenToWorldPosition(centre + _touchHistory.GetAverageDirection() * travelled) -
                       ConvertScreenToWorldPosition(centre);
    const Vec3 initial = Owner().Position();
    const Vec3 destination = initial - swept * reach;
    const float duration = reach * _transitionTime;
    // It stops at the edge of the bounds, where it was placed last, and with the gesture that cancels this task. Its
    // motion holds its own handle, as this task's frame may be gone by then.
    _glide.CancelWork();
    const auto glide = std::make_shared<Tween>();
    *glide = Tween::Between(&_glide, initial, destination, duration,
                            [this, bounds = PolygonUtility(_moveBounds), glide](Vec3 target) {
                                Place(bounds.ClosestPointInPolygon(target));
                                if (!bounds.IsPointInPolygon(target)) glide->Kill();
                            })
                 .Ease(_stopCurve)
                 .Unscaled();
    co_await *glide;
}

void CameraController::LookAt(Vec3 worldPosition, float time) {
    FlyTo(ShiftedToShow(worldPosition, GetCameraCenterWorldPosition()), time);
}

// screenOffset is a screen point as it stands, not a distance from the middle.
void CameraController::LookAt(Vec3 worldPosition, float time, Vec2 screenOffset) {
    FlyTo(ShiftedToShow(worldPosition, ConvertScreenToWorldPosition(screenOffset)), time);
}

void CameraController::MoveToAndScale(Vec3 worldPosition, float height, float time, bool isIndependentUpdate) {
    FlyTo({worldPosition.x, Clamp(height, _minZoomDistance, _maxZoomDistance), worldPosition.z}, time);
    _forceMoveTween.Unscaled(isIndependentUpdate);
}

void CameraController::LookAtAndScale(Vec3 worldPosition, float time, float scaleSize) {
    const Vec3 from = ShiftedToShow(worldPosition, GetCameraCenterWorldPosition());
    SteerTo(WorldToScreenPositionAtSpecificPoint(from, worldPosition, HeightAt(scaleSize)), time);
    _currentScale = scaleSize;
}

void CameraController::LookAtAndScaleWithOffset(Vec3 worldPosition, float scaleSize, float time, Vec2 screenOffset) {
    const Vec3 from = ShiftedToShow(worldPosition, ConvertScreenToWorldPosition(screenOffset));
    SteerTo(WorldToScreenPositionAtSpecificPoint(from, worldPosition, HeightAt(scaleSize)), time);
    _currentScale = scaleSize;
}

// The height of the scale serves here as the distance along the view: scale 0.5 gives 25 by
// default, which at 45° puts the camera about 17.7 above the point. The object is not turned to
// SettlementYaw, so the point is centred only if it already has that yaw.
void CameraController::MoveAndScaleTo(Vec3 worldPosition, float time, float scaleSize, bool unscaled) {
    _currentScale = Clamp01(scaleSize);
    const float distance = HeightAt(_currentScale);
    const Quat view = Euler({_rotationCurve.Evaluate(distance), SettlementYaw, 0});
    SteerTo(worldPosition - view * Axis::Forward * distance, time, unscaled);
}

void CameraController::SetScale(float cameraScale, float) {
    _smoothCamPos = GetNextZoomPosition(cameraScale, GetWorldPointUnderCenter());
}

void CameraController::SetScaleInstant(float scale) {
    Place({Owner().Position().x, HeightAt(scale), Owner().Position().z});
    _currentScale = scale;
}

void CameraController::SetPositionImediatelly(Vec3 position, Quat rotation) {
    // Place comes first because its pitch would overwrite that of the given rotation. The next
    // OnUpdate returns the pitch to the curve, while the yaw stays.
    Place(position);
    Owner().SetRotation(rotation);
}

void CameraController::ShakeCamera(float intensity, float time) {
    VirtualCamera& camera = Owner().Require<VirtualCamera>();
    camera.AmplitudeGain = intensity;
    // The timer of an earlier shake would otherwise cut this one short.
    _shake.Cancel();
    _shake = After(this, time, [&camera] { camera.AmplitudeGain = 0; });
}

// At a fixed height and rotation the shown ground moves exactly as the camera does. With the
// camera at x = 4 showing x = 10, a point at x = 25 needs it at 4 + 15 = 19.
Vec3 CameraController::ShiftedToShow(Vec3 worldPosition, Vec3 shownNow) const {
    return Owner().Position() + (worldPosition - shownNow) * Vec3(1, 0, 1);
}

bool CameraController::FollowStep(int following, Vec3 worldPosition) {
    // How quickly a followed point is caught up with: most of the way in a second.
    constexpr float CatchUpRate = 2.5f;
    // How far beyond the bounds the camera would have to go for a point to be waited for.
    constexpr float OutOfReach = 6;
    const Vec3 position = Owner().Position();
    // The first step after StartFollowing has no _followed to compare with. Later, a gap of more
    // than 0.01 means that something else has moved the camera.
    if (following != _following || (_followed && Distance(position, *_followed) > 0.01f)) return false;
    if (_forceMoveTween.IsActive() || !_inertia.IsDone()) return false;
    const Vec3 goal = ShiftedToShow(worldPosition, GetCameraCenterWorldPosition());
    // A point still among the rocks beyond the bounds that hold the player's drags would show nothing but cliffs: the
    // view waits until it comes near them, and may then leave them a little, as the game's other moves do.
    if (Distance(goal, PolygonUtility(_moveBounds).ClosestPointInPolygon(goal)) > OutOfReach) {
        _followed = position;
        return true;
    }
    // The exponential keeps the pace independent of the frame rate: for a still goal, a step of
    // 1/60 second covers about 4% of the gap, and a whole second about 92%, however it is divided.
    Place(Lerp(position, goal, 1 - std::exp(-CatchUpRate * Time::UnscaledDelta())));
    _followed = Owner().Position();
    return true;
}

// The target is not held to the bounds. A time of 0 finishes the tween here instead of leaving it
// to later frames.
void CameraController::FlyTo(Vec3 position, float time) {
    _forceMoveTween.Kill();
    _forceMoveTween = Tween::Between(this, Owner().Position(), position, time, [this](Vec3 at) { Place(at); });
    if (time <= 0) _forceMoveTween.Complete();
}

void CameraController::SteerTo(Vec3 position, float time, bool unscaled) {
    if (time <= 0) return void(_smoothCamPos = position);
    _forceMoveTween = Tween::Between(this, Owner().Position(), position, time, [this](Vec3 at) {
                          _smoothCamPos = at;
                      }).Unscaled(unscaled);
}

Vec3 CameraController::ConvertScreenToWorldPosition(Vec2 screenPoint) const {
    return CameraUtils::ScreenToWorldPosition(screenPoint, CameraComponent());
}

Vec3 CameraController::GetCameraCenterWorldPosition() const {
    return CameraUtils::GroundPoint({Owner().Position(), Owner().Forward()});
}

Vec3 CameraController::GetWorldPointUnderCenter() const {
    return ProjectWorldPointFrom(Owner().Position(), Owner().Rotation());
}

// With nothing hit within ViewRayLength, the ray is carried on to y = 0: from a height of 30 with
// a downward part of 0.6 that is 50 along. A level or rising ray gives back the position itself.
Vec3 CameraController::ProjectWorldPointFrom(Vec3 position, Quat rotation) {
    const Ray ray{position, rotation * Axis::Forward};
    if (const auto hit = Physics::Raycast(ray, ViewRayLength)) return hit->Point;
    const float distance = std::abs(ray.Direction.y) > 1e-5f ? -position.y / ray.Direction.y : 0;
    return ray.At(std::max(distance, 0.f));
}

Vec3 CameraController::WorldToScreenPosition(Vec3 worldPosition, float height) const {
    return WorldToScreenPositionAtSpecificPoint(Owner().Position(), worldPosition, height);
}

// The angle comes from stepping back horizontally by as much as the height: for 20, the camera
// stands 20 away at y = 20. The point's own height is not added, so the 45° hold for a point at y
// = 0.
Vec3 CameraController::WorldToScreenPositionAtSpecificPoint(Vec3 from, Vec3 worldPosition, float height) {
    const Vec3 back = worldPosition - Normalized((worldPosition - from) * Vec3(1, 0, 1)) * height;
    return {back.x, height, back.z};
}

Vec2 CameraController::GetIntersectionWithBounds(Vec2 direction) {
    const Vec2 half = Global<Screen>().Size / 2.f;
    // The nearer edge decides: on a 1000 × 500 screen, (1, 1) meets one edge after 500 and the
    // other after 250, giving (750, 500). FloatMax keeps an axis without movement from being
    // chosen over one that moves.
    const auto reach = [&](int axis) {
        return direction[axis] == 0 ? FloatMax : std::abs(half[axis] / direction[axis]);
    };
    return half + direction * std::min(reach(0), reach(1));
}

CameraController::NextPosition CameraController::ValidNextPosi(Vec3 position, Vec3 delta) const {
    constexpr int Attempts = 10;
    constexpr float DegreesPerAttempt = 9;
    const auto points = CameraUtils::FrustumBottomCornersAndCenter(CameraComponent());
    const float rayLength = std::max(2.f, 2 * glm::length(delta));
    const Vec3 direction = Normalized(delta);

    std::optional<Vec3> best;
    for (const Vec3& point : points) {
        const auto hit = Physics::Raycast({point, direction}, rayLength, LayerMask::Of({"CamRaycast"}));
        if (!hit) continue;
        // This runs level along the wall, and the sign turns it to go with the movement. Of
        // several walls, the one that diverts the movement least is kept.
        Vec3 slide = Normalized(glm::cross(hit->Normal, Axis::Up));
        slide *= Sign(glm::dot(slide, direction));
        if (!best || glm::dot(slide, direction) > glm::dot(*best, direction)) best = slide;
    }
    if (!best) return {position + delta, false};

    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // A slide is one unit long, whatever the length of delta.
        if (!CheckCollisions(points, *best, rayLength)) return {position + *best, true};
        // Swings a blocked slide back towards the wanted direction, so the ten tries cover 0° to
        // 81° at most. If all are blocked, the camera keeps its position and a collision is
        // reported.
        best = RotateTowards(LookRotation(*best), LookRotation(direction), DegreesPerAttempt) * Axis::Forward;
    }
    return {position, true};
}

bool CameraController::CheckCollisions(std::span<const Vec3> points, Vec3 direction, float distance) {
    return std::ranges::any_of(points, [&](Vec3 point) {
        return Physics::Raycast({point, direction}, distance, LayerMask::Of({"CamRaycast"})).has_value();
    });
}

} // namespace greenhold
