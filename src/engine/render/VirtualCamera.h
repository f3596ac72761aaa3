#pragma once

#include <optional>

#include "engine/base/Event.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace greenhold {

struct CameraPose {
    Vec3 Position{};
    Quat Rotation = NoRotation;
    float FieldOfView = 40;
};

// A place to look from: its object's pose, moved after `Follow` and turned to `Aim` where those are set.
// Of the enabled ones, a `CameraRig` shows that of the highest priority, and of equals the one enabled last.
class VirtualCamera : public Component {
public:
    // Takes up its place at once instead of trailing there, as after its target has jumped.
    void Snap() { _settled = false; }

    int Priority = 10;
    // Upright, in degrees, on a screen at least as wide as `NarrowestAspect`.
    float FieldOfView = 40;
    // Width over height below which the view widens upright instead of losing its sides, so that what it frames
    // across still fits on a taller screen. 0 keeps the field of view on every screen.
    float NarrowestAspect = 0;
    // How long a rig takes to come over to this camera; the rig's own time if absent, and 0 is a cut.
    std::optional<float> BlendSeconds;

    Ref<Object> Follow;
    // Along the world's axes.
    Vec3 FollowOffset{};
    // The share of the target's position that counts, per axis: `[0, 0, 1]` runs along a road without swerving.
    Vec3 FollowAxes{1};
    // Seconds to catch up, per axis.
    Vec3 FollowDamping{};
    Ref<Object> Aim;
    Vec3 AimOffset{};
    float AimDamping = 0;

    // A tremble of the view. At 1 and 1 it is about half a degree, a few times a second.
    float AmplitudeGain = 0;
    float FrequencyGain = 1;

private:
    friend class CameraRig;

    void OnEnable() override;
    void OnDisable() override;
    void Advance(float seconds);
    CameraPose Pose() const;
    float UprightFieldOfView() const;

    bool _settled = false;
    float _noiseTime = 0;

    DESCRIBE(VirtualCamera, (Component), Priority, FieldOfView, NarrowestAspect, BlendSeconds, Follow, FollowOffset,
             FollowAxes, FollowDamping, Aim, AimOffset, AimDamping, AmplitudeGain, FrequencyGain);
};

// Places the camera of its object where the leading virtual camera of its scene is, blending when the lead changes.
// Cameras stacked on it are its children, and take its field of view.
class CameraRig : public Component {
public:
    // Raised for each enabled rig once a frame, after all cameras are placed, and by `UpdateNow`.
    static Event<CameraRig&>& Updated();

    // Catches up with a move made in this frame, for code that projects points straight afterwards.
    void UpdateNow();
    Camera& OutputCamera() const { return Owner().Require<Camera>(); }
    VirtualCamera* Live() const { return _live.Get(); }
    bool IsBlending() const { return _blendTime < _blendSeconds; }
    void CheckContent() const override { OutputCamera(); }

    float BlendSeconds = 1;
    Easing BlendEase = Ease::InOutSine;

private:
    void OnEnable() override;
    VirtualCamera* Leader() const;
    void Place(float seconds);

    Ref<VirtualCamera> _live;
    std::optional<CameraPose> _shown;
    CameraPose _blendFrom;
    float _blendTime = 0;
    float _blendSeconds = 0;

    DESCRIBE(CameraRig, (Component), BlendSeconds, BlendEase);
};

} // namespace greenhold
