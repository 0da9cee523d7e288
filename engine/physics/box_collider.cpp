/*
 * Keeps a box's local geometry; setters store first, then report, so a rebuild through Describe
 * reads the new values.
 */
#include "engine/physics/box_collider.h"

namespace sky {

void BoxCollider::setCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  ShapeChanged();
}

void BoxCollider::Describe(ShapeDescription& out) const {
  out.kind = ShapeDescription::Kind::Box;
  out.center = center_;
  out.size = size_;
}

}  // namespace sky
