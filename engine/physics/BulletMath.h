/*
 * Copies vectors, quaternions and rigid transforms component by component, with no change of axes
 * or units.
 */
#pragma once
// Conversions between our GLM types and Bullet's; physics sources only.
#include <LinearMath/btTransform.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tavrill {

inline btVector3 ToBullet(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// GLM's constructor takes w first, Bullet's takes it last: no rotation is (1, 0, 0, 0) here and
// (0, 0, 0, 1) there.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace tavrill
