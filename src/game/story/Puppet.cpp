#include "game/story/Puppet.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Rig.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace greenhold {

REGISTER(Puppet);

namespace {

Rig* RigOf(Object& object) {
    return object.GetInChildren<Rig>(Inactive::Include);
}

void Blend(Object& to, const Object& from, float share, bool exact) {
    if (exact) {
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        return;
    }
    to.SetLocalPosition(glm::mix(to.LocalPosition(), from.LocalPosition(), share));
    to.SetLocalRotation(glm::normalize(glm::lerp(
        to.LocalRotation(),
        glm::dot(to.LocalRotation(), from.LocalRotation()) < 0 ? -from.LocalRotation() : from.LocalRotation(), share)));
}

Renderer* HeadOf(Object* under) {
    Object* head = under ? under->Find("Head_LOD0") : nullptr;
    return head ? head->Get<Renderer>() : nullptr;
}

} // namespace

Object& Puppet::FindRigTransform(Object& child) {
    if (!child.GetInChildren<Animation>(Inactive::Include)) return child;
    Rig* rig = RigOf(child);
    Object* hips = rig ? rig->Bone("Hips") : nullptr;
    return hips ? *hips : child;
}

void Puppet::SmoothJump() {
    _smoothing.CancelWork();
    _isSmoothing = true;
    _smoothShare = 0;
    Tween::Between(&_smoothing, 0.f, 1.f, SmoothDuration, [this](float share) { _smoothShare = share; })
        .Ease(Ease::Linear)
        .OnComplete([this] { _isSmoothing = false; });
}

void Puppet::OnLateUpdate() {
    if (Owner().ChildCount() < 2) {
        if (_isSmoothing) CreateSmoothInstance();
        return;
    }
    Follow(Owner().Child(0), Owner().Child(1));
    if (CopyBlendshapes) CopyBlendShapes();
    if (!_isSmoothing && _clone) DisposeClone();
}

// The rig's bones lead; the target's bones of the same names follow, the top of each included. A skin's copy has no
// clip player of its own, so its hips are found by its rig: were its root to take the rig's hips' place, it would
// stand that high above the ground.
void Puppet::Follow(Object& rig, Object& target) {
    const float share = _isSmoothing ? _smoothShare : 1.f;
    Rig* from = RigOf(rig);
    Rig* to = RigOf(target);
    Object& leader = FindRigTransform(rig);
    Object* follower = to && &leader != &rig ? to->Bone("Hips") : nullptr;
    Blend(follower ? *follower : target, follower ? leader : rig, share, !_isSmoothing);
    if (!from || !to || from == to) return;
    for (const Model::RestBone& bone : from->Bones()) {
        Object* leader = from->Bone(bone.Name);
        Object* follower = to->Bone(bone.Name);
        if (leader && follower) Blend(*follower, *leader, share, !_isSmoothing);
    }
}

// The face of the skin takes the rig's expression, easing from its own while smoothing.
void Puppet::CopyBlendShapes() {
    Object& skin = Owner().Child(1);
    Renderer* source = HeadOf(&Owner().Child(0));
    Object* face = skin.ChildCount() > 1 && skin.Child(1).ChildCount() > 2 ? &skin.Child(1).Child(2) : nullptr;
    Renderer* target = HeadOf(face);
    if (!source || !target || !source->Model || !target->Model) return;
    const int count = std::min(source->Model->MorphCount(), target->Model->MorphCount());
    for (int index = 0; index < count; ++index) {
        float weight = source->GetMorphWeight(index);
        if (_isSmoothing) weight += (target->GetMorphWeight(index) - weight) * _smoothShare;
        target->SetMorphWeight(index, weight);
    }
}

// Without a skin the rig itself would jump, so a copy of it is shown to ease over while the rig stays out of view.
void Puppet::CreateSmoothInstance() {
    if (Owner().ChildCount() == 0) return;
    Object& rig = Owner().Child(0);
    if (!_defaultLayer) _defaultLayer = rig.GetLayer();
    Object& parent = Object::Create("Empty Parent", &Owner());
    parent.SetLocalPosition(rig.LocalPosition());
    parent.SetLocalRotation(rig.LocalRotation());
    parent.SetLocalScale(rig.LocalScale());
    Object& copy = Clone(rig, &parent);
    copy.SetLocalPosition({});
    copy.SetLocalRotation(NoRotation);
    copy.SetLocalScale(1);
    copy.SetLayer(*_defaultLayer);
    rig.SetLayer(Layer::Named("NonRenderer"));
    _clone = &parent;
}

void Puppet::DisposeClone() {
    if (_defaultLayer && Owner().ChildCount() > 0) Owner().Child(0).SetLayer(*_defaultLayer);
    if (_clone) Destroy(*_clone);
    _clone = {};
}

} // namespace greenhold
