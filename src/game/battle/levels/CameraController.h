#pragma once

#include <map>

#include "engine/render/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "game/core/utility/Ranges.h"

namespace greenhold::battle {

enum class BattleCameraType { BuildSquad = 0, Gameplay = 1, BossFight = 2, BossWin = 3 };
DESCRIBE_ENUM(BattleCameraType, BuildSquad, Gameplay, BossFight, BossWin)

// The camera rig of a mini-game scene: one virtual camera per role, of which the one switched to is shown.
// A role that the rig has no camera for is a fault of the scene, and throws.
class CameraController : public Component {
public:
    void SwitchTo(BattleCameraType cameraType);
    void SetCurrentFollowTarget(Object* target) { SetFollowTarget(_current, target); }
    void SetCurrentAimTarget(Object* target) { CameraOf(_current).Aim = target; }
    void SetFollowTarget(BattleCameraType type, Object* target) { CameraOf(type).Follow = target; }
    void ClearFollowTarget(BattleCameraType type) { CameraOf(type).Follow = nullptr; }
    void HideMain();
    void HideAll();

    BattleCameraType Current() const { return _current; }
    VirtualCamera& CameraOf(BattleCameraType type) const;
    void CheckContent() const override;

private:
    Ref<Object> _mainCamera;
    std::map<BattleCameraType, Ref<VirtualCamera>> _allCameras;
    BattleCameraType _current = BattleCameraType::BuildSquad;

    DESCRIBE(CameraController, (Component), _mainCamera, _allCameras);
};

// The backdrop behind the camera on roads without scenery of their own. Others only show or hide it.
class BattleCameraBackground : public Component {
    DESCRIBE(BattleCameraBackground, (Component));
};

// Keeps an eye on its target, turning only as far as its sockets allow.
class BossEye : public Component {
public:
    void SetTarget(Object* lookAtTarget) { _lookAtTarget = lookAtTarget; }

    // An angle brought into (-180, 180], then into its range.
    static float Constrain(float degrees, float min, float max);

private:
    void OnLateUpdate() override;

    Vector2Range _constraint;
    Ref<Object> _lookAtTarget;
    Ref<Object> _followTarget;

    DESCRIBE(BossEye, (Component), _constraint, _lookAtTarget, _followTarget);
};

} // namespace greenhold::battle
