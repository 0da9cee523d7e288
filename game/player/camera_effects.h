// The camera shake every shot and explosion feeds. CameraEffects::Shake(force, position)
// hands the registered CameraShaker a kick, which decays by the share 5 x frame time a
// frame and oscillates at 80 rad/s; CameraEffectComponent moves a camera by it, scaled
// down with the distance to where the shake came from (nothing beyond MaxDistance).
//
// The shake rides on top of whatever else places the camera: the component puts its offset
// on the drawn view of its object's camera (Camera::viewOffset) and never on the transform,
// so the orbit camera (or a vehicle camera) smooths from its own placement as before, the
// aim ray leaves from where the player sees the crosshair settle, and a shake can never
// build up into the camera's position. A component on an object without a camera moves
// nothing. Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

class CameraShaker : public Component {
 public:
  float ShakeMult = 0.1f;   // kept for the scenes; the shake itself does not use it
  float MaxDistance = 100;  // likewise, metres
  Vec3 PositionShaker;      // world: where the last shake came from
  Vec3 ShakeMagnitude;      // metres per axis: the current offset before distance and scale
  Vec3 forcePower;          // the decaying kick

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;
};

struct CameraEffects {
  static Ref<CameraShaker> Shaker;  // the scene's shaker, or empty
  // Kicks the shaker (nothing without one).
  static void Shake(Vec3 force, Vec3 position);
};

class CameraEffectComponent : public Component {
 public:
  float MaxDistance = 100;  // metres: shakes from farther away do not move this camera
  float ShakeMult = 0.2f;   // share of the shaker's magnitude applied

  void LateUpdate() override;  // this frame's offset, after the movers
  void OnDisable() override;   // the view returns to the camera's placement

  Vec3 offset() const { return applied_; }  // metres, world, as drawn this frame

 private:
  void Apply(Vec3 offset);
  Vec3 applied_;
};

}  // namespace sky::game
