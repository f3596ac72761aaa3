#pragma once

#include <optional>
#include <span>

#include "engine/di/Lifecycle.h"
#include "engine/input/Gestures.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/presentation/camera/SwipeHistory.h"

namespace greenhold {

class Camera;
class CameraRig;
class PanGestureInput;
class PolygonShape;

// The settlement's camera, on the object of its virtual camera: dragged, flicked and pinched by the player, and
// pointed at things by the game. Its own position stays inside a polygon, and its pitch follows its height.
// A scale is a zoom, from 0 at the lowest height to 1 at the highest.
class CameraController : public Component, public IInitializable {
public:
    void Inject(PanGestureInput& panGestureInput) { _panGestureInput = &panGestureInput; }
    void Initialize() override;
    void CheckContent() const override;

    Camera& CameraComponent() const;
    // A scripted move may leave it outside 0..1.
    float CurrentScale() const { return _currentScale; }
    bool CanMoveCamera() const;
    bool IsPanLocked() const;

    // Bring a point's ground position to the middle of the screen, or under a screen point, at the same height.
    void LookAt(Vec3 worldPosition, float time);
    void LookAt(Vec3 worldPosition, float time, Vec2 screenOffset);
    // Puts the camera itself above the point, at that height.
    void MoveToAndScale(Vec3 worldPosition, float height, float time, bool isIndependentUpdate = false);
    // Unlike those above, these three leave a move that is under way running.
    void LookAtAndScale(Vec3 worldPosition, float time, float scaleSize);
    void LookAtAndScaleWithOffset(Vec3 worldPosition, float scaleSize, float time, Vec2 screenOffset);
    // An unscaled one moves also while the game is paused.
    void MoveAndScaleTo(Vec3 worldPosition, float time, float scaleSize, bool unscaled = false);
    // Zooms about the middle of the view, by the next frame whatever the time.
    void SetScale(float cameraScale, float time);
    // Goes straight up or down.
    void SetScaleInstant(float scale);
    void SetPositionImediatelly(Vec3 position, Quat rotation);
    // One smoothed step towards a place inside the bounds; call it every frame.
    void MoveCameraByWorldDelta(Vec3 delta);
    void ShakeCamera(float intensity, float time);
    // Goes along with a moving point: each call, once a frame, takes the view a smoothed step towards it, once it has
    // come near the bounds of the player's drags. False once
    // the player, another move or a newer following has taken the camera since the last step, which ends this one.
    int StartFollowing() {
        _followed.reset();
        return ++_following;
    }
    bool FollowStep(int following, Vec3 worldPosition);

    Vec3 ConvertScreenToWorldPosition(Vec2 screenPoint) const;
    Vec3 GetCameraCenterWorldPosition() const;
    // These two stop at whatever stands in the way.
    Vec3 GetWorldPointUnderCenter() const;
    static Vec3 ProjectWorldPointFrom(Vec3 position, Quat rotation);
    // Where a camera at that height sees the point at 45°, from the side that it is on now or from `from`.
    Vec3 WorldToScreenPosition(Vec3 worldPosition, float height) const;
    static Vec3 WorldToScreenPositionAtSpecificPoint(Vec3 from, Vec3 worldPosition, float height);
    // Where a ray from the middle of the screen leaves it.
    static Vec2 GetIntersectionWithBounds(Vec2 direction);

    struct NextPosition {
        Vec3 Position;
        bool Collided;
    };
    // A step that slides along the obstacles of the layer "CamRaycast".
    NextPosition ValidNextPosi(Vec3 position, Vec3 delta) const;
    static bool CheckCollisions(std::span<const Vec3> points, Vec3 direction, float distance);

    // While set, the player cannot move the camera.
    bool IsHardLocked = false;

private:
    void OnUpdate() override;

    bool OnPan(const GestureRecognizer& pan);
    void Grab(Vec2 screenPoint);
    void OnScale();
    Task<> TransitionToRealPos();

    Vec3 GetNextZoomPosition(float scale, Vec3 centre) const;
    float HeightAt(float scale) const { return Lerp(_minZoomDistance, _maxZoomDistance, scale); }
    float ScaleOfHeight() const { return InverseLerp(_minZoomDistance, _maxZoomDistance, Owner().Position().y); }
    Vec3 ShiftedToShow(Vec3 worldPosition, Vec3 shownNow) const;
    void Place(Vec3 position);
    void FlyTo(Vec3 position, float time);
    void SteerTo(Vec3 position, float time, bool unscaled = false);

    Ref<PolygonShape> _moveBounds;
    float _minZoomDistance = 15;
    float _maxZoomDistance = 35;
    // A flick glides 1 + `_camCurve`(its force) × `_dd` times as far as its last moments went, along `_stopCurve`.
    Curve _camCurve;
    Curve _stopCurve{{0, 0}, {1, 1}};
    float _dd = 0;
    // From height to pitch.
    Curve _rotationCurve{{0, 45}};
    float _smoothTime = 0.1f;
    float _transitionTime = 0.3f;

    PanGestureInput* _panGestureInput = nullptr;
    PinchRecognizer _scale;
    // Of its own scene, as the scene before it may not have left yet.
    Ref<CameraRig> _rig;
    mutable Ref<Camera> _cameraComponent;
    bool _isInited = false;
    float _currentScale = 0;
    // Where each frame puts the camera, unless it is gliding.
    Vec3 _smoothCamPos{};
    Vec3 _smoothVelocity{};
    Vec3 _grabbedPoint{};
    // Kept for a whole pinch: found anew in each frame, it would wander as the pitch changes.
    Vec3 _zoomCentre{};
    SwipeHistory _touchHistory;
    bool _panStartedFromUI = false;
    // A pinch that has lasted a while holds the camera from panning until it ends.
    bool _isPanLockedByPinch = false;
    Scope _pinch{this};
    // The glide after a flick, which outlives neither the flick's task nor the next gesture.
    Scope _glide{this};
    Task<> _inertia;
    Tween _forceMoveTween;
    // The latest following, and where its last step left the camera.
    int _following = 0;
    std::optional<Vec3> _followed;
    Task<> _shake;

    DESCRIBE(CameraController, (Component), _moveBounds, _rig, _minZoomDistance, _maxZoomDistance, _camCurve,
             _stopCurve, _dd, _rotationCurve, _smoothTime, _transitionTime);
};

} // namespace greenhold
