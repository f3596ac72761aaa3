#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace greenhold::battle {

enum class BattleCameraType { BuildSquad, Gameplay, BossFight, BossWin };
DESCRIBE_ENUM(BattleCameraType, BuildSquad, Gameplay, BossFight, BossWin);

// The battle's camera rig: one virtual camera for each role, one shown at a time.
class CameraController : public Component {
public:
    void SwitchTo(BattleCameraType type) { _current = type; }
    void SetFollowTarget(Object& target) { _target = &target; }
    void ClearFollowTarget() { _target = nullptr; }
    BattleCameraType Current() const { return _current; }

private:
    BattleCameraType _current = BattleCameraType::Gameplay;
    Ref<Object> _target;

    DESCRIBE(CameraController, (Component));
};

} // namespace greenhold::battle
