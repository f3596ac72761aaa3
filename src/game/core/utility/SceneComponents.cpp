// Small components that only content refers to.

#include "engine/animation/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "game/core/utility/Objects.h"

namespace greenhold {

// The offset is in world space: it does not turn with the target.
class FollowTransform : public Component {
    void OnLateUpdate() override {
        if (!_target) return;
        Owner().SetPosition(_target->Position() + _offset);
        if (_followRotation) Owner().SetRotation(_target->Rotation());
    }

    Ref<Object> _target;
    Vec3 _offset{0};
    bool _followRotation = false;

    DESCRIBE(FollowTransform, (Component), _target, _offset, _followRotation);
};

// Faces the same way as the main camera.
class BillboardRotator : public Component {
    void OnLateUpdate() override {
        if (const Camera* camera = Camera::Main()) Owner().SetRotation(LookRotation(camera->Owner().Forward()));
    }

    DESCRIBE(BillboardRotator, (Component));
};

// Keeps above the main camera by half the height that it sees at this distance. Only the object's y changes.
class AlwaysTheSameSize : public Component {
    void OnUpdate() override {
        const Camera* camera = Camera::Main();
        if (!camera) return;
        const Vec3 eye = camera->Owner().Position();
        SetY(Owner(), eye.y + Distance(eye, Owner().Position()) * std::tan(glm::radians(camera->FieldOfView) / 2));
    }

    DESCRIBE(AlwaysTheSameSize, (Component));
};

class PlayLoopAnimation : public Component {
    void OnStart() override { Owner().Require<ClipPlayer>().Play(_clip); }
    void CheckContent() const override { Owner().Require<ClipPlayer>(); }

    ClipTransition _clip;

    DESCRIBE(PlayLoopAnimation, (Component), _clip);
};

REGISTER(FollowTransform);
REGISTER(BillboardRotator);
REGISTER(AlwaysTheSameSize);
REGISTER(PlayLoopAnimation);

} // namespace greenhold
