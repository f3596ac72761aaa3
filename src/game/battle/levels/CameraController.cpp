/*
 * Shows one virtual camera per battle role by switching its owner object on and the others' off.
 * CameraOf is the checked lookup behind the switch, the follow and aim targets and CheckContent,
 * which tries it for the four roles. BossEye works apart from the rig, placing and turning its own
 * object in the late update.
 */
#include "game/battle/levels/CameraController.h"

#include <cmath>

#include "engine/scene/Object.h"

namespace greenhold::battle {

REGISTER(CameraController);
REGISTER(BattleCameraBackground);
REGISTER(BossEye);

void CameraController::SwitchTo(BattleCameraType cameraType) {
    // Called only for its throw, so that a missing camera leaves the shown one and _current
    // untouched.
    CameraOf(cameraType);
    for (const auto& [type, camera] : _allCameras) {
        camera->Owner().SetActive(type == cameraType);
        if (type == cameraType) _current = type;
    }
}

void CameraController::HideMain() {
    if (_mainCamera) _mainCamera->SetActive(false);
}

void CameraController::HideAll() {
    for (const auto& [type, camera] : _allCameras) camera->Owner().SetActive(false);
}

VirtualCamera& CameraController::CameraOf(BattleCameraType type) const {
    const auto found = _allCameras.find(type);
    if (found == _allCameras.end() || !found->second) throw Error("'{}' has no {} camera", Owner().Path(), type);
    return *found->second;
}

void CameraController::CheckContent() const {
    if (!_mainCamera) throw Error("mainCamera is needed");
    for (const BattleCameraType type : {BattleCameraType::BuildSquad, BattleCameraType::Gameplay,
                                        BattleCameraType::BossFight, BattleCameraType::BossWin})
        CameraOf(type);
}

float BossEye::Constrain(float degrees, float min, float max) {
    // The remainder keeps its sign and stays within one turn, so one correction is enough: 350
    // becomes -10, and -190 becomes 170.
    float angle = std::fmod(degrees, 360.f);
    if (angle > 180) angle -= 360;
    if (angle <= -180) angle += 360;
    return Clamp(angle, min, max);
}

void BossEye::OnLateUpdate() {
    if (!_followTarget || !_lookAtTarget) return;
    Owner().SetPosition(_followTarget->Position());
    Owner().LookAt(_lookAtTarget->Position());
    // The limits apply to the local angles, relative to the parent, while the roll passes through
    // unchanged.
    const Vec3 angles = EulerAngles(Owner().LocalRotation());
    Owner().SetLocalRotation(Euler({Constrain(angles.x, _constraint.Min.x, _constraint.Max.x),
                                    Constrain(angles.y, _constraint.Min.y, _constraint.Max.y), angles.z}));
}

} // namespace greenhold::battle
