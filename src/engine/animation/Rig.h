#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/Clip.h"
#include "engine/render/Model.h"
#include "engine/scene/Component.h"

namespace greenhold {

class Animation;
class Renderer;

// The bones of the model that its object's `Renderer` shows. The pose is worked out only when it is drawn, and for
// the bones that have been asked for as objects. A child that is named after a bone becomes that bone's object.
class Rig : public Component, public Poser {
public:
    bool HasBone(std::string_view name);
    // The bone as an object, made on first use under the objects of its parent bones; null if there is no such bone.
    // It is posed in every animation step. What is put under it is carried along, and moving it after that step
    // (in `OnLateUpdate`) bends the model for that frame.
    Object* Bone(std::string_view name);

    // Parents before their children; empty without a model.
    const std::vector<Model::RestBone>& Bones() { return Skeleton(); }
    // The first bone that has no parent.
    Clip::Target RootTarget();

    std::span<const Mat4> Skinning() override;
    void CheckContent() const override;

private:
    friend class Animation;

    void OnCreate() override;
    void OnDestroy() override;

    const std::vector<Model::RestBone>& Skeleton();
    Object* Unclaimed(std::size_t index) const;
    Object& BoneObject(std::size_t index);
    Placement PlacementOf(std::size_t index) const;
    void PlaceBones();

    Ref<Renderer> _renderer;
    Ref<Animation> _animation;
    const Model* _model = nullptr;
    std::vector<Clip::Target> _targets;
    std::vector<Ref<Object>> _objects;
    std::vector<Mat4> _skinning;
    bool _hasObjects = false;

    DESCRIBE(Rig, (Component));
};

// Draws the model of its object's `Renderer` in the pose of the nearest rig above it: clothes and gear modelled on that
// rig's skeleton, which can be put on and taken off without bones of their own.
class BorrowedPose : public Component, public Poser {
public:
    std::span<const Mat4> Skinning() override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Rig> _rig;
    Ref<Renderer> _renderer;

    DESCRIBE(BorrowedPose, (Component));
};

} // namespace greenhold
