/*
 * Answers rays and overlaps in two stages: the bounds tree offers the colliders whose reach is
 * near, and the exact shape then decides. Asking for the tree works in the moves noted so far, so
 * an answer fits poses set earlier in the same frame. Answers are sorted here, whatever order the
 * tree yields. The matrix adds its pairs to the world's counts when enabled and takes them off
 * when disabled.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

bool IsWanted(const Collider& collider, LayerMask layers, Triggers triggers) {
    return layers.Contains(collider.Owner().GetLayer()) && (triggers == Triggers::Include || !collider.IsTrigger());
}

std::vector<Collider*> Overlap(const Convex& shape, LayerMask layers, Triggers triggers) {
    std::vector<Collider*> found;
    for (Collider* collider : Global<PhysicsWorld>().Tree().Near(shape.WorldBounds()))
        if (IsWanted(*collider, layers, triggers) && shape.Overlaps(collider->WorldShape())) found.push_back(collider);
    std::ranges::sort(found, {}, &Collider::Serial);
    return found;
}

} // namespace

REGISTER(CollisionMatrix);

LayerMask Physics::RaycastLayers() {
    return ~LayerMask::Of({"Ignore Raycast"});
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layers, Triggers triggers) {
    const std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layers, triggers);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layers, Triggers triggers) {
    // At unit length a hit's distance is in world units: a direction of (0, 0, 2) with a limit of
    // 5 reaches 5, not 10.
    const Ray unit{ray.Origin, Normalized(ray.Direction)};
    std::vector<RaycastHit> hits;
    if (unit.Direction == Vec3(0)) return hits;

    for (Collider* collider : Global<PhysicsWorld>().Tree().Near(unit)) {
        if (!IsWanted(*collider, layers, triggers)) continue;
        const auto hit = collider->WorldShape().Raycast(unit);
        if (hit && hit->Distance <= maxDistance)
            hits.push_back({collider, unit.At(hit->Distance), hit->Normal, hit->Distance});
    }
    // At equal distances the older collider comes first, so the hit that Raycast takes does not
    // hang on the tree's order.
    std::ranges::sort(hits, {}, [](const RaycastHit& hit) { return std::pair(hit.Distance, hit.Collider->Serial()); });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, LayerMask layers, Triggers triggers) {
    return Overlap(Convex::Sphere(centre, radius), layers, triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 centre, Vec3 halfSize, Quat rotation, LayerMask layers,
                                           Triggers triggers) {
    return Overlap(Convex::Box(centre, glm::abs(halfSize), rotation), layers, triggers);
}

Vec3 Physics::Gravity() {
    return Global<PhysicsWorld>().Gravity;
}

void Physics::SetGravity(Vec3 gravity) {
    Global<PhysicsWorld>().Gravity = gravity;
}

void CollisionMatrix::OnEnable() {
    // Two matrices that each name a pair once raise its count to 2; when one goes, 1 is left and
    // the pair stays apart.
    for (const auto& [layer, others] : _apart) Global<PhysicsWorld>().KeepApart(layer, others, +1);
}

void CollisionMatrix::OnDisable() {
    for (const auto& [layer, others] : _apart) Global<PhysicsWorld>().KeepApart(layer, others, -1);
}

} // namespace greenhold
