// A ball joint with limits, like a shoulder, a hip or a neck: the own body's twist axis
// (`axis`) may swing within a cone about its rest direction and twist about itself.
// `swingAxis` (own local frame, at right angles to `axis`; made so when it is not)
// names the first swing: `swing1Limit` degrees of turn about `swingAxis`, `swing2Limit`
// about the axis at right angles to both, `twistLimit` degrees each way about `axis`.
// Limits are measured from the rest pose (see joint.h). Bullet treats a swing limit below
// about 3 degrees as locked. Main thread only.
#pragma once

#include "engine/physics/joint.h"

namespace sky {

class ConeTwistJoint : public Joint {
 public:
  ConeTwistJoint();

  Vec3 swingAxis() const { return swingAxis_; }
  void setSwingAxis(Vec3 local);
  // Degrees, 0..180 each (clamped).
  float swing1Limit() const { return swing1_; }
  float swing2Limit() const { return swing2_; }
  float twistLimit() const { return twist_; }
  void setLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);

  // How far the own twist axis has swung from its rest direction, degrees; 0 while not acting.
  float swingAngle() const;

  void Describe(physics_detail::JointDescription& out) const override;

 private:
  Vec3 swingAxis_{0, 1, 0};
  float swing1_ = 45;
  float swing2_ = 45;
  float twist_ = 30;
};

}  // namespace sky
