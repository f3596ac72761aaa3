#pragma once

#include <map>
#include <span>
#include <tuple>

#include "engine/render/Frustum.h"
#include "engine/render/Graphics.h"

namespace greenhold {

class Model;
class Poser;
class StillSolids;

enum class ShadowKind { None, Cast, Blob };
DESCRIBE_ENUM(ShadowKind, None, Cast, Blob)

// How a mesh or model is to be shown once.
struct Showing {
    Instance Placing;
    // Plain paint when absent.
    const Material* Surface = nullptr;
    ShadowKind Shadow = ShadowKind::Cast;
    std::optional<Detail> ForcedDetail;
    Poser* Pose = nullptr;
    std::span<const float> MorphWeights;
};

// Turns what a scene offers into a `View`: drops what is out of sight, chooses levels of detail, and gathers what can
// be drawn together. Lives for one view; what it is given must last until `Finish`.
class ViewBuilder {
public:
    // `view` has its light already.
    ViewBuilder(View view, const Mat4& worldToEye, const Mat4& projection);

    // Whether something in this box could show, itself or by its shadow.
    bool Reaches(const Bounds& box, ShadowKind shadow) const;
    // How many metres fit the height of the view where a point lies.
    float ViewHeightAt(Vec3 point) const;
    Detail DetailAt(Vec3 point) const;
    void ForceDetail(Detail detail) { _forcedDetail = detail; }
    // How far inside green land a point is; negative outside.
    float GreenDepth(Vec3 point) const;

    void Add(const Model& model, const Showing& showing);
    void Add(const std::shared_ptr<const Mesh>& mesh, const Showing& showing);
    // With `still`, what keeps still from the frame before is drawn together.
    View Finish(StillSolids* still = nullptr);

private:
    struct Character {
        const Model* Shape;
        Showing How;
        Bounds Box;
    };
    struct Translucent {
        MeshBatch Kind;
        Instance Placing;
        float Distance;
    };
    using BatchIndex = std::map<std::tuple<const Mesh*, const Material*, bool, bool, bool, bool>, std::size_t>;

    // `caster` stands in for the mesh in the sun's view, when given; a small one takes its sunlight by vertex.
    void Place(const std::shared_ptr<const Mesh>& mesh, const Showing& showing, const Bounds& box,
               const std::shared_ptr<const Mesh>& caster = nullptr, bool small = false);
    void AddBlobShadow(const Bounds& box, float groundHeight, float opacity);
    bool ShadowShows(const Bounds& box) const;
    static void Gather(std::vector<MeshBatch>& batches, BatchIndex& index, const MeshBatch& kind,
                       const Instance& instance);

    View _view;
    Frustum _frustum;
    // The tangent of half the field of view; for an orthographic view, half its height.
    float _spread;
    // The way the camera looks, in the world.
    Vec3 _forward;
    std::optional<Detail> _forcedDetail;
    BatchIndex _solids;
    BatchIndex _casters;
    std::vector<Character> _characters;
    std::vector<Translucent> _translucents;
};

} // namespace greenhold
