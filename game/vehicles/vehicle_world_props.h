// Small pieces of the city that react to vehicles:
// - SignIndication: a vehicle's marker, removed once the player drives that vehicle;
// - ShutterController: a garage shutter that rolls up while a vehicle stands in its
//   volume and eases back down once the volume is left, until it is shut;
// - Pool: the player's car (not an AI-driven one) falling into water sets isCarInWater
//   and the player swims; the get-in machine then puts the driver out;
// - PropsFallControl: a prop that a vehicle strikes becomes a falling body.
// Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class AIVehicle;

class SignIndication : public Component {
 public:
  Ref<AIVehicle> aiVehicel;  // the vehicle the sign belongs to

  void Update() override;
};

class ShutterController : public Component {
 public:
  static constexpr float kOpenAngle = 90;  // degrees of roll when fully up
  static constexpr float kShut = 0.5f;     // degrees: closer to 0 than this is shut

  Ref<GameObject> shutter;  // the part that turns
  float angleToRotate = 0;  // not used
  float speed = 1;          // 1/s: share of the way per second
  bool isClose = false;     // easing back down

  void Start() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The shutter's roll in degrees, -180..180 (0 shut, 90 up).
  float Roll() const;

 private:
  void SetRoll(float degrees);
};

class Pool : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

class PropsFallControl : public Component {
 public:
  void OnContactEnter(const Collision& contact) override;
};

}  // namespace sky::game
