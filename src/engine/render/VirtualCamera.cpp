/*
 * Moves a rig's object, and with it the cameras on and below it, to the pose of the virtual camera
 * that leads its scene. Virtual cameras keep themselves on a shared list while enabled; a rig
 * picks the leader there each time it places itself, advances it and reads its pose. When the lead
 * changes, the rig blends from the pose it showed last. Only the leader is advanced, so one that
 * waits stands still and is snapped into place when it takes over.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/render/Noise.h"
#include "engine/render/Screen.h"

namespace greenhold {
namespace {

struct VirtualCameras {
    // In the order in which they were enabled.
    std::vector<VirtualCamera*> Enabled;
    Event<CameraRig&> Updated;
};

// The share of a gap that closes in `seconds`, if all but a hundredth of it closes in `damping`.
float Closed(float damping, float seconds) {
    // With a damping of 2, one second leaves 0.01^0.5 = 0.1 of the gap and closes 0.9. Two steps
    // of half the time leave just as much as one whole step, so the frame rate does not matter.
    return damping > 0 ? 1 - std::pow(0.01f, seconds / damping) : 1;
}

} // namespace

REGISTER(VirtualCamera);
REGISTER(CameraRig);

void VirtualCamera::OnEnable() {
    Snap();
    Global<VirtualCameras>().Enabled.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(Global<VirtualCameras>().Enabled, this);
}

void VirtualCamera::Advance(float seconds) {
    const bool trails = std::exchange(_settled, true);
    if (Follow) {
        const Vec3 goal = Follow->Position() * FollowAxes + FollowOffset;
        Vec3 position = Owner().Position();
        for (int axis = 0; axis < 3; ++axis)
            position[axis] = Lerp(position[axis], goal[axis], trails ? Closed(FollowDamping[axis], seconds) : 1);
        Owner().SetPosition(position);
    }
    if (Aim) {
        const Quat goal = LookRotation(Aim->Position() + AimOffset - Owner().Position());
        Owner().SetRotation(Slerp(Owner().Rotation(), goal, trails ? Closed(AimDamping, seconds) : 1));
    }
    _noiseTime = AmplitudeGain != 0 ? _noiseTime + seconds * FrequencyGain : 0;
}

float VirtualCamera::UprightFieldOfView() const {
    const Vec2 screen = Global<Screen>().Size;
    const float aspect = screen.y > 0 ? screen.x / screen.y : NarrowestAspect;
    if (NarrowestAspect <= 0 || aspect >= NarrowestAspect) return FieldOfView;
    // Keeps the width: 40 degrees with a `NarrowestAspect` of 1 on a screen of aspect 0.5 give tan
    // 20° * 2 = 0.728, so about 72 degrees upright.
    const float halfTangent = std::tan(glm::radians(FieldOfView) / 2) * NarrowestAspect / aspect;
    return glm::degrees(2 * std::atan(halfTangent));
}

CameraPose VirtualCamera::Pose() const {
    // The tremble goes into this copy alone, so that damping does not start from a shaken rotation
    // in the next frame.
    CameraPose pose{Owner().Position(), Owner().Rotation(), UprightFieldOfView()};
    if (AmplitudeGain == 0) return pose;
    constexpr float TremblesPerSecond = 6;
    Vec3 degrees;
    for (int axis = 0; axis < 3; ++axis) degrees[axis] = SmoothNoise(axis, {_noiseTime * TremblesPerSecond, 0}) - 0.5f;
    pose.Rotation *= Euler(degrees * AmplitudeGain);
    return pose;
}

Event<CameraRig&>& CameraRig::Updated() {
    return Global<VirtualCameras>().Updated;
}

void CameraRig::OnEnable() {
    _shown.reset();
    Frame::On(Phase::Cameras).Subscribe(WhileEnabled(), [this] { Place(Time::Delta()); });
    Frame::On(Phase::CamerasPlaced).Subscribe(WhileEnabled(), [this] { Updated().Raise(*this); });
}

void CameraRig::UpdateNow() {
    // No time passes, so damped gaps and blends stay where they are, while undamped axes land on
    // their goal.
    Place(0);
    Updated().Raise(*this);
}

VirtualCamera* CameraRig::Leader() const {
    VirtualCamera* leader = nullptr;
    for (VirtualCamera* each : Global<VirtualCameras>().Enabled) {
        if (&each->Owner().GetScene() != &Owner().GetScene()) continue;
        if (!leader || each->Priority >= leader->Priority) leader = each;
    }
    return leader;
}

void CameraRig::Place(float seconds) {
    VirtualCamera* leader = Leader();
    if (!leader) return;
    if (_live != leader) {
        _live = leader;
        leader->Snap();
        // From what is shown, so that a change in the middle of a blend does not jump.
        _blendFrom = _shown.value_or(CameraPose());
        // A rig that has shown nothing cuts: with 0 seconds `IsBlending` is false, which also
        // keeps the division below from a zero.
        _blendSeconds = _shown ? leader->BlendSeconds.value_or(BlendSeconds) : 0;
        _blendTime = 0;
    }
    leader->Advance(seconds);
    CameraPose pose = leader->Pose();
    if (IsBlending()) {
        _blendTime += seconds;
        const float share = BlendEase.Evaluate(Clamp01(_blendTime / _blendSeconds));
        pose = {Lerp(_blendFrom.Position, pose.Position, share), Slerp(_blendFrom.Rotation, pose.Rotation, share),
                Lerp(_blendFrom.FieldOfView, pose.FieldOfView, share)};
    }
    _shown = pose;
    Owner().SetPosition(pose.Position);
    Owner().SetRotation(pose.Rotation);
    for (Camera* camera : Owner().GetAllInChildren<Camera>()) camera->FieldOfView = pose.FieldOfView;
}

} // namespace greenhold
