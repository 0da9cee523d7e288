#include "game/camera/player_camera.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"
#include "game/base/global_constant.h"
#include "game/player/swimming_controller.h"
#include "game/vehicles/bike_rider_death_controller.h"
#include "game/base/status_in_game.h"
#include "game/base/weapon_system.h"
#include "game/player/control_scheme.h"

namespace sky::game {

namespace {

// Look input scale: degrees per frame per unit of input and unit of speed.
constexpr float kLookScale = 0.02f;
// The sway follows the look deltas divided by this, within these bounds (metres).
constexpr float kSwayDivisor = 5.0f;
constexpr float kSwaySmoothTime = 0.1f;
constexpr float kSwaySideLimit = 0.4f;
constexpr float kSwayUpLimit = 0.2f;
// A frame's look input past this (a thousand pixels of mouse motion) is a glitch, not a
// gesture; bounding it keeps the orbit angles and their smoothing finite.
constexpr float kMaxLookInput = 100.0f;
// Looking up brings the camera in by the pitch over this many degrees per metre.
constexpr float kPitchPullIn = 30.0f;
constexpr float kDistanceSmoothTime = 0.2f;
// The camera sits this far in front of the pulled-in point, metres (camera space z).
constexpr float kForwardNudge = 0.1f;


bool IsPerson(const GameObject& object) { return object.CompareTag("Human") || object.CompareTag("staticEnemy"); }

// The person a struck shape belongs to: the shape's own object, or the nearest parent
// that is a person (a ragdoll's shapes sit on the bones under the person's root).
GameObject* PersonOf(GameObject& struck) {
  for (Transform* t = &struck.transform(); t; t = t->parent())
    if (IsPerson(t->gameObject())) return &t->gameObject();
  return nullptr;
}

}  // namespace

void PlayerCamera::Start() {
  GlobalConstant::isPause = false;
  temp_CameraDistance = cameraDistance;
  temp_offset = targetOffset;
  target = scene().FindWithTag("Player");
  Input::setCursorVisible(visibleMouseCursor);
  const Vec3 angles = transform().eulerAngles();
  x = angles.y;
  // Read as a signed angle, so a view tilted slightly up starts slightly up instead of
  // reading 350 degrees and snapping to the lower limit's opposite.
  y = DeltaAngle(0.0f, angles.x);
}

void PlayerCamera::LateUpdate() {
  GameObject* player = target.get();
  if (GlobalConstant::isGameOver || GlobalConstant::isPause || !player) {
    ShowWaterOverlay();
    return;
  }
  const float dt = Time::deltaTime();

  if (GlobalConstant::shootPos) {
    CameraShootingPos();
  } else {
    CameraNormalPos();
  }
  if (!GlobalConstant::isGuidePanel) ReadLookInput();
  DrawLine();
  ClampPitch();

  distance = SmoothDamp(distance, cameraDistance + Clamp(y / kPitchPullIn, -100.0f, 0.0f), distanceVelocity,
                        kDistanceSmoothTime, dt);
  xSmooth = SmoothDamp(xSmooth, x, xVelocity, smoothTime, dt);
  ySmooth = SmoothDamp(ySmooth, y, yVelocity, smoothTime, dt);
  rotation = Quat::Euler(ySmooth, xSmooth, 0);

  Transform& self = transform();
  const Vec3 sway = self.right() * Clamp(xSmooth2, -kSwaySideLimit, kSwaySideLimit) +
                    Vec3::up() * (targetOffset.y - Clamp(ySmooth2, -kSwayUpLimit, kSwayUpLimit));
  // The sway keeps its own smoothing state: sharing the position's makes the two fight,
  // so a running player outruns the camera by metres and the look point drifts ahead.
  targetPos = SmoothDamp(targetPos, sway, swayVelocity, smoothRotate, dt);

  const Vec3 back = rotation * Vec3::back();
  const Vec3 lookPoint = player->transform().position() + targetPos;
  lastLookPoint = lookPoint;
  const float free = AdjustLineOfSight(lookPoint, back);

  self.setRotation(rotation);
  const Vec3 wanted = lookPoint + self.TransformDirection({targetOffset.x, 0, kForwardNudge}) + back * free;
  self.setPosition(SmoothDamp(self.position(), wanted, posVelocity, smoothTime, dt));
  KeepOffPoolSurface();
  ShowWaterOverlay();
}

float PlayerCamera::PoolSurface() const {
  const GameObject* player = target.get();
  const auto* swimmer = player ? player->GetComponent<SwimmingController>() : nullptr;
  return swimmer ? swimmer->upRange : kDefaultPoolSurface;
}

void PlayerCamera::KeepOffPoolSurface() {
  if (poolVolumes <= 0) return;
  // An eye in the water's surface layer sees it edge-on as a hard band across the view:
  // it looks from just above the water or from just under it instead.
  Transform& self = transform();
  Vec3 eye = self.position();
  const float surface = PoolSurface();
  if (eye.y >= surface && eye.y < surface + kSurfaceClearance) eye.y = surface + kSurfaceClearance;
  else if (eye.y < surface && eye.y > surface - kUnderClearance) eye.y = surface - kUnderClearance;
  else return;
  self.setPosition(eye);
}

void PlayerCamera::ShowWaterOverlay() {
  GameObject* overlay = waterImage.get();
  if (!overlay) return;
  // In the sea, always; in a pool, only with the eye under its surface.
  const bool under = seaVolumes > 0 || (poolVolumes > 0 && transform().position().y < PoolSurface());
  if (overlay->activeSelf() != under) overlay->SetActive(under);
}

void PlayerCamera::ReadLookInput() {
  const ControlMode mode = CurrentControlMode();
  if (mode != ControlMode::touch && mode != ControlMode::simple) return;
  float lookX = Input::GetAxis("Mouse X");
  float lookY = Input::GetAxis("Mouse Y");
  // One bad frame of input (infinity, NaN) would leave the camera lost for the rest of
  // the play: it is dropped.
  if (!std::isfinite(lookX) || !std::isfinite(lookY)) return;
  lookX = Clamp(lookX, -kMaxLookInput, kMaxLookInput);
  lookY = Clamp(lookY, -kMaxLookInput, kMaxLookInput);
  x += lookX * xSpeed * kLookScale;
  y -= lookY * ySpeed * kLookScale;
  if (mode == ControlMode::simple) {
    const float dt = Time::deltaTime();
    xSmooth2 = SmoothDamp(xSmooth2, lookX / kSwayDivisor, xSmooth2Velocity, kSwaySmoothTime, dt);
    ySmooth2 = SmoothDamp(ySmooth2, lookY / kSwayDivisor, ySmooth2Velocity, kSwaySmoothTime, dt);
  }
}

void PlayerCamera::ClampPitch() {
  if (y < -360) y += 360;
  if (y > 360) y -= 360;
  y = Clamp(y, yMinLimit, yMaxLimit);
}

void PlayerCamera::CameraShootingPos() {
  cameraDistance = ShotingCameraDistanc;
  targetOffset = ShootingtargetOffset;
}

void PlayerCamera::CameraNormalPos() {
  cameraDistance = temp_CameraDistance;
  targetOffset = temp_offset;
}

float PlayerCamera::AdjustLineOfSight(Vec3 point, Vec3 direction) {
  float free = distance;
  // An empty mask blocks nothing: the camera never pulls in.
  if (lineOfSightMask != 0)
    if (auto hit = Physics::Raycast(point, direction, distance, lineOfSightMask)) free = hit->distance;
  lastFreeDistance = free;
  return free;
}

void PlayerCamera::DrawLine() {
  const Camera* main = Camera::main();
  const Transform& eye = main ? main->transform() : transform();
  auto hit = Physics::Raycast(eye.position(), eye.forward(), Physics::kInfinity, layers::kDefaultRaycastLayers);
  if (!hit) {
    // A shot into the open sky is spent: left pending, it would kill the next person the
    // crosshair passes over.
    GlobalConstant::isFireing = false;
    return;
  }
  GameObject* struck = hit->gameObject ? PersonOf(*hit->gameObject) : nullptr;
  if (!struck) {
    GlobalConstant::isFireing = false;
    humanFront = false;
    return;
  }
  log::Debug("Human on front");
  humanFront = true;
  if (!GlobalConstant::isFireing) return;
  GlobalConstant::isFireing = false;
  if (auto* status = struck->GetComponent<StatusInGame>()) status->hp = 0;
  // A motorbike's rider: the shot wrecks the bike it rides.
  if (auto* rider = struck->GetComponent<BikeRiderDeathController>()) rider->isDead = true;
  Transform* anchor = struck->transform().GetChild(0);
  if (anchor && !hiteEffect.empty() && hiteEffect[0] && WeaponSystem::Pool) {
    GameObject* blood = WeaponSystem::Pool->Spawn(hiteEffect[0], anchor->position(), anchor->rotation());
    if (blood) blood->transform().SetParent(&struck->transform());
  }
}

void PlayerCamera::OnGUI() {
  if (GlobalConstant::isGameOver || GlobalConstant::isOnGunShopingPoint || GlobalConstant::isPause ||
      GlobalConstant::isguide || GlobalConstant::isSucess)
    return;
  if (!crosshairImage) return;
  const int w = crosshairImage->width(), h = crosshairImage->height();
  const Rect rect(static_cast<float>(gui::screenWidth() / 2 - w / 2), static_cast<float>(gui::screenHeight() / 2 - h / 2),
                  static_cast<float>(w), static_cast<float>(h));
  gui::DrawTexture(rect, humanFront ? crosshairImage2 : crosshairImage);
}

void PlayerCamera::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("pool")) ++poolVolumes;
  if (other.CompareTag("water")) ++seaVolumes;
}

void PlayerCamera::OnTriggerExit(Collider& other) {
  if (other.CompareTag("pool") && poolVolumes > 0) --poolVolumes;
  if (other.CompareTag("water") && seaVolumes > 0) --seaVolumes;
}

}  // namespace sky::game
