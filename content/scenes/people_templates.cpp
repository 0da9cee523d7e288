#include "content/scenes/people_templates.h"

#include <memory>

#include "content/city/city_layers.h"
#include "content/city/city_navigation.h"
#include "content/data/game_tables.h"
#include "content/models/character_ragdoll.h"
#include "content/models/character_rig.h"
#include "content/models/models.h"
#include "content/scenes/combat_props.h"
#include "content/scenes/game_sounds.h"
#include "content/scenes/weapon_templates.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/motor/ragdoll.h"
#include "engine/motor/third_person_character.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "game/world/people_random.h"
#include "game/base/status_in_game.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"
#include "game/world/ai_character_control.h"
#include "game/world/kill_status_update.h"
#include "game/world/person_hit_volume.h"

namespace sky::content {

namespace {

constexpr float kCapsuleRadius = 0.3f;   // m
constexpr float kCapsuleLift = 0.25f;    // m from the feet to the capsule's bottom
constexpr float kCarriedMass = 1;        // kg of the body the agent carries
constexpr float kHitVolumeRadius = 0.42f;  // m: the melee volume, a little wider than the body
constexpr float kAgentRadius = 0.35f;    // m the crowd keeps people apart by
constexpr float kFistRadius = 0.1f;      // m
constexpr Vec3 kHandOffset{0, -0.29f, 0.005f};
// Each mission's kill target, by mission number (0 and 10 count none).
const std::vector<int> kMissionKillTargets{0, 5, 5, 3, 3, 5, 5, 5, 5, 5, 0};

GameObject& Child(GameObject& parent, const std::string& name, Vec3 local) {
  GameObject& c = parent.scene().CreateObject(name, &parent.transform());
  c.transform().setLocalPosition(local);
  return c;
}

void AddFist(GameObject* bone) {
  if (!bone) return;
  GameObject& fist = Child(*bone, "EnemyFist", kHandOffset);
  fist.setTag("EnemyfightingOrgan");
  auto& v = fist.AddComponent<SphereCollider>();
  v.setIsTrigger(true);
  v.setRadius(kFistRadius);
  v.setEnabled(false);  // the person's mind arms the fists for a fight
}

// The kind's gun in the right hand: the visible model (hidden until drawn) and beside it
// an enemy launcher under a weapon controller, aimed at the player.
void AddGun(GameObject* hand, game::AICharacterControl& ai, const game::GunSpec& gun, size_t gunIndex,
            const WeaponTemplates& fx) {
  if (!hand) return;
  GameObject& grip = Child(*hand, "GunHolder", kHandOffset);
  auto& weapons = grip.AddComponent<game::WeaponController>();
  weapons.ShowCrosshair = false;
  GameObject& model = Child(grip, gun.name, {0, -gun.modelSize.y * 0.35f, 0.03f});
  model.transform().setLocalScale(gun.modelSize);
  Model box = GetModel("box");
  model.AddComponent<MeshRenderer>(box.mesh, box.material, gun.colour);
  model.SetActive(false);
  GameObject& outlet = Child(grip, gun.name + "Launcher", {0, -gun.modelSize.y * 0.9f, 0.03f});
  outlet.AddComponent<AudioSource>();
  auto& launcher = outlet.AddComponent<game::WeaponLauncher>();
  launcher.isAIWeapon = true;
  launcher.Missile = gunIndex < fx.projectile.size() ? fx.projectile[gunIndex] : nullptr;
  launcher.FireRate = gun.fireRate * 4;  // people fire slower than the player's trigger finger
  launcher.Spread = gun.spread * 3;
  launcher.NumBullet = gun.projectiles;
  launcher.Ammo = launcher.AmmoMax = gun.clip;
  launcher.ReloadTime = gun.reloadTime * 2;
  launcher.ispistol = gun.isPistol();
  launcher.ShowCrosshair = false;
  launcher.ShowHUD = false;
  launcher.ShakeForce = {};
  launcher.TargetTag = {"Player"};
  launcher.IgnoreTag = {"Human"};
  launcher.boolParticle = fx.blood;
  launcher.SoundGun = {GameSounds().Get(gun.isPistol() ? "gun_pistol" : "gun_rifle")};
  weapons.WeaponLists.emplace_back(&launcher);
  ai.weapon = &weapons;
  ai.WeaponObj = &model;
}

void SetLayerBelow(GameObject& object, int layer) {
  object.setLayer(layer);
  for (Transform* child : object.transform().children()) SetLayerBelow(child->gameObject(), layer);
}

size_t GunIndex(const game::GunTable& guns, const std::string& name) {
  for (size_t i = 0; i < guns.size(); ++i)
    if (guns[i].name == name) return i;
  return guns.size();
}

void BuildPerson(GameObject& root, const game::PersonSpec& spec, const game::GunTable& guns,
                 const WeaponTemplates& fx, const std::vector<const Template*>& loot) {
  root.setTag("Human");
  root.setLayer(city::kPeopleLayer);  // the body never meets a vehicle (city_layers.h)
  const int outfit = spec.outfits[static_cast<size_t>(game::PeopleRandom().Range(0, static_cast<int>(spec.outfits.size())))];
  const float height = game::PeopleRandom().Range(spec.minHeight, spec.maxHeight);
  // First, so the hips ("Body") are the root's first child: blood and shots aim there.
  HumanoidRig& rig = BuildRiggedCharacter(root, outfit, height);

  // The agent carries the person over the mesh (the motor only turns and animates it), so
  // the body is kinematic: it goes where the agent puts it, pushes no car and meets none
  // (people and vehicles are on layers that never collide; a car is felt in the hit
  // volume). The ragdoll that falls carries the person's real mass. The capsule stops
  // short of the feet, clear of kerbs and of the ground the mesh's rounded heights would
  // sink it into.
  auto& body = root.AddComponent<Rigidbody>();
  body.setMass(kCarriedMass);
  body.setFreezeRotation(true);
  body.setUseGravity(false);
  body.setIsKinematic(true);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.setRadius(kCapsuleRadius);
  capsule.setHeight(height - kCapsuleLift);
  capsule.setCenter({0, (height + kCapsuleLift) * 0.5f, 0});
  GameObject& hitVolume = Child(root, "HitVolume", {});
  hitVolume.AddComponent<game::PersonHitVolume>();
  // Clear of the feet, so it does not sit in the ground's volume and feel it every step.
  auto& melee = hitVolume.AddComponent<CapsuleCollider>();
  melee.setIsTrigger(true);
  melee.setRadius(kHitVolumeRadius);
  melee.setHeight(height * 0.8f);
  melee.setCenter({0, height * 0.58f, 0});

  auto& agent = root.AddComponent<NavMeshAgent>();
  agent.setSpeed(spec.walkSpeed);
  agent.setStoppingDistance(spec.stoppingDistance);
  agent.setRadius(kAgentRadius);
  agent.setHeight(height);
  agent.updateRotation = false;  // the motor turns the body towards its move
  // Walking about, people keep to the pavements and go over a street at a zebra crossing;
  // only going after the player takes them onto the carriageway.
  agent.setAreaMask(kWalkableMask | AreaMask(city::kCrossingArea));
  auto& motor = root.AddComponent<ThirdPersonCharacter>();
  motor.runSpeed = game::AICharacterControl::kFleeHitSpeed;
  motor.moveSpeedMultiplier = 0;  // the agent moves the person
  motor.gravityMultiplier = 1;    // and holds it on the ground
  root.AddComponent<game::StatusInGame>().hp = spec.hp;
  root.AddComponent<AudioSource>();

  auto& ai = root.AddComponent<game::AICharacterControl>();
  game::ParseCharacterAction(spec.kind, ai.charaterAction);
  ai.fightrangeDistance = spec.fightRange;
  // The bones' bodies follow the animation until death lets them fall.
  ai.playerRoot = &BuildCharacterRagdoll(root, rig, spec.mass);
  // A body on the street is not the street: the fallen bones never meet a vehicle and its
  // wheels look past them, so a car runs a corpse over instead of climbing it.
  SetLayerBelow(*ai.playerRoot, city::kPeopleLayer);
  ai.blood = fx.blood;
  ai.PickupItems = loot;
  const SoundBank& sounds = GameSounds();
  ai.deathSoundClips = {sounds.Get("woman_cry"), sounds.Get("crowd_scream")};
  AddFist(rig.bone(HumanBone::LeftLowerArm));
  AddFist(rig.bone(HumanBone::RightLowerArm));
  if (const size_t gun = GunIndex(guns, spec.weapon); gun < guns.size())
    AddGun(rig.bone(HumanBone::RightLowerArm), ai, guns[gun], gun, fx);
  IgnoreCollisionsWithin(root);

  // The mission's tally: wanderers count as civilians, both police kinds as police.
  auto& tally = root.AddComponent<game::KillStatusUpdate>();
  using A = game::CharacterAction;
  tally.civilin = ai.charaterAction == A::Runner || ai.charaterAction == A::Fighter;
  tally.policeman = ai.charaterAction == A::PoliceMan || ai.charaterAction == A::PoliceManStatic;
  tally.police = tally.policeman;
  tally.male = tally.civilin;
  tally.MissionEnemy = kMissionKillTargets;
}

}  // namespace

const Template* PeopleTemplates::Find(const std::string& name) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return byKind[i];
  return nullptr;
}

PeopleTemplates RegisterPeopleTemplates() {
  auto guns = std::make_shared<const game::GunTable>(LoadGunTable());
  const WeaponTemplates fx = RegisterWeaponTemplates(*guns);
  // Money most often; a health bag or a stamina drink now and then.
  const std::vector<const Template*> loot{PickupTemplate("money"), PickupTemplate("healthBag"),
                                          PickupTemplate("staminaPickup")};
  PeopleTemplates out;
  for (const game::PersonSpec& spec : LoadPeopleTable()) {
    const Template* t = templates::Register(
        spec.name, [spec, guns, fx, loot](GameObject& root) { BuildPerson(root, spec, *guns, fx, loot); });
    out.byKind.push_back(t);
    out.names.push_back(spec.name);
    for (int i = 0; i < spec.spawnWeight; ++i) out.spawnList.push_back(t);
  }
  return out;
}

}  // namespace sky::content
