#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

namespace greenhold {

// Where content wants a component looked for. `Parent` and `Children` begin with the object itself.
enum class PickPlace { Self, Parent, Children, AttachedRigidbody };
DESCRIBE_ENUM(PickPlace, Self, Parent, Children, AttachedRigidbody);

// Each gives null when there is none. Only a collider has an attached rigid body.
namespace ComponentPicker {

template <class T>
T* GetComponent(const Object& object, PickPlace place) {
    switch (place) {
        case PickPlace::Self: return object.Get<T>();
        case PickPlace::Parent: return object.GetInParents<T>();
        case PickPlace::Children: return object.GetInChildren<T>();
        default: return nullptr;
    }
}

template <class T>
T* GetComponent(const Collider& collider, PickPlace place) {
    if (place != PickPlace::AttachedRigidbody) return GetComponent<T>(collider.Owner(), place);
    const Rigidbody* body = collider.AttachedRigidbody();
    return body ? body->Owner().Get<T>() : nullptr;
}

} // namespace ComponentPicker
} // namespace greenhold
