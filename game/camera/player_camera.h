// The on-foot camera. Every frame, after the other per-frame work, it orbits the player
// on a yaw and a pitch driven by the look axes ("Mouse X", "Mouse Y"), pulls in when a
// line-of-sight layer blocks the view back from the player, takes a closer framing while
// the player fires (GlobalConstant::shootPos), and draws the crosshair. It is also the hit
// test of the player's guns: a ray along its view decides whether a shot that just left
// the barrel (GlobalConstant::isFireing) kills the person under the crosshair. Its trigger
// volume feels water: in the sea ("water") it shows the underwater overlay; in a pool
// ("pool") it shows it while the eye is under the surface, and it keeps the eye out of the
// surface layer itself (seen edge-on the water would cut a hard band across the view).
//
// It stands still while the play is paused or over, or when there is no player. Look
// input that is not finite is ignored, and a frame's look input is bounded.
// Sits on the main camera object. Main thread only.
#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "engine/ui/texture.h"

namespace sky::game {

class PlayerCamera : public Component {
 public:
  Ref<GameObject> target;            // the player (the object tagged "Player"), found at start
  LayerMask lineOfSightMask = 0;     // layers that block the view back to the camera
  float smoothTime = 0.15f;          // smoothing of the orbit angles and the position, seconds
  float smoothRotate = 0.1f;         // smoothing of the sway offset, seconds
  float xSpeed = 150, ySpeed = 150;  // degrees per frame per unit of look input, times 0.02
  float yMinLimit = -40, yMaxLimit = 60;  // pitch limits, degrees
  float cameraDistance = 2.5f;       // wanted distance from the look point, metres
  Vec3 targetOffset;                 // look point from the player: x sideways (camera space), y up
  bool visibleMouseCursor = true;    // show the pointer cursor
  float x = 0, y = 0;                // wanted yaw and pitch, degrees (from the start orientation)
  float xSmooth = 0, ySmooth = 0;    // smoothed yaw and pitch, degrees
  float ShotingCameraDistanc = 0;    // distance while firing, metres
  Vec3 ShootingtargetOffset;         // look-point offset while firing
  TexturePtr crosshairImage;         // the crosshair; its size is the drawn size
  TexturePtr crosshairImage2;        // the crosshair while a person is in the line of fire
  std::vector<const Template*> hiteEffect;  // [0]: the blood effect put on a person shot dead
  Ref<GameObject> waterImage;        // underwater overlay

  void Start() override;
  void LateUpdate() override;
  void OnGUI() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The aim test, run every frame by the camera itself.
  void DrawLine();
  // Free distance from `point` along `direction` before a line-of-sight layer, at most
  // the current smoothed distance.
  float AdjustLineOfSight(Vec3 point, Vec3 direction);
  // The firing framing and the normal one (saved at start).
  void CameraShootingPos();
  void CameraNormalPos();

  // A person was under the crosshair at the last ray hit.
  bool personInFront() const { return humanFront; }
  // Smoothed distance, metres, and the free distance found by the last line-of-sight test.
  float currentDistance() const { return distance; }
  float lastLineOfSight() const { return lastFreeDistance; }
  // The point the camera looked back from last frame (the player plus the sway offset).
  Vec3 lookPoint() const { return lastLookPoint; }

 private:
  void ReadLookInput();
  void ClampPitch();
  // The surface of the pool the camera is in: the swimmer's holding height.
  float PoolSurface() const;
  void KeepOffPoolSurface();
  void ShowWaterOverlay();

  static constexpr float kDefaultPoolSurface = 18.0f;
  static constexpr float kSurfaceClearance = 0.3f;  // m the eye keeps above a pool's surface
  static constexpr float kUnderClearance = 0.4f;    // and under it (the water layer included)
  int poolVolumes = 0;               // pool volumes the camera's volume is in
  int seaVolumes = 0;                // and sea volumes

  float xSmooth2 = 0, ySmooth2 = 0;  // smoothed look deltas (sway, keyboard scheme only)
  float distance = 10;               // smoothed distance; also the line-of-sight test length
  float xVelocity = 0, yVelocity = 0, distanceVelocity = 0, xSmooth2Velocity = 0, ySmooth2Velocity = 0;
  Vec3 posVelocity;                  // smoothing state of the camera position
  Vec3 swayVelocity;                 // smoothing state of the sway offset
  Vec3 targetPos;                    // current sway offset of the look point
  Quat rotation;                     // current orbit rotation
  float temp_CameraDistance = 0;     // the normal framing, saved at start
  Vec3 temp_offset;
  bool humanFront = false;           // a person was under the crosshair at the last ray hit
  float lastFreeDistance = 0;        // last AdjustLineOfSight result, metres
  Vec3 lastLookPoint;                // world, last frame
};

}  // namespace sky::game
