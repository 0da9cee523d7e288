/*
 * Turns player input into animator flags, gun visibility and a move for the character motor.
 * Update latches jump presses; FixedUpdate runs the step of the current control scheme, which
 * fills h and v and handles firing, sprinting and control switches, and then calls Move. Order
 * matters within a step: the axes are read first, the sprint may override v, and Move reads the
 * result last. Gun choice, ammunition, reloading and firing state are shared with other code
 * through GlobalConstant, so they are read afresh instead of being cached here.
 */
#include "game/player/third_person_user_control.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/motor/third_person_character.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game/core/arrow_manager.h"
#include "game/core/data.h"
#include "game/core/global_constant.h"
#include "game/player/control_scheme.h"
#include "game/player/face_camera.h"

namespace sky::game {

namespace {

// An unset or vanished reference is skipped, so optional scene objects may be left unassigned.
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// The first owned gun, or gun 0 when the saved list is empty.
int FirstOwnedGun(const std::vector<int32_t>& owned) { return owned.empty() ? 0 : owned.front(); }

}  // namespace

ThirdPersonUserControl::ThirdPersonUserControl() {
  // Scene bindings reach the handlers by name: scheduled calls, and animation events,
  // which arrive as messages to the character's components.
  const std::pair<const char*, void (ThirdPersonUserControl::*)()> handlers[] = {
      {"ShootinControl", &ThirdPersonUserControl::ShootinControl},
      {"GunHide", &ThirdPersonUserControl::GunHide},
      {"GunShow", &ThirdPersonUserControl::GunShow},
      {"HideAllGuns", &ThirdPersonUserControl::HideAllGuns},
  };
  for (const auto& [name, method] : handlers) {
    auto handler = method;  // clang before 16 cannot capture a structured binding
    RegisterMethod(name, [this, handler] { (this->*handler)(); });
    OnMessage(name, std::function<void()>([this, handler] { (this->*handler)(); }));
  }
}

void ThirdPersonUserControl::Start() {
  // These flags are global and can outlast a scene, so a new player starts with no reload, shoot
  // control or firing pose left over.
  GlobalConstant::isReloadingTime = false;
  GlobalConstant::isShootControlOn = false;
  GlobalConstant::shootPos = false;
  anim = GetComponent<Animator>();
  if (Camera* camera = Camera::main()) {
    m_Cam = &camera->gameObject();
    TPSCamera = camera;
  } else {
    log::Warning(kNoCameraWarning);
  }
  m_Character = GetComponent<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::Update() {
  SetAnimBool("isReloading", GlobalConstant::isReloadingTime);
  const ControlMode mode = CurrentControlMode();
  // The latch keeps a press made between two physics steps for the next one.
  if (!m_Jump && (mode == ControlMode::touch || mode == ControlMode::simple)) m_Jump = Input::GetButtonDown("Jump");
}

void ThirdPersonUserControl::FixedUpdate() {
  bool goOn = true;
  switch (CurrentControlMode()) {
    case ControlMode::touch: goOn = TouchStep(); break;
    case ControlMode::simple: goOn = KeyboardStep(); break;
  }
  // Only Move clears m_Jump, so a step that skips it keeps the press for a later one.
  if (goOn) Move();
}

// The guide blocks movement and sprinting here, but firing and the control buttons are still
// handled.
bool ThirdPersonUserControl::TouchStep() {
  if (GlobalConstant::isguide) {
    h = v = 0;
  } else {
    h = Input::GetAxis("Horizontal");
    v = Input::GetAxis("Vertical");
  }
  UpdateSwimmingSound();

  if (GlobalConstant::isShootControlOn) {
    if (!Input::GetButton("Fire1")) {
      StopFiring();
    } else if (GlobalConstant::ammoCount > 0) {
      if (!FireStep()) return false;
    }
  }

  UpdateSprint(Input::GetButton("Run") && GlobalConstant::playerStamina > 0 && !GlobalConstant::isguide);

  // While once is set, further presses do nothing, so they cannot put the player back on the first
  // gun; the fight button clears it.
  if (Input::GetButtonDown("SwichControlShoot") && !once) TakeShootControlFromButton();
  if (Input::GetButtonDown("SwichControlFight")) {
    once = false;
    GlobalConstant::isShootControlOn = false;
    HideAllGuns();
  }
  if (GlobalConstant::isSwitchButtonPress) {
    ShowCurrentGun();
    // The flag is a one-time request from other code, cleared here so the models are switched once
    // per request.
    GlobalConstant::isSwitchButtonPress = false;
  }
  return true;
}

bool ThirdPersonUserControl::KeyboardStep() {
  if (Input::GetKey(KeyCode::L)) {
    // Leaving a gym exercise.
    GlobalConstant::isBicepEquipment = false;
    GlobalConstant::isWeightEquipment = false;
    for (const Ref<GameObject>& prop : gymEquipment) Show(prop, false);
    SetAnimBool("exbicep", false);
    SetAnimBool("exweight", false);
    SetAnimBool("exrunning", false);
  }
  SetAnimBool("isDance", Input::GetKey(KeyCode::K));
  // Repeated every step in shoot control, so a change of CurrrentGun made elsewhere shows up
  // without a request flag.
  if (GlobalConstant::isShootControlOn) ShowCurrentGun();

  h = Input::GetAxis("Horizontal");
  v = Input::GetAxis("Vertical");
  UpdateSwimmingSound();

  // The keyboard fires whatever the control state and the ammunition.
  if (!Input::GetKey(KeyCode::V)) {
    StopFiring();
  } else {
    SetAnimBool(FiringParameter(), true);
    GlobalConstant::shootPos = true;
    if (!FireStep()) return false;
  }

  UpdateSprint(Input::GetKey(KeyCode::LeftShift) && GlobalConstant::playerStamina > 0);

  // Acts for as long as the key is held, so CurrrentGun is set back to the first owned gun, or gun
  // 0 in shooting mode, on every such step.
  if (Input::GetKey(KeyCode::B)) {
    ShootinControl();
    listGun = Data::Instance().GetPurchaseItemList();
  }
  if (Input::GetKeyDown(KeyCode::T)) {
    GlobalConstant::isShootControlOn = false;
    HideAllGuns();
  }
  return true;
}

// Animation, firing pose and turning start at once, while the muzzle flash waits for the
// countdown. With 0.05 s left and steps of 0.02 s, the countdown goes to 0.03, 0.01 and -0.01, so
// the third step is the first to get past it.
bool ThirdPersonUserControl::FireStep() {
  const float step = Time::deltaTime();
  SetAnimBool(FiringParameter(), true);
  GlobalConstant::shootPos = true;
  TurnTowardsCameraHeading(transform(), TPSCamera.get(), step);

  // The player stands until the first-shot countdown has run out.
  GlobalConstant::firtFireTime -= step;
  if (GlobalConstant::firtFireTime >= 0) return false;

  const int gun = GlobalConstant::CurrrentGun;
  // A gun without a muzzle entry is reported once and gets no flash, but true is returned so the
  // player can still move.
  if (gun < 0 || gun >= static_cast<int>(firMuzzules.size())) {
    if (!warnedGunIndex) log::Warning("ThirdPersonUserControl: no muzzle flash for gun " + std::to_string(gun));
    warnedGunIndex = true;
    return true;
  }
  const double now = Time::time();
  // nextFireTime holds the time of the last flash, not the next. With a fireRate of 0.1 and a
  // flash at 5.0 s, the next comes on the first step after 5.1 s; steps between hide it, so a
  // flash lasts about one step.
  if (now > nextFireTime + firMuzzules[gun].fireRate) {
    nextFireTime = now;
    // A reload keeps the flash hidden but still uses up the interval.
    SetMuzzleShown(!GlobalConstant::isReloadingTime);
  } else {
    SetMuzzleShown(false);
  }
  return true;
}

// Called on every step without the fire input, so it must stay harmless when nothing was firing.
void ThirdPersonUserControl::StopFiring() {
  SetAnimBool(FiringParameter(), false);
  GlobalConstant::shootPos = false;
  SetMuzzleShown(false);
}

// Must run after the axes are read and before Move, because it replaces v. The multiplier is
// written in both cases, so it falls back to normalSpeed on the first step without a sprint.
void ThirdPersonUserControl::UpdateSprint(bool wanted) {
  if (wanted) {
    SetAnimBool("isRunFast", true);
    v = 1;  // a sprint always runs forward
    if (ThirdPersonCharacter* motor = m_Character.get()) motor->moveSpeedMultiplier = fastSpeed;
    isRun = true;
    GlobalConstant::isFastRunnig = true;
  } else {
    SetAnimBool("isRunFast", false);
    isRun = false;
    if (ThirdPersonCharacter* motor = m_Character.get()) motor->moveSpeedMultiplier = normalSpeed;
    GlobalConstant::isFastRunnig = false;
  }
}

void ThirdPersonUserControl::UpdateSwimmingSound() {
  Show(swimingSoundSource, GlobalConstant::isSwmming && (h > 0 || v > 0));
}

void ThirdPersonUserControl::TakeShootControlFromButton() {
  once = true;
  // Read once, so the chosen gun and listGun come from the same list.
  const std::vector<int32_t> owned = Data::Instance().GetPurchaseItemList();
  GlobalConstant::CurrrentGun = GlobalConstant::isShootingMode ? 0 : FirstOwnedGun(owned);
  GlobalConstant::isShootControlOn = true;
  ShowCurrentGun();
  listGun = owned;
}

// Unlike the touch button's path, this also raises isChangeControllToFire and leaves once and
// listGun alone; the keyboard step fills listGun itself.
void ThirdPersonUserControl::ShootinControl() {
  GlobalConstant::CurrrentGun = GlobalConstant::isShootingMode ? 0 : FirstOwnedGun(Data::Instance().GetPurchaseItemList());
  GlobalConstant::isShootControlOn = true;
  GlobalConstant::isChangeControllToFire = true;
  ShowCurrentGun();
}

// The arrow is handled in both control states, but the guns are hidden only in shoot control.
void ThirdPersonUserControl::GunHide() {
  if (ArrowManager* arrow = gameObject().GetComponentInChildren<ArrowManager>()) arrow->BagOf();
  if (GlobalConstant::isShootControlOn) HideAllGuns();
}

void ThirdPersonUserControl::GunShow() {
  if (GlobalConstant::isShootControlOn) ShowCurrentGun();
}

void ThirdPersonUserControl::HideAllGuns() {
  for (const Ref<GameObject>& gun : GunsObjects) Show(gun, false);
}

void ThirdPersonUserControl::ShowCurrentGun() {
  // Hiding every model first leaves at most one visible, and none when the index has no model.
  HideAllGuns();
  const int gun = GlobalConstant::CurrrentGun;
  if (gun >= 0 && gun < static_cast<int>(GunsObjects.size())) {
    Show(GunsObjects[gun], true);
  } else if (!warnedGunIndex) {
    log::Warning("ThirdPersonUserControl: no gun model for gun " + std::to_string(gun));
    // The flag is shared with FireStep, so a bad index is logged once in all, whichever finds it
    // first.
    warnedGunIndex = true;
  }
}

void ThirdPersonUserControl::SetMuzzleShown(bool shown) {
  const int gun = GlobalConstant::CurrrentGun;
  if (gun >= 0 && gun < static_cast<int>(firMuzzules.size())) Show(firMuzzules[gun].firMuzzul, shown);
}

void ThirdPersonUserControl::Move() {
  const bool crouch = Input::GetKey(KeyCode::C);
  if (GameObject* cam = m_Cam.get()) {
    const Vec3 forward = Scale(cam->transform().forward(), {1, 0, 1});
    // Dropping y and scaling back to length 1 keeps the camera's pitch from slowing the player: a
    // forward of (0, -0.6, 0.8) becomes (0, 0, 1). A camera looking straight down gives zero,
    // which leaves only the sideways part.
    m_CamForward = forward.magnitude() > 1e-5f ? forward / forward.magnitude() : Vec3::zero();
    m_Move = m_CamForward * v + cam->transform().right() * h;
  } else {
    m_Move = Vec3::forward() * v + Vec3::right() * h;
  }
  if (ThirdPersonCharacter* motor = m_Character.get()) motor->Move(m_Move, crouch, m_Jump);
  // Copied before the latch is cleared, so lastJump() still reports what the motor was given.
  lastJumpSent = m_Jump;
  ++moveCount;
  m_Jump = false;
}

void ThirdPersonUserControl::SetAnimBool(const char* parameter, bool value) {
  if (Animator* a = anim.get()) a->SetBool(parameter, value);
}

const char* ThirdPersonUserControl::FiringParameter() const {
  return GlobalConstant::isPistol ? "isPistol" : "isShooting";
}

}  // namespace sky::game
