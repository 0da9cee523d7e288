// The per-car record that the rest of the game reads to handle a car: the handle points
// (where the player gets in and is put down), doors, seats, the NPC driver, the camera
// settings, and the flying car's wings, guns and helicopter weapon. It also runs three
// pieces of the car's own behaviour:
// - a flying car (one with a HelicopterController) switches between road mode (the drive
//   controller drives) and flying mode (the helicopter controller flies it) following the
//   control hub's toggle while the player drives it; its helicopter controller is on only
//   while the player sits in it, so a car left in flying mode stays where it is;
// - the NPC driver is pulled out when the player takes the car: dropped beside the door as
//   a ragdoll, a scream, removed 10 s later;
// - a ring flown through counts once in the kill tally, for the player's car only; a pool
//   makes the car impossible to enter. Sits on the car's root. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class AIVehicle;
class ExplosionOnFlyCollision;
class HelicopterController;
class VehicleControl;

class CarComponents : public Component {
 public:
  static constexpr float kCollisionPartDelay = 5;  // s in the air before a crash destroys the car
  static constexpr float kDriverRemoval = 10;      // s a pulled-out driver lies there
  static constexpr float kDriverOffset = 1.2f;     // m along world -x from the handle point

  struct CameraViewSetting {
    std::vector<Ref<GameObject>> cameraViews;  // alternative camera placements
    float distance = 6;                        // m behind the car
    float height = 2;                          // m of the look point over the car's origin
    float Angle = 20;                          // degrees, not used by the camera
  };

  std::string className;           // the car class (cars.json) it was built as
  Ref<GameObject> handleTrigger;   // the driver's handle point, inside its handle volume
  Ref<GameObject> handleTrigger2;  // the passenger's handle point
  Ref<GameObject> door;            // the driver's door (turned about its hinge)
  Ref<GameObject> door2nd;         // the passenger's door
  Ref<GameObject> sitPoint;        // the driver's seat
  Ref<GameObject> sitPoint2;       // the passenger's seat
  Ref<GameObject> driver;          // the NPC driver model, may be absent
  Ref<GameObject> HeliWeapon;      // the helicopter weapon object
  Ref<GameObject> weaponBoxes;     // cargo shown at a weapon pick-up point
  std::vector<AudioClipPtr> deathSoundClips;  // one plays when the driver is pulled out
  CameraViewSetting cameraViewSetting;
  Ref<GameObject> freeText;        // a label, hidden at start
  Ref<GameObject> wingsObj;        // the flying car's wings (animator bool "isFlyingControlOn")
  Ref<GameObject> vehicleGuns;     // guns shown in flying mode
  Ref<VehicleControl> carControl;  // found at start
  Ref<HelicopterController> heliController;  // found at start; only flying cars have one
  Ref<ExplosionOnFlyCollision> explosionControll;  // the crash rule of flying mode
  Ref<Rigidbody> physicsBody;      // found at start
  Ref<AIVehicle> aIVehicel;        // found at start: its status 3 means the player drives
  bool driving = true;             // the NPC driver still sits in the car
  float temDistnce = 0;            // the camera distance at start
  bool isCarFlying = false;        // the car is in flying mode

  // The body back in road mode (the flying mode's values live on with the builder).
  float flyingMass = 1000, flyingDrag = 1, flyingAngularDrag = 4;
  float roadMass = 4000, roadDrag = 0.01f, roadAngularDrag = 0.05f;

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // 5 s into flying mode: arms the crash rule if the car still flies.
  void CollisionPartOn();
  // True for a flying car: a car with a helicopter controller of its own (the helicopter's
  // controller is the get-in machine's to switch).
  bool canFly() const;

 private:
  bool PlayerDrives() const;
  void FlyingMode();
  void RoadMode();
  void PullDriverOut();
  Ref<GameObject> lastRing;  // the ring counted last (its other shapes must not count again)
};

}  // namespace sky::game
