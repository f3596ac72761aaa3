/*
 * Converts vectors, rotations and frames between the engine's types and Bullet's, whose quaternion
 * constructor takes w last where Quat takes it first.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/physics/Convex.h"

// For the physics module's own sources only.
namespace greenhold {

inline btVector3 ToBullet(Vec3 vector) {
    return {vector.x, vector.y, vector.z};
}

inline Vec3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

inline Quat FromBullet(const btQuaternion& rotation) {
    return {rotation.w(), rotation.x(), rotation.y(), rotation.z()};
}

// Carries position and rotation only; Core and Radius have to go into the Bullet shape.
inline btTransform FrameOf(const Convex& shape) {
    const Quat& rotation = shape.Rotation;
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(shape.Centre));
}

} // namespace greenhold
