// Turning the player to face where the camera looks, as firing and strikes do: the target
// heading is the camera's yaw plus a 10 degree bias (so the gun hand lines up with the
// crosshair), level, reached by a slerp with factor step x 100 (which snaps at the usual
// 0.02 s step). Main thread only.
#pragma once

#include "engine/math/quat.h"

namespace sky {
class Camera;
class Transform;
}  // namespace sky

namespace sky::game {

// Degrees added to the camera's yaw.
inline constexpr float kFaceCameraYawBias = 10.0f;

// The level rotation facing the camera's heading plus the bias.
Quat CameraHeadingRotation(const Camera& camera);
// Turns `body` towards that rotation by a slerp with factor `step` x 100. Without a
// camera nothing turns.
void TurnTowardsCameraHeading(Transform& body, const Camera* camera, float step);

}  // namespace sky::game
