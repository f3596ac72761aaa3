/*
 * Owns the scene's navigation mesh and keeps the record of which Pathfinder is active. The mesh is
 * made on first use and asks back through SolidsIn for the colliders in a box. Apply marks ground
 * as out of date, may tag it, and raises the revision, by which followers notice that their paths
 * are old.
 */
#include "engine/navigation/Pathfinder.h"

#include "engine/base/Global.h"
#include "engine/navigation/PathFollower.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

struct ActivePathfinder {
    Ref<Pathfinder> Instance;
};

std::vector<Vec3> FootprintOf(const Bounds& box) {
    return {{box.Min.x, 0, box.Min.z}, {box.Min.x, 0, box.Max.z}, {box.Max.x, 0, box.Max.z}, {box.Max.x, 0, box.Min.z}};
}

} // namespace

REGISTER(Pathfinder);

Pathfinder* Pathfinder::Active() {
    return Global<ActivePathfinder>().Instance.Get();
}

void Pathfinder::Apply(const GraphUpdate& update) {
    if (update.Box.IsEmpty()) return;
    Mesh().Invalidate(update.Box);
    if (update.Tag) Mesh().Paint({update.Outline.empty() ? FootprintOf(update.Box) : update.Outline, *update.Tag});
    ++_revision;
}

NavMesh& Pathfinder::Mesh() {
    if (!_mesh) {
        // The settings are read once, here, so later changes to these fields do not reach a mesh
        // that exists. The callback holds this object's address.
        const NavMeshSettings settings{Bounds::Around(_centre, _size), _cellSize, _walkerRadius};
        _mesh = std::make_unique<NavMesh>(settings, [this](const Bounds& bounds) { return SolidsIn(bounds); });
    }
    return *_mesh;
}

void Pathfinder::Validate() const {
    if (std::min({_size.x, _size.y, _size.z, _cellSize}) <= 0) throw Error("size and cellSize must be above 0");
}

void Pathfinder::OnEnable() {
    Global<ActivePathfinder>().Instance = this;
}

void Pathfinder::OnDisable() {
    // Another Pathfinder may have been enabled since and taken the place, which must then stay.
    if (Active() == this) Global<ActivePathfinder>().Instance = nullptr;
}

std::vector<Convex> Pathfinder::SolidsIn(const Bounds& bounds) const {
    std::vector<Convex> solids;
    const Vec3 halfSize = bounds.Size() / 2.f;
    for (Collider* collider : Physics::OverlapBox(bounds.Centre(), halfSize, NoRotation, _layers, Triggers::Ignore))
        if (!collider->AttachedRigidbody() && !collider->Owner().GetInParents<PathFollower>())
            solids.push_back(collider->WorldShape());
    return solids;
}

} // namespace greenhold
