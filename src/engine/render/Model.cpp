/*
 * Reads a model's document into a form of one shape tree, a flat list of bones and the names of
 * its morphs, and builds meshes from that form when they are asked for. `MeshAt` keeps unmorphed
 * meshes in one slot per detail and morphed ones in a map, and stamps what it returns with the
 * cache's present mark. The callback that it gives to `DrawnCache` later drops meshes with too old
 * a mark; whoever still holds the shared pointer keeps the mesh alive. These stores are mutable,
 * so const calls change them.
 */
#include "engine/render/Model.h"

#include <algorithm>

#include "engine/assets/Content.h"
#include "engine/base/Global.h"
#include "engine/render/DrawnCache.h"
#include "engine/render/Mesher.h"

namespace greenhold {
namespace {

// Morphs are meshed, not blended on the device: in steps, so that a grove that turns green shares its meshes.
constexpr int MorphSteps = 32;
// `MeshAt` empties a model's whole map when it holds this many, then adds the new mesh.
constexpr std::size_t MostMorphedMeshes = 128;

// Gives the first match of a linear search, or -1. The projection picks the name out of an
// element; without one the elements themselves are compared.
template <class List, class Projection = std::identity>
int IndexIn(const List& list, std::string_view name, Projection nameOf = {}) {
    const auto found = std::ranges::find(list, name, nameOf);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

using RestBone = Model::RestBone;

int BoneIn(const std::vector<RestBone>& skeleton, std::string_view name) {
    return IndexIn(skeleton, name, &RestBone::Name);
}

// Refuses a named parent that is not in the list yet, so a parent's index is lower than its
// child's and one forward pass can pose the skeleton.
void AddBone(std::vector<RestBone>& skeleton, const Joint& joint) {
    if (std::ssize(skeleton) == Model::MostBones) throw Error("a model has at most {} bones", Model::MostBones);
    if (BoneIn(skeleton, joint.Name) >= 0) throw Error("there are two bones named '{}'", joint.Name);
    const int parent = BoneIn(skeleton, joint.Parent);
    if (parent < 0 && !joint.Parent.empty()) throw Error("'{}' must come before '{}'", joint.Parent, joint.Name);

    // A joint is written in the model's space, while a bone keeps its place in the parent's. With
    // an unturned parent at (0, 1, 0), a joint at (0, 1.5, 0) gets the local position (0, 0.5, 0).
    const Mat4 rest = Compose(joint.At, Euler(joint.Turn), Vec3(1));
    const Mat4 local = parent < 0 ? rest : skeleton[parent].Unbind * rest;
    skeleton.push_back({.Name = joint.Name,
                        .Parent = parent,
                        .Position = Vec3(local[3]),
                        .Rotation = glm::quat_cast(local),
                        .Unbind = glm::inverse(rest)});
}

// Walks the tree depth first. A morph's index is the order in which its name is first met, and
// callers' weights follow that order; a name used by several shapes is listed once.
void Survey(const Shape& shape, const std::vector<RestBone>& skeleton, std::vector<std::string>& morphs) {
    // Clothes name their bones, yet can be shown by themselves.
    if (!shape.Bone.empty() && !skeleton.empty() && BoneIn(skeleton, shape.Bone) < 0)
        throw Error("there is no bone '{}'", shape.Bone);
    for (const auto& [name, change] : shape.Morph)
        if (IndexIn(morphs, name) < 0) morphs.push_back(name);
    for (const Shape& child : shape.Shapes) Survey(child, skeleton, morphs);
}

} // namespace

REGISTER(Model);
REGISTER_FOLDER(Model, "models");

// Looks at the start of the name alone, in this exact case: "LeftFoot" gives "RightFoot", but
// "FootLeft" comes back unchanged.
std::string TwinName(std::string_view name) {
    constexpr std::string_view Right = "Right", Left = "Left";
    if (name.starts_with(Right)) return std::string(Left).append(name.substr(Right.size()));
    if (name.starts_with(Left)) return std::string(Right).append(name.substr(Left.size()));
    return std::string(name);
}

// The callback holds `this`, so it must be taken out before the model goes. The cache is looked up
// with `Find` because it may be gone by then.
Model::~Model() {
    if (DrawnCache* cache = Globals::Find<DrawnCache>(); cache && _isCached) cache->Remove(this);
}

std::shared_ptr<const Mesh> Model::MeshAt(Detail detail, std::span<const float> morphWeights) const {
    DrawnCache& cache = Global<DrawnCache>();
    // The exchange makes the model register at its first call and not again.
    if (!std::exchange(_isCached, true)) cache.Add(this, [this](int oldestKept) { ReleaseUndrawn(oldestKept); });
    // No weights, or none above 0, lead to the plain slot, so a model with its morphs at rest
    // shares the unmorphed mesh.
    if (std::ranges::none_of(morphWeights, [](float weight) { return weight > 0; })) {
        const auto slot = static_cast<std::size_t>(detail);
        _askedAt[slot] = cache.Now();
        auto& mesh = _meshes[slot];
        if (!mesh) mesh = Shared(MakeMesh(*this, detail, {}));
        return mesh;
    }

    std::vector<int> key;
    // Nearby weights fall on one step: 50 gives 16 and 51 gives 16.32, which rounds to 16 too.
    for (float weight : morphWeights) key.push_back(RoundToInt(Clamp01(weight / 100) * MorphSteps));
    // The detail goes last, where the shares below leave it out again.
    key.push_back(static_cast<int>(detail));
    if (const auto known = _morphedMeshes.find(key); known != _morphedMeshes.end()) {
        known->second.AskedAt = cache.Now();
        return known->second.Mesh;
    }

    if (_morphedMeshes.size() == MostMorphedMeshes) _morphedMeshes.clear();
    // The mesh is made from the rounded steps, not from the weights asked for, so it depends on
    // its key alone: 51 is meshed as 16 / 32 = 0.5.
    std::vector<float> shares(key.begin(), key.end() - 1);
    for (float& share : shares) share /= MorphSteps;
    return (_morphedMeshes[key] = {Shared(MakeMesh(*this, detail, shares)), cache.Now()}).Mesh;
}

// A mesh whose mark equals `oldestKept` stays. An emptied slot is filled again by the next
// `MeshAt`.
void Model::ReleaseUndrawn(int oldestKept) const {
    for (std::size_t slot = 0; slot < _meshes.size(); ++slot) {
        if (_askedAt[slot] < oldestKept) _meshes[slot].reset();
    }
    std::erase_if(_morphedMeshes, [&](const auto& morphed) { return morphed.second.AskedAt < oldestKept; });
}

// Measured once, on the unmorphed mesh at normal detail, so the first call may build that mesh.
const Bounds& Model::Box() const {
    // Kept apart from the mesh, which may be let go while the box is still read.
    if (!_box) _box = MeshAt(Detail::Normal)->Box;
    return *_box;
}

int Model::BoneIndex(std::string_view name) const {
    return BoneIn(_form->Skeleton, name);
}

int Model::MorphIndex(std::string_view name) const {
    return IndexIn(_form->Morphs, name);
}

// Builds a mesh just for this test, past the stores, so the check leaves nothing in memory.
void Model::CheckContent() const {
    if (MakeMesh(*this, Detail::Fine, {}).Indices.empty()) throw Error("the model has no shapes");
}

void Model::Load(const Value& value, Reader& reader) {
    _form = Content::MadeOnce<Form>(*this, value, [&] { return ReadForm(value, reader); });
}

// Gives a model a form from its construction on, so the accessors need no test for null.
std::shared_ptr<const Model::Form> Model::NoForm() {
    static const auto none = std::make_shared<const Form>();
    return none;
}

std::shared_ptr<const Model::Form> Model::ReadForm(const Value& value, Reader& reader) {
    auto form = std::make_shared<Form>();
    // The root shape is the model's own fields but its bones. Read in place where no type is written beside them: a
    // copy of the whole tree costs about as much as reading it.
    if (value.Find("type")) {
        Value shape = value;
        shape.Remove("type");
        shape.Remove("bones");
        Read(shape, form->Root, reader);
    } else {
        TypeInfoOf<Shape>().Read(value, &form->Root, reader, "bones");
    }
    std::vector<Joint> joints;
    if (const Value* bones = value.Find("bones")) Read(*bones, joints, reader);

    // `AddBone` and `Survey` throw errors that do not know the document; they are passed on
    // through `value`, which does.
    try {
        for (const Joint& joint : joints) {
            AddBone(form->Skeleton, joint);
            if (!joint.Mirror) continue;
            // Mirrors across the plane x = 0: a place (0.3, 1, 0) becomes (-0.3, 1, 0), and turns
            // about y and z change sign while one about x stays. The twin's parent must be in the
            // list already. A mirrored joint whose name has no side would repeat itself and be
            // refused.
            AddBone(form->Skeleton, {TwinName(joint.Name), TwinName(joint.Parent), joint.At * Vec3(-1, 1, 1),
                                     joint.Turn * Vec3(1, -1, -1)});
        }
        // Runs once the list is complete, since a twin may come later than its bone. A bone
        // without a twin gets its own index.
        for (RestBone& bone : form->Skeleton) {
            const int twin = BoneIn(form->Skeleton, TwinName(bone.Name));
            bone.Twin = twin >= 0 ? twin : BoneIn(form->Skeleton, bone.Name);
        }
        Survey(form->Root, form->Skeleton, form->Morphs);
    } catch (const Error& error) {
        value.Fail("{}", error.what());
    }
    return form;
}

} // namespace greenhold
