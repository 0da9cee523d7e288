/*
 * Keeps a capsule's local geometry and copies it out through Describe. Values are stored as given,
 * so height() can return less than the diameter.
 */
#include "engine/physics/capsule_collider.h"

namespace sky {

void CapsuleCollider::setCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::Describe(ShapeDescription& out) const {
  out.kind = ShapeDescription::Kind::Capsule;
  out.center = center_;
  out.radius = radius_;
  out.height = height_;
  out.direction = direction_;
}

}  // namespace sky
