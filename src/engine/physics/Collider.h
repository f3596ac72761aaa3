#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/BoundsTree.h"
#include "engine/physics/Convex.h"
#include "engine/physics/Dynamics.h"
#include "engine/scene/Component.h"

namespace greenhold {

class Rigidbody;

// A component that also derives from this hears, in the physics step, of the colliders on its object and of those
// attached to a Rigidbody on its object. Nothing is told to a disabled collider, and there is no exit from one.
class ContactListener {
public:
    // Either of the two is a trigger. Neither needs a Rigidbody.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Both are solid, and one is attached to a Rigidbody that is not kinematic.
    virtual void OnCollisionEnter(Collider& /*other*/) {}

protected:
    ~ContactListener() = default;
};

// The room that an object takes up, on the object's layer. It follows the object's position, rotation and scale.
class Collider : public Component {
public:
    // A trigger blocks nothing; it only notices what enters and leaves it.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    Vec3 Centre() const { return _centre; }
    void SetCentre(Vec3 centre) { Reshape(_centre, centre); }

    const Convex& WorldShape() const;
    // A point at the object's position while the collider is off.
    Bounds WorldBounds() const;
    // The nearest one on its object or above; null when there is none.
    Rigidbody* AttachedRigidbody() const { return _rigidbody.Get(); }
    // Counts the run's enablings of colliders; 0 while this one is off.
    std::uint32_t Serial() const { return _serial; }

protected:
    // The shape's Core and Radius at that scale.
    virtual Convex Scaled(Vec3 scale) const = 0;

    template <class T>
    void Reshape(T& measure, const T& value) {
        measure = value;
        OnMoved();
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Attach(); }
    void OnLayerChanged() override;
    void OnMoved();
    void Attach();

    Vec3 _centre{};
    bool _isTrigger = false;

    mutable Convex _shape;
    mutable bool _isShapeStale = true;
    Ref<Rigidbody> _rigidbody;
    std::uint32_t _serial = 0;
    BoundsTree::Leaf* _leaf = nullptr;
    Bounds _reach; // covers the way it came in this step
    bool _isReachStale = false;
    std::uint32_t _movedInPass = 0; // the physics world's count of trigger passes when it last moved
    std::unique_ptr<Dynamics::Body> _obstacle;
    // The pass in which the obstacle was last placed, and as what.
    std::uint32_t _placedInPass = 0;
    Dynamics::Traits _placedAs;

    DESCRIBE(Collider, (Component), _centre, _isTrigger);
};

class BoxCollider : public Collider {
public:
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size) { Reshape(_size, size); }

private:
    Convex Scaled(Vec3 scale) const override;

    Vec3 _size{1};

    DESCRIBE(BoxCollider, (Collider), _size);
};

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Reshape(_radius, radius); }

private:
    Convex Scaled(Vec3 scale) const override;

    float _radius = 0.5f;

    DESCRIBE(SphereCollider, (Collider), _radius);
};

// Stands along its object's y axis; its height includes both caps.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Reshape(_radius, radius); }
    float Height() const { return _height; }
    void SetHeight(float height) { Reshape(_height, height); }

private:
    Convex Scaled(Vec3 scale) const override;

    float _radius = 0.5f;
    float _height = 2;

    DESCRIBE(CapsuleCollider, (Collider), _radius, _height);
};

} // namespace greenhold
