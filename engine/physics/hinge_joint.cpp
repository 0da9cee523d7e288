/*
 * Holds a hinge's angle limits and hands them, with the axis, to the physics side through
 * Describe; the setters store values and call Changed, which keeps the rest pose.
 */
#include "engine/physics/hinge_joint.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/detail/joint_state.h"
#include "engine/scene/game_object.h"

namespace sky {

HingeJoint::HingeJoint() = default;

void HingeJoint::setUseLimits(bool use) {
  if (use == useLimits_) return;
  useLimits_ = use;
  Changed(false);
}

void HingeJoint::setLimits(float minDegrees, float maxDegrees) {
  if (minDegrees > maxDegrees) {
    log::Warning("HingeJoint on \"" + name() + "\": limits the wrong way round; swapped");
    std::swap(minDegrees, maxDegrees);
  }
  // Clamped after the swap, so min <= max still holds: 200 and -30 become -30 and 180.
  minAngle_ = std::clamp(minDegrees, -180.0f, 180.0f);
  maxAngle_ = std::clamp(maxDegrees, -180.0f, 180.0f);
  Changed(false);
}

float HingeJoint::angle() const { return physics_detail::HingeAngleDegrees(state()); }

void HingeJoint::Describe(physics_detail::JointDescription& out) const {
  out.kind = physics_detail::JointDescription::Kind::Hinge;
  out.axis = axis();
  out.useLimits = useLimits_;
  out.minAngle = minAngle_;
  out.maxAngle = maxAngle_;
}

}  // namespace sky
