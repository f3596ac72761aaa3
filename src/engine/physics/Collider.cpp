/*
 * Turns a collider's local measures and its object's pose into a world shape, and keeps the
 * physics world informed. Moves and reshapes only mark the cached shape stale; WorldShape rebuilds
 * it when next asked. A serial of 0 means the world does not hold the collider, so changes are
 * then not reported to it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <utility>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(BoxCollider);
REGISTER(SphereCollider);
REGISTER(CapsuleCollider);

const Convex& Collider::WorldShape() const {
    // One that has never been enabled is not told when its object moves.
    if (_isShapeStale || _serial == 0) {
        // Scaled yields a whole new Convex with only Core and Radius filled in, so centre and
        // rotation must follow it.
        _shape = Scaled(glm::abs(Owner().WorldScale()));
        _shape.Centre = Owner().TransformPoint(_centre);
        _shape.Rotation = Owner().Rotation();
        _isShapeStale = false;
    }
    return _shape;
}

Bounds Collider::WorldBounds() const {
    return IsActiveAndEnabled() ? WorldShape().WorldBounds() : Bounds::Around(Owner().Position(), Vec3(0));
}

void Collider::OnCreate() {
    Owner().PoseInvalidated.Subscribe(this, &Collider::OnMoved);
}

void Collider::OnEnable() {
    _isShapeStale = true;
    Attach();
    Global<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    Global<PhysicsWorld>().Remove(*this);
}

void Collider::SetTrigger(bool isTrigger) {
    if (std::exchange(_isTrigger, isTrigger) != isTrigger && _serial != 0) Global<PhysicsWorld>().NoteChanged(*this);
}

void Collider::OnLayerChanged() {
    if (_serial != 0) Global<PhysicsWorld>().NoteChanged(*this);
}

void Collider::OnMoved() {
    _isShapeStale = true;
    // While the reach is already stale, further moves mark only the shape.
    if (_serial != 0 && !_isReachStale) Global<PhysicsWorld>().NoteMoved(*this);
}

void Collider::Attach() {
    _rigidbody = Owner().GetInParents<Rigidbody>();
}

Convex BoxCollider::Scaled(Vec3 scale) const {
    return {.Core = glm::abs(_size) * scale / 2.f};
}

Convex SphereCollider::Scaled(Vec3 scale) const {
    return {.Radius = std::abs(_radius) * std::max({scale.x, scale.y, scale.z})};
}

Convex CapsuleCollider::Scaled(Vec3 scale) const {
    const float radius = std::abs(_radius) * std::max(scale.x, scale.z);
    // Height 2 and radius 0.5 leave a half length of 0.5 between the cap centres. A capsule no
    // taller than its two caps becomes a sphere.
    return {.Core = {0, std::max(_height * scale.y / 2 - radius, 0.f), 0}, .Radius = radius};
}

} // namespace greenhold
