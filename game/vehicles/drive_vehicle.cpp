/*
 * Takes the player from standing at a vehicle's handle to driving it and back on foot. Staying in
 * a handle volume with a get-in request stores the vehicle's parts and sets a gettingOn flag;
 * Update() then advances that ride frame by frame. For a car, playerCarStatus goes from Idle
 * through the door and seat phases to Sit, then OutCar and CloseDoor, each paced by the animator's
 * normalized time. BackOnFoot() ends the ride, also when the player is ejected or the car
 * disappears. The global flags inCar and isOnVehicle tell the other systems about the ride, so
 * they must be cleared with it.
 */
#include "game/vehicles/drive_vehicle.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/camera/player_camera.h"
#include "game/camera/vehicle_camera.h"
#include "game/core/game_control.h"
#include "game/core/look_at_head.h"
#include "game/core/sound_manger.h"
#include "game/player/third_person_user_control.h"
#include "game/vehicles/bike_components.h"
#include "game/vehicles/boat_controller.h"
#include "game/screens/game_ui.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_contoller.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

namespace {

constexpr float kDoorOpenYaw = 45.0f;  // degrees of an open door about its hinge
constexpr float kFireOnCarSeconds = 3.0f;

// Without a hub the keyboard scheme applies.
ControlMode Mode() { return GameControl::manager ? GameControl::manager->controlMode : ControlMode::simple; }

// Accepts an empty reference and skips the call when the state already matches, so it can be used
// on every step.
void ShowObject(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void HeadLook(GameObject& player, bool on) {
  if (auto* head = player.GetComponentInChildren<LookAtHead>(true)) head->setEnabled(on);
}

}  // namespace

void DriveVehicle::Start() {
  m_Animation = gameObject().GetComponentInChildren<Animator>(true);
  userControl = gameObject().GetComponent<ThirdPersonUserControl>();
  soundMangaer = scene().FindObjectOfType<SoundManger>();
  playerCamera = scene().FindObjectOfType<PlayerCamera>();
  gameUI = scene().FindObjectOfType<GameUI>();
  if (AIContoller::manager) {
    vehicleCamera = AIContoller::manager->vehicleCamera;
    heliCamera = AIContoller::manager->HelicopterCamera;
  }
  // Invoke() in OnTriggerStay finds the method by this string, so both spellings must stay the
  // same.
  RegisterMethod("ResetFireHumanVeriable", [this] { ResetFireHumanVeriable(); });
  // These flags are global and can still hold values from an earlier ride. A leftover isOnVehicle
  // would make busy() true and every handle would be ignored.
  GlobalConstant::inCar = false;
  GlobalConstant::isOnVehicle = false;
  GlobalConstant::isHumanFireOnCar = false;
  GlobalConstant::IsPlayerInHeli = false;
}

bool DriveVehicle::busy() const {
  return gettingOnCar || gettingOnBike || gettingOnHeli || GlobalConstant::isOnVehicle;
}

// In the keyboard scheme the same key asks for getting in and getting out. In the others
// GameControl::driving is a standing wish: true asks to get in, false to get out.
bool DriveVehicle::GetInRequest() const {
  return Mode() == ControlMode::simple ? Input::GetKey(KeyCode::F) : GameControl::driving;
}

bool DriveVehicle::GetOutRequest() const {
  return Mode() == ControlMode::simple ? Input::GetKey(KeyCode::F) : !GameControl::driving;
}

void DriveVehicle::Update() {
  if (gettingOnCar) GetinCar();
  else if (gettingOnBike) GetinBike();
  else if (gettingOnHeli) GetinHeli();
}

// Handled while staying, not on entry, so the player can stand at the door and ask at any later
// moment.
void DriveVehicle::OnTriggerStay(Collider& other) {
  // A ride under way (or its start) ignores every other handle: driving past a parked car
  // must not take it over.
  if (busy()) return;
  if (other.gameObject().CompareTag("HandleTriggerHeli")) {
    HeliHandle(other);
    return;
  }
  if (!other.gameObject().CompareTag("HandleTrigger")) return;
  GameControl* hub = GameControl::manager;
  if (hub) ShowObject(hub->getInVehicle, true);
  if (!GetInRequest()) return;
  HeadLook(gameObject(), false);
  // The handle is a child somewhere below the vehicle, while the components looked up here sit on
  // its root.
  GameObject& root = other.transform().root().gameObject();
  m_AIVehicle = root.GetComponent<AIVehicle>();
  // A vehicle without an AIVehicle counts as a car here.
  GlobalConstant::inCar = !(m_AIVehicle && m_AIVehicle->isBike);
  GlobalConstant::isHumanFireOnCar = true;
  Invoke("ResetFireHumanVeriable", kFireOnCarSeconds);
  if (userControl) userControl->GunHide();
  if (root.GetComponent<CarComponents>()) {
    TakeCar(root);
    if (hub) ShowObject(hub->getInVehicle, false);
  } else if (root.GetComponent<BikeComponents>()) {
    TakeBike(root);
    if (hub) ShowObject(hub->getInVehicle, false);
  }
}

// Only stores the car's parts and resets the sequence; the player first moves in the next
// GetinCar(). The root must have a CarComponents, which the caller has checked. Clearing
// cameraPlaced lets the camera be placed afresh behind this car.
void DriveVehicle::TakeCar(GameObject& root) {
  carComponents = root.GetComponent<CarComponents>();
  m_AIVehicle = root.GetComponent<AIVehicle>();
  m_VehicleControl = root.GetComponent<VehicleControl>();
  door = carComponents->door;
  handleTrigger = carComponents->handleTrigger;
  sitPoint = carComponents->sitPoint;
  gettingOnCar = true;
  gettingOnBike = false;
  GlobalConstant::isOnBike = false;
  playerCarStatus = PlayerCarStatus::Idle;
  cameraPlaced = false;
}

void DriveVehicle::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("HandleTrigger") && !other.gameObject().CompareTag("HandleTriggerHeli")) return;
  log::Debug("Trigger not Call");
  if (GameControl* hub = GameControl::manager) ShowObject(hub->getInVehicle, false);
  // Leaving the volume during a ride must not bring the gun back; BackOnFoot() does that at the
  // end.
  if (!busy() && userControl) userControl->GunShow();
}

