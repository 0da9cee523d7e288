/*
 * Computes a level heading from the camera's yaw and slerps a body towards it.
 */
#include "game/player/face_camera.h"

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace sky::game {

Quat CameraHeadingRotation(const Camera& camera) {
  const float yaw = Repeat(camera.transform().eulerAngles().y, 360.0f);
  return Quat::Euler(0, yaw + kFaceCameraYawBias, 0);
}

void TurnTowardsCameraHeading(Transform& body, const Camera* camera, float step) {
  if (!camera) return;
  // A step of 0.004 covers 0.4 of the remaining turn; 0.02 gives a factor of 2.
  body.setRotation(Slerp(body.rotation(), CameraHeadingRotation(*camera), step * 100.0f));
}

}  // namespace sky::game
