// A keyboard test shooter for test scenes: each press of F sends a copy of the projectile
// from the main camera straight ahead at `speed` m/s; the copy is gone 2 s later. (F also
// gets the player into vehicles, so the gameplay scene has none.) Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky::game {

class ShootingController : public Component {
 public:
  static constexpr float kLifetime = 2;  // seconds a shot lives

  const Template* bullet = nullptr;  // the projectile, with a physics body
  Ref<GameObject> bulletSpawn;       // where shots leave (the main camera at start)
  float speed = 10;                  // m/s

  void Start() override;
  void Update() override;
};

// Writes "fire" to the log every frame the touch fire input is held in shoot control.
class BulletBehavior : public Component {
 public:
  void Update() override;
};

}  // namespace sky::game
