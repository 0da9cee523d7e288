#include "content/scenes/player_placeholders.h"

#include <cstdint>
#include <memory>
#include <string>

#include "content/city/city_layers.h"
#include "content/data/game_tables.h"
#include "content/models/character_rig.h"
#include "content/models/models.h"
#include "content/scenes/game_sounds.h"
#include "content/scenes/weapon_templates.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/motor/third_person_character.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget_factory.h"
#include "game/base/global_constant.h"
#include "game/camera/player_camera.h"
#include "game/core/game_controller.h"
#include "game/core/arrow_manager.h"
#include "game/player/fight_controller.h"
#include "game/player/foot_step_controller.h"
#include "game/player/swimming_controller.h"
#include "game/player/camera_effects.h"
#include "game/player/gun_handdle.h"
#include "game/player/health_controller.h"
#include "game/player/muzzle_deactivition_controller.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"
#include "game/player/third_person_user_control.h"
#include "game/vehicles/drive_vehicle.h"

namespace sky::content {

namespace {

// The arrow floats just over the character's head, small enough that the orbit camera,
// which sits close behind and above the head, sees it whole and not as a wall of yellow.
constexpr Vec3 kArrowOffset{0, 2.1f, 0};
constexpr float kArrowScale = 0.5f;
constexpr float kStrikeRadius = 0.12f;   // fist and foot volumes, metres
// Hands sit at the end of the lower arm, feet at the toe end of the foot bone (bone space).
constexpr Vec3 kHandOffset{0, -0.29f, 0.005f};
constexpr Vec3 kToeOffset{0, -0.05f, 0.12f};

GameObject& Piece(Scene& scene, const std::string& name, Transform& parent, Vec3 localPosition) {
  GameObject& piece = scene.CreateObject(name, &parent);
  piece.transform().setLocalPosition(localPosition);
  return piece;
}

void AddBox(GameObject& object, Vec3 size, Colour colour) {
  object.transform().setLocalScale(size);
  Model box = GetModel("box");
  object.AddComponent<MeshRenderer>(box.mesh, box.material, colour);
}

// A fist or foot: a small trigger the AI's volumes feel while the hit window is open.
void AddStrikeVolume(Scene& scene, const char* name, GameObject* bone, Vec3 offset) {
  if (!bone) return;
  GameObject& organ = Piece(scene, name, bone->transform(), offset);
  organ.setTag("fightingOrgan");
  auto& volume = organ.AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(kStrikeRadius);
}

// Degrees a long gun turns about the hand's x off the forearm: the rifle pose bends the
// forearm up, and the gun lies level along the aim instead of pointing at the sky.
constexpr float kLongGunTilt = 35;
// How long a muzzle flash stays lit, seconds.
constexpr float kFlashSeconds = 0.05f;
// How hard each shot kicks the camera (the rocket launcher twice as hard per unit).
constexpr float kShotShake = 0.15f;
constexpr float kRocketShake = 0.6f;

// One launcher per gun, at the barrel's tip, fed by the gun's row of the table.
void SetUpLauncher(game::WeaponLauncher& launcher, const game::GunSpec& gun, const WeaponTemplates& fx, size_t index,
                   GameObject& flash) {
  const SoundBank& sounds = GameSounds();
  launcher.Missile = index < fx.projectile.size() ? fx.projectile[index] : nullptr;
  launcher.FireRate = gun.fireRate;
  launcher.Spread = gun.spread;
  launcher.NumBullet = gun.projectiles;
  launcher.Ammo = launcher.AmmoMax = gun.clip;
  launcher.ReloadTime = gun.reloadTime;
  launcher.ispistol = gun.isPistol();
  launcher.isLuncher = gun.isLauncher();
  launcher.Seeker = gun.isLauncher();
  launcher.DistanceLock = gun.range;
  launcher.Shell = gun.isLauncher() ? nullptr : fx.shell;
  launcher.Muzzle = &flash;
  launcher.ShowCrosshair = false;  // the orbit camera draws the crosshair
  launcher.ShakeForce = {0, gun.isLauncher() ? kRocketShake : kShotShake, 0};
  launcher.TargetTag = {"staticEnemy", "Human"};
  launcher.IgnoreTag = {"Player"};
  launcher.SoundGun = {sounds.Get(gun.isLauncher() ? "rocket_launch" : gun.isPistol() ? "gun_pistol" : "gun_rifle")};
  launcher.SoundReloading = sounds.Get("reload");
}

// Hidden gun models in the right hand, each with its hidden muzzle flash at the barrel,
// and beside them the guns' launchers under one weapon controller. The barrel runs along
// the hand's -y (along the arm); the flash shows as often as the gun fires.
void AddGuns(Scene& scene, GameObject* hand, game::ThirdPersonUserControl& control, const game::GunTable& guns,
             const WeaponTemplates& fx) {
  if (!hand) return;
  GameObject& grip = Piece(scene, game::GameController::kGunHolderName, hand->transform(), kHandOffset);
  auto& weapons = grip.AddComponent<game::WeaponController>();
  weapons.isPlayer = true;
  weapons.ShowCrosshair = false;
  for (size_t i = 0; i < guns.size(); ++i) {
    const game::GunSpec& gun = guns[i];
    const Vec3 size = gun.modelSize;
    GameObject& model = Piece(scene, gun.name, grip.transform(), {0, -size.y * 0.35f, 0.03f});
    if (!gun.isPistol()) model.transform().setLocalRotation(Quat::Euler(kLongGunTilt, 0, 0));
    GameObject& shape = Piece(scene, "Shape", model.transform(), {});
    AddBox(shape, size, gun.colour);
    GameObject& flash = Piece(scene, "MuzzleFlash", model.transform(), {0, -size.y * 0.55f, 0});
    DressMuzzleFlash(flash, gun.isLauncher() ? 2.0f : gun.isPistol() ? 1.0f : 1.4f);
    flash.AddComponent<game::MuzzleDeactivitionController>().fireRateTime = kFlashSeconds;
    flash.SetActive(false);
    model.SetActive(false);
    control.GunsObjects.push_back(&model);
    control.firMuzzules.push_back({&flash, gun.fireRate});

    GameObject& outlet = Piece(scene, gun.name + "Launcher", grip.transform(), {0, -size.y * 0.9f, 0.03f});
    outlet.AddComponent<AudioSource>();
    auto& launcher = outlet.AddComponent<game::WeaponLauncher>();
    SetUpLauncher(launcher, gun, fx, i, flash);
    weapons.WeaponLists.emplace_back(&launcher);
  }
}

// The feet's volume (shallow water turns the steps into splashes) and the steps' sounds.
void AddFeet(Scene& scene, GameObject& root) {
  GameObject& feet = Piece(scene, "Feet", root.transform(), {0, 0.15f, 0});
  auto& volume = feet.AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(0.15f);
  feet.AddComponent<game::FootStepController>();
  auto& steps = feet.AddComponent<AudioSource>();
  auto* motor = root.GetComponent<ThirdPersonCharacter>();
  const SoundBank& sounds = GameSounds();
  AudioClipPtr ground = sounds.Get("footstep_ground"), water = sounds.Get("footstep_water");
  Ref<AudioSource> source = &steps;
  motor->onFootstep = [source, ground, water](const Footstep&) {
    AudioSource* s = source.get();
    if (!s) return;
    switch (game::FootStepController::ChooseStep()) {
      case game::FootStepController::StepSound::None: break;
      case game::FootStepController::StepSound::Water: s->PlayOneShot(water, 0.5f); break;
      case game::FootStepController::StepSound::Normal: s->PlayOneShot(ground, 0.35f); break;
    }
  };
}

void SetLayerBelow(Transform& t, int layer) {
  t.gameObject().setLayer(layer);
  for (Transform* child : t.children()) SetLayerBelow(*child, layer);
}

void BuildCharacter(GameObject& root, const game::CharacterSpec& shape, const game::GunTable& guns,
                    const WeaponTemplates& fx) {
  root.setTag("Player");
  Scene& scene = root.scene();
  // First, so the body ("Body", the hips) is the root's first child: enemy shots and blood
  // aim at the first child.
  HumanoidRig& rig = BuildRiggedCharacter(root, shape.outfit, shape.height);

  auto& body = root.AddComponent<Rigidbody>();
  body.setMass(shape.mass);
  body.setFreezeRotation(true);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.setRadius(shape.capsuleRadius);
  capsule.setHeight(shape.height);
  capsule.setCenter({0, shape.height * 0.5f, 0});
  root.AddComponent<ThirdPersonCharacter>();
  root.AddComponent<AudioSource>();  // the strike sounds

  auto& control = root.AddComponent<game::ThirdPersonUserControl>();
  control.fastSpeed = shape.sprintSpeed;
  control.normalSpeed = shape.walkSpeed;
  auto& fight = root.AddComponent<game::FightController>();
  const SoundBank& sounds = GameSounds();
  fight.punchSound = {sounds.Get("punch_1"), sounds.Get("punch_2")};
  fight.kickSound = {sounds.Get("kick")};
  auto& health = root.AddComponent<game::HealthController>();
  health.bloodparticle = fx.blood;
  root.AddComponent<game::GunHanddle>();
  auto& drive = root.AddComponent<game::DriveVehicle>();
  drive.characterComponents = {&body, &capsule, nullptr, root.GetComponent<ThirdPersonCharacter>(), &control};
  // After the input and the motor: the swimmer's step runs once the motor's has.
  root.AddComponent<game::SwimmingController>();
  AddFeet(scene, root);

  using B = HumanBone;
  AddStrikeVolume(scene, "LeftFist", rig.bone(B::LeftLowerArm), kHandOffset);
  AddStrikeVolume(scene, "RightFist", rig.bone(B::RightLowerArm), kHandOffset);
  AddStrikeVolume(scene, "LeftFootStrike", rig.bone(B::LeftFoot), kToeOffset);
  AddStrikeVolume(scene, "RightFootStrike", rig.bone(B::RightFoot), kToeOffset);
  AddGuns(scene, rig.bone(B::RightLowerArm), control, guns, fx);

  GameObject& pivot = Piece(scene, "DirectionArrow", root.transform(), kArrowOffset);
  GameObject& arrow = scene.CreateObject("Arrow", &pivot.transform());
  arrow.transform().setLocalScale({kArrowScale, kArrowScale, kArrowScale});
  arrow.SetActive(false);  // shown by the arrow when it starts
  Model arrowModel = GetModel("arrow");
  arrow.AddComponent<MeshRenderer>(arrowModel.mesh, arrowModel.material);
  auto& manager = pivot.AddComponent<game::ArrowManager>();
  manager.arrow = &arrow;

  SetLayerBelow(root.transform(), layers::kIgnoreRaycast);

  // Until the HUD's stamina bar (which starts full) feeds the shared stamina every frame,
  // a fresh player starts with full stamina.
  game::GlobalConstant::playerStamina = 100.0f;
}

// A crosshair: four ticks around a gap and a centre dot, in `ink` with a dark rim.
TexturePtr MakeCrosshair(Colour ink) {
  constexpr int kSize = 32;
  constexpr int kCentre = kSize / 2;
  std::vector<uint8_t> rgba(kSize * kSize * 4, 0);
  auto inkAt = [](int x, int y) {
    const int dx = x - kCentre, dy = y - kCentre;
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const bool tick = (ax <= 1 && ay >= 5 && ay <= 13) || (ay <= 1 && ax >= 5 && ax <= 13);
    const bool dot = ax <= 1 && ay <= 1;
    return tick || dot;
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      bool rim = false;
      for (int oy = -1; oy <= 1 && !rim; ++oy)
        for (int ox = -1; ox <= 1 && !rim; ++ox) rim = inkAt(x + ox, y + oy);
      uint8_t* p = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
      if (inkAt(x, y)) {
        p[0] = static_cast<uint8_t>(ink.r * 255);
        p[1] = static_cast<uint8_t>(ink.g * 255);
        p[2] = static_cast<uint8_t>(ink.b * 255);
        p[3] = 255;
      } else if (rim) {
        p[3] = 140;  // a dark rim keeps the ticks visible on bright walls
      }
    }
  return Texture2D::FromPixels(kSize, kSize, std::move(rgba));
}

// The underwater overlay: a screen-wide blue tint on its own canvas, hidden until the
// camera's volume is in water.
GameObject& MakeWaterOverlay(Scene& scene, Transform& parent) {
  Canvas& canvas = ui::CreateCanvas(scene, "WaterOverlay", -10);
  canvas.transform().SetParent(&parent);
  Image& tint = ui::CreateImage(canvas.gameObject(), "WaterImage", Colour{0.05f, 0.28f, 0.42f, 0.45f});
  ui::RectOf(tint.gameObject()).Stretch();
  canvas.gameObject().SetActive(false);
  return canvas.gameObject();
}

}  // namespace

std::vector<const Template*> RegisterPlayerPlaceholders() {
  // Read once per registration: a scene built after the data files change sees the change.
  auto guns = std::make_shared<const game::GunTable>(LoadGunTable());
  const WeaponTemplates fx = RegisterWeaponTemplates(*guns);
  std::vector<const Template*> out;
  for (const game::CharacterSpec& shape : LoadCharacterTable())
    out.push_back(templates::Register(
        shape.templateName, [shape, guns, fx](GameObject& root) { BuildCharacter(root, shape, *guns, fx); }));
  return out;
}

void AddPlayerCamera(GameObject& mainCamera) {
  Scene& scene = mainCamera.scene();
  auto& orbit = mainCamera.AddComponent<game::PlayerCamera>();
  // The shake trembles the drawn view only: the orbit keeps its own placement.
  mainCamera.AddComponent<game::CameraEffectComponent>();
  // A little over the right shoulder, so the crosshair is not on the player's head, and
  // closer still while firing.
  orbit.cameraDistance = 3.2f;
  orbit.targetOffset = {0.35f, 1.85f, 0};
  orbit.ShotingCameraDistanc = 1.8f;
  orbit.ShootingtargetOffset = {0.55f, 1.7f, 0};
  // Buildings and walls block the view; people, props and vehicles passing between do not.
  orbit.lineOfSightMask = city::kLineOfSightMask;
  orbit.crosshairImage = MakeCrosshair(Colour::white());
  orbit.crosshairImage2 = MakeCrosshair(Colour{0.95f, 0.2f, 0.15f, 1});
  orbit.waterImage = &MakeWaterOverlay(scene, mainCamera.transform());
  // The camera's own volume, to feel water and pools.
  auto& volume = mainCamera.AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(0.25f);
}

}  // namespace sky::content