// With false the player stops acting as a walking body: control, motor, obstacle and collision
// shape go off and the rigidbody turns kinematic, so the seat can carry the player and WalkTo()
// can set the position directly. BackOnFoot() reverses it.
void DriveVehicle::ComponentsStatus(bool status) {
  CharacterComponents& c = characterComponents;
  if (auto* control = c.myThirdPersonUserControl.get()) control->setEnabled(status);
  if (auto* motor = c.myThirdPersonCharacter.get()) motor->setEnabled(status);
  if (auto* obstacle = c.myNavObstacle.get()) obstacle->setEnabled(status);
  if (auto* body = c.myPhysicsBody.get()) {
    if (body->isKinematic() == status) body->setIsKinematic(!status);
    body->setInterpolate(status);
  }
  if (auto* shape = c.myCollisionShape.get()) shape->setEnabled(status);
}

void DriveVehicle::incarSoundPlay() {
  if (GlobalConstant::isGameOver) return;
  if (SoundManger* sounds = soundMangaer.get()) sounds->InCarSound();
}

void DriveVehicle::ResetFireHumanVeriable() { GlobalConstant::isHumanFireOnCar = false; }

// 1 means the state has played through once. Without an animator it is 1 from the start, so the
// phases still advance one after the other instead of waiting for a clip.
float DriveVehicle::StateTime() const {
  const Animator* animator = m_Animation.get();
  return animator ? animator->normalizedTime() : 1.0f;
}

// Rewinds the current state to 0, so the time windows of the next phase do not start from the
// finished phase's 1.
void DriveVehicle::Restart() {
  if (Animator* animator = m_Animation.get()) animator->Play(animator->currentStateName(), 0, 0);
}

