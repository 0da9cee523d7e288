// A hinge: the own body turns about `axis` through `anchor` against the connected body,
// like an elbow or a door. With `useLimits` its angle stays within [minAngle, maxAngle]
// degrees, 0 being the rest pose (see joint.h). Main thread only.
#pragma once

#include "engine/physics/joint.h"

namespace sky {

class HingeJoint : public Joint {
 public:
  HingeJoint();

  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool use);
  // Degrees, min <= max (swapped with a warning otherwise), each within -180..180.
  float minAngle() const { return minAngle_; }
  float maxAngle() const { return maxAngle_; }
  void setLimits(float minDegrees, float maxDegrees);
  // The own body's turn about `axis` from the rest pose, degrees (positive is the turn
  // Quat::AngleAxis(angle, axis) gives in the own object's frame); 0 while not acting.
  float angle() const;

  void Describe(physics_detail::JointDescription& out) const override;

 private:
  bool useLimits_ = false;
  float minAngle_ = 0;
  float maxAngle_ = 0;
};

}  // namespace sky
