// The player's way into and out of vehicles. It watches the handle volumes the player
// stands in, shows the get-in button, and once the player asks to get in runs the car's
// get-in machine every frame: walk to the handle point, open the door, climb in, close it,
// sit and drive (the car takes the player's controls and the car camera takes over), and
// back out onto the handle point. The states are paced by the character's animation
// (layer 0's normalized time). A boat rides through the car machine too (its parts have no
// door) and is left only at the pier. The helicopter machine (drive_vehicle_heli.cpp) is
// the car machine with the helicopter camera, the fly controls and the helicopter's
// weapon; it also takes flying cars, which switch between it and the car machine with the
// fly button. The bike's machine (drive_vehicle_bike.cpp) has no door: walk to the handle
// point, climb on, ride, climb off. Main thread only.
#pragma once

#include "engine/anim/animator.h"
#include "engine/motor/third_person_character.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class AIVehicle;
class BikeComponents;
class BikeControl;
class CarComponents;
class FollowTargetCamera;
class GameUI;
class PlayerCamera;
class SoundManger;
class ThirdPersonUserControl;
class VehicleCamera;
class VehicleControl;

enum class PlayerCarStatus : int { Idle = 0, OpenDoor = 1, inCar = 2, RollDoor = 3, Sit = 4, OutCar = 5, CloseDoor = 6 };
enum class PlayerBikeStatus : int { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3 };

class DriveVehicle : public Component {
 public:
  // Walking to a point: metres per second and degrees per second.
  static constexpr float kWalkSpeed = 3.0f;
  static constexpr float kTurnSpeed = 250.0f;

  // The player's own parts, switched off while riding.
  struct CharacterComponents {
    Ref<Rigidbody> myPhysicsBody;
    Ref<Collider> myCollisionShape;
    Ref<NavMeshObstacle> myNavObstacle;
    Ref<ThirdPersonCharacter> myThirdPersonCharacter;
    Ref<ThirdPersonUserControl> myThirdPersonUserControl;
  };

  CharacterComponents characterComponents;
  PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
  PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
  bool gettingOnCar = false;   // the car machine runs
  bool gettingOnBike = false;  // the bike machine runs (with the bikes)
  Ref<Animator> m_Animation;
  Ref<CarComponents> carComponents;
  Ref<BikeComponents> bikeComponents;  // of the bike being ridden
  Ref<AIVehicle> m_AIVehicle;
  Ref<VehicleControl> m_VehicleControl;
  Ref<BikeControl> m_BikeControl;      // of the bike being ridden; only kept
  Ref<GameObject> handleTrigger;  // where the player stands to get in, and is put down
  Ref<GameObject> door;
  Ref<GameObject> sitPoint;
  Ref<SoundManger> soundMangaer;
  Ref<ThirdPersonUserControl> userControl;
  Ref<Rigidbody> heliRig;      // the helicopter's body, stored on approach
  Ref<GameUI> gameUI;          // the HUD (fly control panel and slider)
  float currentHight = 0;      // the fly slider's value when a flying car went back to the road
  bool gettingOnHeli = false;  // the helicopter machine runs

  void Start() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // One frame of the car machine.
  void GetinCar();
  // One frame of the bike machine (drive_vehicle_bike.cpp).
  void GetinBike();
  // The climb in that cars, boats and the helicopter share: walk to the handle, open the
  // door, get in, shut it. True on the frame the player is seated.
  bool ClimbIn(float t, GameObject& handle, GameObject& seat);
  // One frame of the helicopter machine.
  void GetinHeli();
  // True while the player sits at the wheel of a car that can fly.
  bool InFlyingCar() const;
  // The player's own parts on (on foot) or off (riding).
  void ComponentsStatus(bool status);
  // The next in-car radio track, unless the play is over.
  void incarSoundPlay();
  void ResetFireHumanVeriable();
  // Back to road driving for the current flying car.
  void SwitchCarControl();
  // Flight control for the current flying car.
  void SwitchHeliControl();

  // Puts the player out of the car at once, on foot at the handle point with the orbit
  // camera back and the car left empty: what a car about to be destroyed (its explosion)
  // calls first, so the player is not destroyed with it. Nothing while no car machine runs.
  void EjectFromCar();

  // True while any machine runs or the player rides: handle volumes are not taken then.
  bool busy() const;

 private:
  bool GetInRequest() const;
  bool GetOutRequest() const;
  // Getting out is possible here: always from a car, from a boat only at the pier.
  bool CanGetOutHere() const;
  float StateTime() const;
  void Restart();
  void SetCarStatus(float value);
  void PlayDoorSound(bool open);
  bool WalkTo(const GameObject& point);
  void SwingDoor(GameObject* which, float yaw, float rate);
  void CarCameraOn(bool on);
  void TakeCar(GameObject& root);
  // --- drive_vehicle_bike.cpp ---
  void TakeBike(GameObject& root);
  void BikeCameraOn(bool on);
  // The bike machine's end: on foot where the player stands, the ride undone.
  void OffBike();
  // A "HandleTriggerHeli" volume: the helicopter machine on a get-in request.
  void HeliHandle(Collider& other);
  void HeliCameraOn(bool on);
  void ShowFlyControl(bool shown);
  void GunHolder(bool shown);
  void HeliWeapon(bool shown);
  // The helicopter's own controller (not a flying car's) follows the pilot's seat.
  void HelicopterEngine(bool on);
  // The car machine's end: on foot at `at`, everything of the ride undone.
  void BackOnFoot(const GameObject* at);

  Ref<PlayerCamera> playerCamera;    // the orbit camera, switched off while driving
  Ref<VehicleCamera> vehicleCamera;  // the car camera
  Ref<FollowTargetCamera> heliCamera;  // the helicopter and flying cars' camera
  bool cameraPlaced = false;         // the car camera has been put behind this ride's car
  bool heliCameraPlaced = false;     // the same for the helicopter camera
};

}  // namespace sky::game
