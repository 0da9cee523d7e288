/*
 * Setters store the new value before calling ShapeChanged, so a Describe call made from then on
 * reports the current, unscaled sphere.
 */
#include "engine/physics/sphere_collider.h"

namespace sky {

void SphereCollider::setCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::setRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void SphereCollider::Describe(ShapeDescription& out) const {
  out.kind = ShapeDescription::Kind::Sphere;
  out.center = center_;
  out.radius = radius_;
}

}  // namespace sky
