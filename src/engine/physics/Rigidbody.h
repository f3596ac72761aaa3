#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Dynamics.h"
#include "engine/scene/Component.h"

namespace greenhold {

enum class Freeze { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
DESCRIBE_ENUM(Freeze, None, X, Y, Z, All)

// Moves its object in the physics step, as one body with the colliders on and below it. Its place is the object's:
// setting that is a jump. It comes to rest when it is disabled.
class Rigidbody : public Component {
public:
    // A kinematic body goes only where it is put: it pushes others and nothing pushes it.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic);

    // Zero, whatever is set, while it is kinematic.
    Vec3 Velocity() const { return _motion.Velocity; }
    void SetVelocity(Vec3 velocity);
    void Stop() { _motion = {}; }

    // Goes there at once, but meets the triggers on the way.
    void MovePosition(Vec3 position);
    // Pushes for one step, away from the centre, and weaker with distance until nothing is left at the radius.
    // `lift` throws it upwards as if the centre were that much lower.
    void AddExplosionForce(float force, Vec3 centre, float radius, float lift = 0);

    void Validate() const;

    float Mass = 1;
    bool UseGravity = true;
    float Drag = 0;
    float AngularDrag = 0.05f;
    float Friction = 0.7f;
    float Bounce = 0;
    // Along and about the world's axes.
    Freeze FreezePosition = Freeze::None;
    Freeze FreezeRotation = Freeze::None;

private:
    void OnEnable() override;
    void OnDisable() override;

    friend class PhysicsWorld;

    bool IsDynamic() const { return !_isKinematic && IsActiveAndEnabled(); }
    void BeginStep(Dynamics& dynamics, Vec3 gravity);
    void EndStep();

    bool _isKinematic = false;
    Dynamics::Motion _motion;
    Vec3 _travelled{}; // since the last step's contacts were found

    // Gathered anew for every step.
    std::vector<Dynamics::Part> _solidParts;
    Dynamics::Traits _traits;
    std::unique_ptr<Dynamics::Body> _body;

    DESCRIBE(Rigidbody, (Component), _isKinematic, Mass, UseGravity, Drag, AngularDrag, Friction, Bounce,
             FreezePosition, FreezeRotation);
};

} // namespace greenhold
