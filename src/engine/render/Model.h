#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Shape.h"

namespace greenhold {

// A joint of a model, as it is at rest in the model's space.
struct Joint {
    std::string Name;
    std::string Parent;
    Vec3 At{};
    Vec3 Turn{};
    // Adds the bone of the other side too.
    bool Mirror = false;

    DESCRIBE(Joint, (), Name, Parent, At, Turn, Mirror);
};

// "RightHand" for "LeftHand" and the other way round; a name with no side is its own twin.
std::string TwinName(std::string_view name);

// Shapes merged into one mesh, optionally on bones. Content, shared by everything that shows it; a mesh is made the
// first time that it is asked for, so a run that draws nothing makes none, and let go some time after the game stops
// drawing it (`DrawnCache`).
class Model : public Asset {
public:
    static constexpr int MostBones = 32;

    Model() = default;
    ~Model() override;

    struct RestBone {
        std::string Name;
        // Both are indices. A parent comes before its children; a root has -1.
        int Parent = -1;
        int Twin = 0;
        // In the parent's space.
        Vec3 Position{};
        Quat Rotation = NoRotation;
        // From the model's space to the bone's.
        Mat4 Unbind{1};
    };

    // Weights run from 0 to 100, one for each morph; those left out are 0.
    std::shared_ptr<const Mesh> MeshAt(Detail detail, std::span<const float> morphWeights = {}) const;
    // Of the rest pose.
    const Bounds& Box() const;
    const Shape& Root() const { return _form->Root; }

    const std::vector<RestBone>& Skeleton() const { return _form->Skeleton; }
    // Both give -1 for an unknown name.
    int BoneIndex(std::string_view name) const;
    int MorphIndex(std::string_view name) const;
    int MorphCount() const { return static_cast<int>(_form->Morphs.size()); }

    void CheckContent() const override;

protected:
    void Load(const Value& value, Reader& reader) override;

private:
    // All that the model's document says; it depends on nothing else, so a game shares the one that an earlier game
    // of the process read from the same document.
    struct Form {
        Shape Root;
        std::vector<RestBone> Skeleton;
        std::vector<std::string> Morphs;
    };

    // The form of a model not yet read: one with no shapes.
    static std::shared_ptr<const Form> NoForm();
    static std::shared_ptr<const Form> ReadForm(const Value& value, Reader& reader);
    void ReleaseUndrawn(int oldestKept) const;

    std::shared_ptr<const Form> _form = NoForm();
    struct Morphed {
        std::shared_ptr<const Mesh> Mesh;
        int AskedAt = 0;
    };

    mutable std::array<std::shared_ptr<const Mesh>, 3> _meshes;
    // When each of them was last asked for, in the cache's marks.
    mutable std::array<int, 3> _askedAt{};
    // By the weights in steps and the detail: a grove that greens over an hour asks for a new one every few minutes.
    mutable std::map<std::vector<int>, Morphed> _morphedMeshes;
    mutable std::optional<Bounds> _box;
    mutable bool _isCached = false;

    DESCRIBE(Model, (Asset));
};

// Bends a model while it is drawn.
class Poser {
public:
    // For each bone, the move of its vertices from rest to the present pose, in the model's space.
    virtual std::span<const Mat4> Skinning() = 0;

protected:
    ~Poser() = default;
};

} // namespace greenhold
