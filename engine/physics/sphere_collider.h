// A sphere shape: centre and radius in the object's local space; the radius grows with
// the largest axis of the object's scale. Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace sky {

class SphereCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  float radius() const { return radius_; }  // metres
  void setRadius(float r);

  void Describe(ShapeDescription& out) const override;

 private:
  Vec3 center_;
  float radius_ = 0.5f;
};

}  // namespace sky
