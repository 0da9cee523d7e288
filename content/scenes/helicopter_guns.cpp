/*
 * Sets up a helicopter's gun on a given weapon object, taking the figures from its spec and one
 * row of the gun table. The parts are linked by plain pointers: the trigger holds the controller,
 * the controller lists the launcher, and the launcher holds the target finder. They are therefore
 * built in the opposite order, finder first and trigger last. An empty gun table leaves the weapon
 * object untouched.
 */
#include "content/scenes/helicopter_guns.h"

#include "content/data/game_tables.h"
#include "content/scenes/game_sounds.h"
#include "content/scenes/weapon_templates.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/player/enemy_finder.h"
#include "game/player/gun_handdle.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"

namespace sky::content {

namespace {

// The centre of the target picker's sphere, as shares of the gun's reach: ahead of the nose
// and below it, where a flying helicopter's targets are.
constexpr float kSightAhead = 0.6f;
// With a reach of 100 m the sphere has radius 60 and its centre 60 ahead and 35 below, about 69 m
// from the weapon's origin, so the helicopter itself stays outside it.
constexpr float kSightBelow = 0.35f;
constexpr float kShake = 0.08f;  // camera shake per shot: a mounted gun kicks less than a rifle

// An unknown name falls back to index 0, which is valid only in a non-empty table; the caller
// returns early on an empty one.
size_t GunIndex(const game::GunTable& guns, const std::string& name) {
  for (size_t i = 0; i < guns.size(); ++i)
    if (guns[i].name == name) return i;
  log::Warning("helicopter guns: no gun \"" + name + "\" in guns.json; they fire the first one");
  return 0;
}

GameObject& Part(GameObject& parent, const std::string& name, Vec3 local) {
  GameObject& part = parent.scene().CreateObject(name, &parent.transform());
  part.transform().setLocalPosition(local);
  return part;
}

}  // namespace

void AddHelicopterGuns(GameObject& weapon, const game::HelicopterSpec& spec, float span) {
  const game::GunTable guns = LoadGunTable();
  if (guns.empty()) return;
  // Templates come from the same table as the gun, since one index picks from both.
  const WeaponTemplates fx = RegisterWeaponTemplates(guns);
  const size_t index = GunIndex(guns, spec.gun);
  const game::GunSpec& gun = guns[index];

  auto& finder = weapon.AddComponent<game::EnemyFinder>();
  finder.findObjectType = game::FindObjType::Vehicle;
  finder.radius = spec.gunReach * kSightAhead;
  finder.detectionPoint = &Part(weapon, "GunSight", {0, -spec.gunReach * kSightBelow, spec.gunReach * kSightAhead});

  GameObject& barrels = Part(weapon, "HeliGun", {});
  barrels.AddComponent<AudioSource>();
  auto& launcher = barrels.AddComponent<game::WeaponLauncher>();
  launcher.isPlayerHeli = true;
  launcher.enemyFinder = &finder;
  // An index past the projectile list leaves the launcher with a null missile.
  launcher.Missile = index < fx.projectile.size() ? fx.projectile[index] : nullptr;
  launcher.FireRate = gun.fireRate;
  launcher.Spread = gun.spread;
  launcher.NumBullet = gun.projectiles;
  launcher.Ammo = launcher.AmmoMax = gun.clip;
  launcher.ReloadTime = gun.reloadTime;
  launcher.isLuncher = gun.isLauncher();
  launcher.DistanceLock = spec.gunReach;
  launcher.ShowCrosshair = false;
  launcher.ShakeForce = {0, kShake, 0};
  launcher.TargetTag = {"Vehicle", "staticEnemy"};
  launcher.IgnoreTag = {"Player", "PlayerHeli"};
  // Half the span each way: a span of 3 puts the barrels at x = -1.5 and 1.5.
  for (const float side : {-0.5f, 0.5f})
    launcher.MissileOuter.emplace_back(&Part(weapon, side < 0 ? "BarrelLeft" : "BarrelRight", {side * span, 0, 0.6f}));
  const SoundBank& sounds = GameSounds();
  launcher.SoundGun = {sounds.Get(gun.isLauncher() ? "rocket_launch" : "gun_rifle")};
  launcher.SoundReloading = sounds.Get("reload");

  auto& weapons = weapon.AddComponent<game::WeaponController>();
  weapons.isHeli = true;
  weapons.ShowCrosshair = false;
  weapons.WeaponLists.emplace_back(&launcher);

  auto& trigger = weapon.AddComponent<game::GunHanddle>();
  trigger.isHeliCopterGun = true;
  trigger.weapon = &weapons;
}

}  // namespace sky::content
