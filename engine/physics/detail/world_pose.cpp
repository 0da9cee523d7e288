#include "engine/physics/detail/world_pose.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace sky::physics_detail {

Placement PlacementOf(const Transform& t) {
  Placement p{t.localPosition(), t.localRotation(), t.localScale()};
  const Transform* parent = t.parent();
  if (!parent) return p;
  for (; parent; parent = parent->parent()) {
    p.position = parent->localRotation() * Scale(parent->localScale(), p.position) + parent->localPosition();
    p.rotation = parent->localRotation() * p.rotation;
    p.scale = Scale(parent->localScale(), p.scale);
  }
  p.rotation = p.rotation.normalized();
  return p;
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
  return cur == nullptr && !snapshot.empty();
}

bool IsFinite(const Pose& p) {
  const float v[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w};
  for (float f : v)
    if (!std::isfinite(f)) return false;
  return true;
}

}  // namespace sky::physics_detail
