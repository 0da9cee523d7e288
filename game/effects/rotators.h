// Spinning decorations: the landmark wheel, showroom turntables, signs. Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace sky::game {

// Turns its node about its own axes by (speedX, speedY, speedZ) degrees per second.
class RotationController : public Component {
 public:
  float speedX = 20;  // degrees per second
  float speedY = 40;
  float speedZ = 80;
  Transform* tr = nullptr;  // its own node, taken on creation

  void OnCreate() override;
  void Update() override;
};

// Turns about its own axes by Rotation x speed degrees per second.
class ObjectRotation : public Component {
 public:
  Vec3 Rotation;     // degrees per second per unit of speed
  float speed = 0;

  void Update() override;
};

// Turns about its own axes by a fixed number of degrees every frame (so faster at higher
// frame rates).
class csRotate : public Component {
 public:
  float XRotateSpeed = 0;  // degrees per frame
  float YRotateSpeed = 0;
  float ZRotateSpeed = 0;

  void Update() override;
};

}  // namespace sky::game
