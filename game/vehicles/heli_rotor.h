// The helicopter's rotors: HeliRotorController keeps a rotor model turning about its own
// z (tail) or y (main) axis; HeliRotarTrigger lets a rotor piece break off when it strikes
// a building: it leaves the helicopter and falls on its own body. Main thread only.
#pragma once

#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

enum class Axis : int { X = 0, Y = 1, Z = 2 };

class HeliRotorController : public Component {
 public:
  Axis RotateAxis = Axis::Y;
  float RotarSpeed() const { return _rotarSpeed; }
  void setRotarSpeed(float degreesPerSecond);  // kept within 0..3000

  void Update() override;

 private:
  float _rotarSpeed = 300;  // degrees per second
};

class HeliRotarTrigger : public Component {
 public:
  Ref<Rigidbody> pieceBody;  // the piece's own (kinematic) body, found at start
  bool brokenOff = false;    // has left the helicopter

  void Start() override;
  void OnContactEnter(const Collision& contact) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void BreakOff();
};

}  // namespace sky::game
