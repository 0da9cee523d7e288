/*
 * Holds a cone-twist joint's swing axis and limits, and copies them with the base's axis into a
 * description. The swing angle is not stored here but worked out from the joint's state on each
 * call.
 */
#include "engine/physics/cone_twist_joint.h"

#include <algorithm>

#include "engine/physics/detail/joint_state.h"

namespace sky {

ConeTwistJoint::ConeTwistJoint() = default;

void ConeTwistJoint::setSwingAxis(Vec3 local) {
  swingAxis_ = local;
  Changed(true);
}

// Each limit is clamped on its own: (200, -5, 30) is stored as 180, 0 and 30.
void ConeTwistJoint::setLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
  swing1_ = std::clamp(swing1Degrees, 0.0f, 180.0f);
  swing2_ = std::clamp(swing2Degrees, 0.0f, 180.0f);
  twist_ = std::clamp(twistDegrees, 0.0f, 180.0f);
  Changed(false);
}

float ConeTwistJoint::swingAngle() const { return physics_detail::SwingAngleDegrees(state()); }

void ConeTwistJoint::Describe(physics_detail::JointDescription& out) const {
  out.kind = physics_detail::JointDescription::Kind::ConeTwist;
  out.axis = axis();
  out.swingAxis = swingAxis_;
  out.swing1 = swing1_;
  out.swing2 = swing2_;
  out.twist = twist_;
}

}  // namespace sky
