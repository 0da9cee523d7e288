/*
 * Folds a transform's local values up its parent chain into one world placement, and records that
 * chain so a later read can tell whether any link has changed. The recorded links are compared
 * exactly with the live ones, parent by parent, so a caller can skip working out the placement
 * again while they match.
 */
#include "engine/physics/detail/world_pose.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace sky::physics_detail {

Placement PlacementOf(const Transform& t) {
  Placement p{t.localPosition(), t.localRotation(), t.localScale()};
  const Transform* parent = t.parent();
  if (!parent) return p;
  // Each parent scales the offset, then turns it, then shifts it: (1, 0, 0) under an unrotated
  // parent at (5, 0, 0) with scale 2 becomes (7, 0, 0).
  for (; parent; parent = parent->parent()) {
    p.position = parent->localRotation() * Scale(parent->localScale(), p.position) + parent->localPosition();
    p.rotation = parent->localRotation() * p.rotation;
    p.scale = Scale(parent->localScale(), p.scale);
  }
  p.rotation = p.rotation.normalized();
  return p;
}

Vec3 ChainScale(const Transform& t) {
  Vec3 scale = t.localScale();
  for (const Transform* parent = t.parent(); parent; parent = parent->parent()) scale = Scale(parent->localScale(), scale);
  return scale;
}

void TakeSnapshot(std::vector<LocalSnapshot>& out, const Transform& t) {
  out.clear();
  for (const Transform* cur = &t; cur; cur = cur->parent())
    out.push_back({cur, cur->localPosition(), cur->localRotation(), cur->localScale()});
}

bool SnapshotMatches(const std::vector<LocalSnapshot>& snapshot, const Transform& t) {
  const Transform* cur = &t;
  for (const LocalSnapshot& e : snapshot) {
    if (cur != e.transform || cur->localPosition() != e.position || cur->localRotation() != e.rotation ||
        cur->localScale() != e.scale)
      return false;
    cur = cur->parent();
  }
  // Both chains must end together, and an empty snapshot matches nothing.
  return cur == nullptr && !snapshot.empty();
}

bool IsFinite(const Pose& p) {
  // x * 0 is 0 for every finite x and NaN for an infinity or a NaN: one test for all seven.
  const Vec3& a = p.position;
  const Quat& q = p.rotation;
  return a.x * 0.0f + a.y * 0.0f + a.z * 0.0f + q.x * 0.0f + q.y * 0.0f + q.z * 0.0f + q.w * 0.0f == 0.0f;
}

}  // namespace sky::physics_detail
