// Conversions between our math types and Bullet's (same handedness-free numbers: a
// quaternion's components map one to one). Main thread only.
#pragma once

#include <bullet/LinearMath/btTransform.h>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/detail/world_pose.h"

namespace sky::physics_detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose PoseFromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

}  // namespace sky::physics_detail
