// A capsule shape: a cylinder with round caps along one local axis. `height` is the full
// length including both caps (never less than the diameter). Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace sky {

class CapsuleCollider : public Collider {
 public:
  enum Axis { kX = 0, kY = 1, kZ = 2 };

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  float radius() const { return radius_; }  // metres
  void setRadius(float r);
  float height() const { return height_; }  // metres, caps included
  void setHeight(float h);
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void setDirection(int axis);

  void Describe(ShapeDescription& out) const override;

 private:
  Vec3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = kY;
};

}  // namespace sky
