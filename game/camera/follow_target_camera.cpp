/*
 * Trails a target from behind and above, easing yaw and height separately while the distance is
 * set anew each step. A ray from above the target pulls the camera in when something blocks the
 * view. Following stops at game over.
 */
#include "game/camera/follow_target_camera.h"

#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_queries.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"

namespace sky::game {

void FollowTargetCamera::OnEnable() {
  if (GlobalConstant::isPowerShifting) {
    GlobalConstant::isPowerShifting = false;
    cameraMotionBlur = false;
  }
}

void FollowTargetCamera::FixedUpdate() {
  if (GlobalConstant::isGameOver) return;
  if (target) Follow(Time::deltaTime());
  cameraMotionBlur = GlobalConstant::isHeliBoostOn;
}

void FollowTargetCamera::Follow(float step) {
  const Transform& aim = target->transform();
  Transform& self = transform();
  const float wanted = aim.eulerAngles().y;
  const float current = self.eulerAngles().y;
  // Takes the shorter way round: from 350 to 10 degrees, -340 repeats to 20, and from 10 to 350,
  // 340 becomes -20.
  float delta = Repeat(wanted - current, 360);
  if (delta > 180) delta -= 360;
  // The clamp keeps a long step from turning past the target's yaw.
  const float yaw = current + delta * Clamp01(rotationDamping * step);
  const Vec3 back = Quat::Euler(0, yaw, 0) * -Vec3::forward();
  const Vec3 look = aim.position() + Vec3{0, height, 0};
  float reach = distance;
  if (auto hit = Physics::Raycast(look, back, distance, lineOfSightMask)) reach = hit->distance;
  Vec3 position = look + back * reach;
  const float previousHeight = self.position().y;
  // Height eases from the camera's last height and replaces the ray's result, so only the
  // horizontal place follows the target at once.
  position.y = previousHeight + (aim.position().y + height - previousHeight) * Clamp01(heightDamping * step);
  self.setPosition(position);
  self.LookAt(aim.position());
}

// Jumps straight to the resting place, with no easing and no line-of-sight test.
void FollowTargetCamera::PlaceBehind() {
  if (!target) return;
  const Transform& aim = target->transform();
  const Vec3 back = Quat::Euler(0, aim.eulerAngles().y, 0) * -Vec3::forward();
  transform().setPosition(aim.position() + back * distance + Vec3{0, height, 0});
  transform().LookAt(aim.position());
}

}  // namespace sky::game