void DriveVehicle::SetCarStatus(float value) {
  if (Animator* animator = m_Animation.get()) animator->SetFloat("CarStatus", value);
}

void DriveVehicle::PlayDoorSound(bool open) {
  // The car may have no controller (or no sound): then the door is silent.
  const VehicleControl* car = m_VehicleControl.get();
  if (!car) return;
  if (AudioSource* sound = (open ? car->carSounds.openDoor : car->carSounds.closeDoor).get()) sound->Play();
}

// One frame's move towards the point at constant speed; call it each frame until it returns true.
// Position and rotation advance separately, and both must have arrived.
bool DriveVehicle::WalkTo(const GameObject& point) {
  Transform& self = transform();
  const Transform& goal = point.transform();
  const float dt = Time::deltaTime();
  self.setPosition(MoveTowards(self.position(), goal.position(), kWalkSpeed * dt));
  self.setRotation(RotateTowards(self.rotation(), goal.rotation(), kTurnSpeed * dt));
  // The limit is a squared distance, so 1e-10 means 0.00001 m. The dot product is taken as
  // absolute because a quaternion and its negative are the same rotation; 0.999999 allows about
  // 0.16 degrees.
  return (self.position() - goal.position()).sqrMagnitude() < 1e-10f &&
         std::fabs(Dot(self.rotation(), goal.rotation())) > 0.999999f;
}

// Turns the door by one frame's share, with rate in degrees per second: 45 degrees at 300 take
// 0.15 s. The callers' time windows may end before the door arrives, so the closing phases set the
// shut rotation outright.
void DriveVehicle::SwingDoor(GameObject* which, float yaw, float rate) {
  if (!which) return;
  Transform& t = which->transform();
  t.setLocalRotation(RotateTowards(t.localRotation(), Quat::Euler(0, yaw, 0), rate * Time::deltaTime()));
}

// Called on every frame of Sit, so the switches are guarded and the placing behind the car happens
// once per ride. The player's orbit camera is on exactly when the car camera is asked to be off.
void DriveVehicle::CarCameraOn(bool on) {
  if (PlayerCamera* orbit = playerCamera.get()) {
    GameObject& lens = orbit->gameObject();
    if (lens.activeSelf() == on) lens.SetActive(!on);
  }
  VehicleCamera* camera = vehicleCamera.get();
  if (!camera) return;
  if (on) {
    if (const CarComponents* parts = carComponents.get()) {
      // Written again on each seated frame, so the car's settings win over values changed on the
      // camera itself.
      camera->cameraSwitchView = parts->cameraViewSetting.cameraViews;
      camera->distance = parts->cameraViewSetting.distance;
      camera->height = parts->cameraViewSetting.height;
      camera->Angle = parts->cameraViewSetting.Angle;
      camera->target = &parts->transform().root().gameObject();
    }
  }
  GameObject& object = camera->gameObject();
  if (object.activeSelf() != on) object.SetActive(on);
  if (on && !cameraPlaced && camera->target) {
    // Behind the car at its height from the first frame, then damped from there.
    const Transform& car = camera->target->transform();
    camera->transform().setPosition(car.position() - car.forward() * camera->distance +
                                    Vec3{0, camera->height, 0});
    camera->transform().LookAt(car.position());
    cameraPlaced = true;
  }
}

