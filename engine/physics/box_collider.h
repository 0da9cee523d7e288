// A box shape: centre and full size in the object's local space (scaled with the object).
// Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace sky {

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  // Full edge lengths, metres; negative or zero lengths are raised to a millimetre.
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

  void Describe(ShapeDescription& out) const override;

 private:
  Vec3 center_;
  Vec3 size_{1, 1, 1};
};

}  // namespace sky
