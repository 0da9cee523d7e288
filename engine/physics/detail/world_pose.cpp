#include "engine/physics/detail/world_pose.h"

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

}  // namespace sky::physics_detail