// Runs one frame of the climb and returns true just once, on the frame the player is seated. t is
// the animator time read before this frame's changes; a phase that calls Restart() is therefore
// followed by one that reads a fresh time on the next frame.
bool DriveVehicle::ClimbIn(float t, GameObject& handle, GameObject& seat) {
  Animator* animator = m_Animation.get();
  switch (playerCarStatus) {
    case PlayerCarStatus::Idle:
      // As a child of the seat, the player moves along if the car is still rolling.
      if (transform().parent() != &seat.transform()) transform().SetParent(&seat.transform());
      ComponentsStatus(false);
      if (WalkTo(handle)) {
        Restart();
        SetCarStatus(1);
        if (animator) {
          animator->SetBool("DriveCar", true);
          animator->Play("Drive Car", 0, 0);
        }
        PlayDoorSound(true);
        playerCarStatus = PlayerCarStatus::OpenDoor;
      }
      break;
    case PlayerCarStatus::OpenDoor:
      GlobalConstant::isOnVehicle = true;
      if (t > 0.6f && t < 1) SwingDoor(door.get(), kDoorOpenYaw, 300);
      // A finished clip is not enough: the phase also waits until the animator has left the "Drive
      // Car" state.
      if (t >= 1 && !(animator && animator->IsName("Drive Car"))) {
        SetCarStatus(2);
        Restart();
        playerCarStatus = PlayerCarStatus::inCar;
      }
      break;
    case PlayerCarStatus::inCar:
      GlobalConstant::isOnVehicle = true;
      if (carComponents) carComponents->driving = false;
      // The first 30 % turns the player in line with the seat, which is the parent, so the
      // identity is the seat's own direction. The rest slides the player onto it.
      if (t <= 0.3f) {
        transform().setLocalRotation(RotateTowards(transform().localRotation(), Quat::identity(), 500 * Time::deltaTime()));
      } else if (t < 1) {
        WalkTo(seat);
      }
      if (t >= 1) {
        SetCarStatus(3);
        Restart();
        playerCarStatus = PlayerCarStatus::RollDoor;
      }
      break;
    case PlayerCarStatus::RollDoor:
      if (t > 0.5f && t < 1) SwingDoor(door.get(), 0, 250);
      if (t >= 1) {
        // Seated: the player sits exactly on the seat, the door shut.
        transform().SetPositionAndRotation(seat.transform().position(), seat.transform().rotation());
        if (GameObject* d = door.get()) d->transform().setLocalRotation(Quat::identity());
        SetCarStatus(4);
        Restart();
        PlayDoorSound(false);
        playerCarStatus = PlayerCarStatus::Sit;
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

void DriveVehicle::GetinCar() {
  Animator* animator = m_Animation.get();
  GameObject* handle = handleTrigger.get();
  GameObject* seat = sitPoint.get();
  if (!handle || !seat) {
    // The car went away under the player: back on foot where the player is.
    log::Warning("DriveVehicle: the car being entered is gone; back on foot");
    BackOnFoot(nullptr);
    return;
  }
  const float t = StateTime();
  // This relies on the enum's order: the climbing phases must be declared before Sit, and the
  // leaving phases after it.
  if (playerCarStatus < PlayerCarStatus::Sit) {
    if (ClimbIn(t, *handle, *seat)) incarSoundPlay();
    return;
  }
  switch (playerCarStatus) {
    case PlayerCarStatus::Sit:
      GlobalConstant::isOnVehicle = true;
      CarCameraOn(true);
      if (m_AIVehicle) m_AIVehicle->vehicleStatus = VehicleStatus::Player;
      // Water ends the ride without a request and without asking CanGetOutHere(), so this test has
      // to come before the normal way out.
      if (GlobalConstant::isCarInWater) {
        ShowFlyControl(false);
        if (GameUI* hud = gameUI.get()) hud->FlySliderToMinimum();
        SetCarStatus(5);
        Restart();
        if (m_AIVehicle) m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
        PlayDoorSound(true);
        GameControl::driving = false;  // so the next handle does not pull the player in untouched
        playerCarStatus = PlayerCarStatus::OutCar;
        if (SoundManger* sounds = soundMangaer.get()) sounds->GamePlay();
      } else if (GetOutRequest() && CanGetOutHere()) {
        SetCarStatus(5);
        Restart();
        PlayDoorSound(true);
        playerCarStatus = PlayerCarStatus::OutCar;
        if (SoundManger* sounds = soundMangaer.get()) sounds->GamePlay();  // once, as the player leaves
      }
      break;
    case PlayerCarStatus::OutCar:
      HeadLook(gameObject(), true);
      // Left set, this flag would end the next ride on its first seated frame.
      GlobalConstant::isCarInWater = false;
      if (m_AIVehicle) m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
      if (t > 0.1f && t <= 0.3f) SwingDoor(door.get(), kDoorOpenYaw, 250);
      // The handle's position is read anew each frame, so the player still reaches the door if the
      // car rolls on.
      if (t > 0.3f && t < 1) WalkTo(*handle);
      if (t >= 1) {
        SetCarStatus(6);
        Restart();
        playerCarStatus = PlayerCarStatus::CloseDoor;
      }
      break;
    case PlayerCarStatus::CloseDoor:
      CarCameraOn(false);
      WalkTo(*handle);
      if (t > 0.2f && t <= 0.5f) {
        SwingDoor(door.get(), 0, 250);
        if (animator) animator->SetBool("DriveCar", false);
      }
      // Finishes what the window above may not have done. If a slow frame takes t from 0.18 to
      // 0.52, the window is skipped, yet the door is shut here and BackOnFoot() clears DriveCar.
      if (t > 0.5f) {
        if (GameObject* d = door.get()) d->transform().setLocalRotation(Quat::identity());
        PlayDoorSound(false);
        BackOnFoot(handle);
      }
      break;
    default:  // climbing in: ClimbIn
      break;
  }
}

bool DriveVehicle::CanGetOutHere() const {
  // A boat is left only where its handle point stands over the pier or the quay.
  const CarComponents* parts = carComponents.get();
  const GameObject* handle = handleTrigger.get();
  const BoatController* boat = parts ? parts->GetComponent<BoatController>() : nullptr;
  // Anything without a BoatController can be left anywhere; a boat whose handle is gone cannot be
  // left this way.
  return !boat || (handle && boat->CanLandAt(*handle));
}

// Ends a car or helicopter ride at once, in whatever phase it is, without the door phases. It does
// nothing on foot or on a bike.
void DriveVehicle::EjectFromCar() {
  if (!gettingOnCar && !gettingOnHeli) return;
  if (gettingOnHeli) {
    GlobalConstant::IsPlayerInHeli = false;
    HelicopterEngine(false);
    ShowFlyControl(false);
  }
  if (m_AIVehicle && m_AIVehicle->vehicleStatus == VehicleStatus::Player)
    m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
  // Otherwise the handle the player is put down beside would read the standing wish and start the
  // ride again.
  GameControl::driving = false;
  BackOnFoot(handleTrigger.get());
}

// The common end of car and helicopter rides. With a null point the player is not moved to a
// handle, which is how a vanished car is handled.
void DriveVehicle::BackOnFoot(const GameObject* at) {
  gettingOnCar = false;
  gettingOnHeli = false;
  transform().SetParent(nullptr);
  if (at) transform().SetPositionAndRotation(at->transform().position(), transform().rotation());
  // Changes only a vehicle still marked as the player's; a status already set to something else
  // stays.
  if (m_AIVehicle && m_AIVehicle->vehicleStatus == VehicleStatus::Player)
    m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
  ComponentsStatus(true);
  CarCameraOn(false);
  HeliCameraOn(false);
  HeliWeapon(false);
  GunHolder(true);
  ShowFlyControl(false);  // a flying car left in road mode still showed it
  // Keeps the heading and drops the tilt taken over from the car: angles of 10, 90, 5 become 0,
  // 90, 0, so the player stands upright after leaving on a slope.
  const float yaw = transform().eulerAngles().y;
  transform().setEulerAngles({0, yaw, 0});
  playerCarStatus = PlayerCarStatus::Idle;
  // Together with the gettingOn flags cleared above, this makes busy() false again, so handles
  // respond.
  GlobalConstant::isOnVehicle = false;
  GlobalConstant::inCar = false;
  HeadLook(gameObject(), true);
  if (Animator* animator = m_Animation.get()) {
    animator->SetBool("DriveCar", false);
    animator->SetFloat("CarStatus", 0);
  }
  if (userControl) userControl->GunShow();
}

}  // namespace sky::game
