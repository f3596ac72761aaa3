/*
 * Each axis setter reads the whole vector, swaps one component through the vector function of the
 * same name and writes the whole vector back, so two calls in a row keep each other's change. The
 * local forms work in the parent's frame, the plain ones in world space. The component overloads
 * act on the owning object.
 */
#pragma once

#include "engine/scene/Object.h"
#include "game/core/utility/Vectors.h"

// Short forms for changing one thing about an object and keeping the rest.
namespace greenhold {

inline void Show(Object& object) {
    object.SetActive(true);
}
inline void Hide(Object& object) {
    object.SetActive(false);
}
inline void Show(Component& component) {
    Show(component.Owner());
}
inline void Hide(Component& component) {
    Hide(component.Owner());
}

// For an object that is optional, or may be gone.
inline void SafeSetActive(Ref<Object> object, bool active) {
    if (object) object->SetActive(active);
}

// An object at (1, 2, 3) given an x of 5 lands on (5, 2, 3); under a turned parent, more than one
// of its local coordinates may change.
inline void SetX(Object& object, float x) {
    object.SetPosition(SetX(object.Position(), x));
}
inline void SetY(Object& object, float y) {
    object.SetPosition(SetY(object.Position(), y));
}
inline void SetZ(Object& object, float z) {
    object.SetPosition(SetZ(object.Position(), z));
}
inline void SetLocalX(Object& object, float x) {
    object.SetLocalPosition(SetX(object.LocalPosition(), x));
}
inline void SetLocalY(Object& object, float y) {
    object.SetLocalPosition(SetY(object.LocalPosition(), y));
}
inline void SetLocalZ(Object& object, float z) {
    object.SetLocalPosition(SetZ(object.LocalPosition(), z));
}
inline void SetLocalScaleX(Object& object, float x) {
    object.SetLocalScale(SetX(object.LocalScale(), x));
}
inline void SetLocalScaleY(Object& object, float y) {
    object.SetLocalScale(SetY(object.LocalScale(), y));
}
inline void SetLocalScaleZ(Object& object, float z) {
    object.SetLocalScale(SetZ(object.LocalScale(), z));
}

inline Vec3 LocalEuler(const Object& object) {
    return EulerAngles(object.LocalRotation());
}
// The angles are worked out from the stored rotation, and one rotation has several sets of angles.
// The other two may therefore differ from the numbers last set.
inline void SetLocalEulerX(Object& object, float x) {
    object.SetLocalRotation(Euler(SetX(LocalEuler(object), x)));
}
inline void SetLocalEulerY(Object& object, float y) {
    object.SetLocalRotation(Euler(SetY(LocalEuler(object), y)));
}
inline void SetLocalEulerZ(Object& object, float z) {
    object.SetLocalRotation(Euler(SetZ(LocalEuler(object), z)));
}

// Puts the object on its parent's origin, turned as the parent is; the scale stays.
inline void ResetLocal(Object& object) {
    object.SetLocalPosition(Vec3(0));
    object.SetLocalRotation(NoRotation);
}

inline void ResetLocalWithScale(Object& object) {
    ResetLocal(object);
    object.SetLocalScale(1);
}

// Uses the object's world position, so `second` must be in world space too.
inline Vec3 DeltaXZ(const Object& first, Vec3 second) {
    return DeltaXZ(first.Position(), second);
}
inline Quat LookAtY(const Object& from, const Object& to) {
    return LookAtY(from.Position(), to.Position());
}

// Where `point` would be; nothing moves.
inline Vec3 RotateAroundY(const Object& point, const Object& pivot, float degrees) {
    return RotateVector3AroundY(point.Position(), pivot.Position(), degrees);
}

} // namespace greenhold
