/*
 * Carries an object through the physics step. The world gathers the solid parts, then BeginStep
 * works gravity, drag and frozen axes into the motion and hands it to the solver, and EndStep
 * reads the result back and moves the object by the difference. Without solid parts the velocity
 * moves the object directly. The way travelled adds up until the world has looked for trigger
 * contacts.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

// A blast never hits dead centre: radians a second of tumble for each unit a second of speed.
constexpr float Tumble = 0.8f;

// A set bit freezes its axis: X with Z is 5 and gives (0, 1, 0).
Vec3 FreeAxes(Freeze frozen) {
    const int bits = static_cast<int>(frozen);
    return Vec3(!(bits & 1), !(bits & 2), !(bits & 4));
}

} // namespace

REGISTER(Rigidbody);

void Rigidbody::SetKinematic(bool isKinematic) {
    _isKinematic = isKinematic;
    if (isKinematic) Stop();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!_isKinematic) _motion.Velocity = velocity;
}

void Rigidbody::MovePosition(Vec3 position) {
    // The world clears this only for enabled bodies, so a move noted while disabled would later
    // sweep through triggers it never passed.
    if (IsActiveAndEnabled()) _travelled += position - Owner().Position();
    Owner().SetPosition(position);
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float lift) {
    if (_isKinematic) return;
    const Collider* collider = Owner().GetInChildren<Collider>();
    const Vec3 offset = (collider ? collider->WorldShape().Centre : Owner().Position()) - centre;
    const float strength = radius > 0 ? InverseLerp(radius, 0, glm::length(offset)) : 1;
    // Lift bends the direction only, as the strength is already measured: radius 4 and distance 1
    // give 0.75.
    Vec3 direction = Normalized(offset + Axis::Up * lift);
    if (direction == Vec3(0)) direction = Axis::Up;

    const Vec3 kick = direction * (force * strength * Time::FixedStep / Mass);
    _motion.Velocity += kick;
    _motion.Spin += glm::cross(Axis::Up, kick) * Tumble;
}

void Rigidbody::Validate() const {
    if (Mass <= 0) throw Error("the mass must be above 0");
}

void Rigidbody::OnEnable() {
    for (Collider* collider : Owner().GetAllInChildren<Collider>()) collider->Attach();
    Global<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    Stop();
    _travelled = {};
    _body.reset();
    Global<PhysicsWorld>().Remove(*this);
}

void Rigidbody::BeginStep(Dynamics& dynamics, Vec3 gravity) {
    // No parts are gathered for a kinematic body, so this must come before the return for it to
    // leave the solver.
    if (_solidParts.empty()) _body.reset();
    if (_isKinematic) return;

    _traits.Mass = Mass;
    _traits.Friction = Friction;
    _traits.Bounce = Bounce;
    _traits.FreeMove = FreeAxes(FreezePosition);
    _traits.FreeTurn = FreeAxes(FreezeRotation);
    if (UseGravity) _motion.Velocity += gravity * Time::FixedStep;
    // Gravity is added before this, so a frozen axis gathers no fall. The clamp keeps strong drag
    // from reversing the motion: 1 - 1.2 becomes 0.
    _motion.Velocity *= _traits.FreeMove * Clamp01(1 - Drag * Time::FixedStep);
    _motion.Spin *= _traits.FreeTurn * Clamp01(1 - AngularDrag * Time::FixedStep);
    if (_solidParts.empty()) return;

    if (!_body) _body = std::make_unique<Dynamics::Body>(dynamics);
    _body->Place(_solidParts, _traits);
    _body->SetMotion(_motion);
}

void Rigidbody::EndStep() {
    if (_isKinematic) return;
    if (!_body) {
        if (_motion.Velocity != Vec3(0)) MovePosition(Owner().Position() + _motion.Velocity * Time::FixedStep);
        return;
    }

    _motion = _body->CurrentMotion();
    const Convex& before = _solidParts.front().Shape;
    Vec3 move = _body->Centre() - before.Centre;
    if (FreezeRotation != Freeze::All) {
        const Quat turn = _body->Rotation() * glm::conjugate(before.Rotation);
        const Vec3 arm = Owner().Position() - before.Centre;
        // The solver turns the body about its first part's centre, so the object's origin swings
        // too: an arm of (0, -1, 0) after half a turn about x moves it up by 2.
        move += turn * arm - arm;
        Owner().SetRotation(glm::normalize(turn * Owner().Rotation()));
    }
    if (move != Vec3(0)) MovePosition(Owner().Position() + move);
}

} // namespace greenhold
