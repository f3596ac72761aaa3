/*
 * Turns the postures sampled from an animation into matrices for the renderer and into placements
 * for bone objects. `Skeleton` comes first in nearly every path: it matches `_model`, `_targets`
 * and `_objects` to the renderer's present model, and the helpers that take an index rely on that.
 * A `BorrowedPose` hands its own renderer the matrices of a rig further up.
 */
#include "engine/animation/Rig.h"

#include "engine/animation/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(Rig);
REGISTER(BorrowedPose);

std::span<const Mat4> BorrowedPose::Skinning() {
    return _rig ? _rig->Skinning() : std::span<const Mat4>();
}

void BorrowedPose::OnCreate() {
    // The search begins at the parent, so that a rig on this same object is not taken.
    const Object* parent = Owner().Parent();
    _rig = parent ? parent->GetInParents<Rig>() : nullptr;
    if (!_rig) throw Error("'{}' has no rig above it to take its pose from", Owner().Name());
    _renderer = Owner().Require<Renderer>();
    _renderer->SetPoser(this);
}

void BorrowedPose::OnDestroy() {
    if (_renderer) _renderer->SetPoser(nullptr);
}

bool Rig::HasBone(std::string_view name) {
    // `Skeleton` has to be called before `_model` is used: it brings the pointer up to date, and
    // an empty answer stops a null or outdated one from being followed.
    return !Skeleton().empty() && _model->BoneIndex(name) >= 0;
}

Object* Rig::Bone(std::string_view name) {
    return HasBone(name) ? &BoneObject(_model->BoneIndex(name)) : nullptr;
}

Clip::Target Rig::RootTarget() {
    const auto& skeleton = Skeleton();
    const auto root = std::ranges::find_if(skeleton, [](const Model::RestBone& bone) { return bone.Parent < 0; });
    return root == skeleton.end() ? 0 : _targets[root - skeleton.begin()];
}

// The result looks into `_skinning`, so the next call overwrites it.
std::span<const Mat4> Rig::Skinning() {
    const auto& skeleton = Skeleton();
    _skinning.resize(skeleton.size());
    for (std::size_t i = 0; i < skeleton.size(); ++i) {
        const Object* object = _objects[i].Get();
        const Placement local =
            object ? Placement{object->LocalPosition(), object->LocalRotation(), object->LocalScale()} : PlacementOf(i);
        _skinning[i] = Compose(local.Position, local.Rotation, local.Scale);
        // Parents come first in the skeleton, so the parent's matrix is already complete in the
        // rig's space.
        if (skeleton[i].Parent >= 0) _skinning[i] = _skinning[skeleton[i].Parent] * _skinning[i];
    }
    // A loop of its own, because children above need their parent's matrix without `Unbind` in it.
    for (std::size_t i = 0; i < skeleton.size(); ++i) _skinning[i] *= skeleton[i].Unbind;
    return _skinning;
}

void Rig::CheckContent() const {
    const Model* model = Owner().Require<Renderer>().Model;
    if (model && model->Skeleton().empty()) throw Error("'{}' has no bones for a Rig to move", model->Path());
}

void Rig::OnCreate() {
    _renderer = Owner().Require<Renderer>();
    _renderer->SetPoser(this);
    // Only bones with a child named after them get an object here, along with any parent bones
    // needed to hold it. The others wait until `Bone` asks for them.
    for (std::size_t i = 0; i < Skeleton().size(); ++i)
        if (Unclaimed(i)) BoneObject(i);
}

void Rig::OnDestroy() {
    if (_renderer) _renderer->SetPoser(nullptr);
}

// The renderer's model may be swapped at any time; bones of the same name keep their objects and what those carry.
const std::vector<Model::RestBone>& Rig::Skeleton() {
    static const std::vector<Model::RestBone> none;
    if (!_renderer) _renderer = Owner().Get<Renderer>();
    const Model* model = _renderer ? _renderer->Model : nullptr;
    // The old model and its objects are kept meanwhile, so putting the same model back finds
    // everything in place.
    if (!model) return none;
    if (model == _model) return model->Skeleton();

    std::vector<Ref<Object>> objects;
    _targets.clear();
    for (const Model::RestBone& bone : model->Skeleton()) {
        // Indices differ between models, so objects move by name: a bone that was fifth and is now
        // second takes its object along. `_model` must still be the old one here. Bones that the
        // new model lacks lose their slot.
        const int former = _model ? _model->BoneIndex(bone.Name) : -1;
        objects.push_back(former >= 0 ? _objects[former] : nullptr);
        _targets.push_back(Clip::TargetOf(bone.Name));
    }
    _objects = std::move(objects);
    _model = model;
    return model->Skeleton();
}

// A template has it directly under the rig; a clone has it under its parent bone already.
Object* Rig::Unclaimed(std::size_t index) const {
    const Model::RestBone& bone = _model->Skeleton()[index];
    for (const Object* holder : {&Owner(), bone.Parent >= 0 ? _objects[bone.Parent].Get() : nullptr}) {
        if (!holder) continue;
        const auto child = std::ranges::find(holder->Children(), bone.Name, &Object::Name);
        if (child != holder->Children().end()) return *child;
    }
    return nullptr;
}

Object& Rig::BoneObject(std::size_t index) {
    if (_objects[index]) return *_objects[index];
    const Model::RestBone& bone = _model->Skeleton()[index];
    Object& parent = bone.Parent >= 0 ? BoneObject(bone.Parent) : Owner();
    // Asked only once the parent has its object, since the child may already be under that one.
    Object* given = Unclaimed(index);
    Object& object = given ? *given : Object::Create(bone.Name, &parent);
    if (object.Parent() != &parent) object.SetParent(&parent, Keep::LocalPose);
    object.SetLayer(Owner().GetLayer());
    _objects[index] = object;
    // Lets `PlaceBones` return at once for rigs whose bones are wanted only for drawing.
    _hasObjects = true;
    PlacementOf(index).ApplyTo(object);
    return object;
}

Placement Rig::PlacementOf(std::size_t index) const {
    const Model::RestBone& bone = _model->Skeleton()[index];
    const Placement rest{bone.Position, bone.Rotation};
    if (!_animation) return rest;
    Posture posture = _animation->Sample(_targets[index]);
    // The figure itself carries this part of a top bone's move; left in, it would count twice.
    if (bone.Parent < 0) posture.Move -= _animation->CarriedOffset(_targets[index]);
    return rest.In(posture);
}

void Rig::PlaceBones() {
    if (!_hasObjects) return;
    // Calling `Skeleton` here also refits `_objects` to a swapped model before it is indexed.
    for (std::size_t i = 0, count = Skeleton().size(); i < count; ++i)
        if (Object* object = _objects[i].Get()) PlacementOf(i).ApplyTo(*object);
}

} // namespace greenhold
