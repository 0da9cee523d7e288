/*
 * Turns the parsed gun list into a table whose order is the file's order, which makes an entry's
 * position its gun index. Fields read with an "Or" call fall back to the GunSpec defaults.
 */
#include "game/base/gun_table.h"

namespace sky::game {

GunTable ReadGunTable(const data::Value& root) {
  GunTable guns;
  for (const data::Value& g : root["guns"].List(1, 16)) {
    GunSpec gun;
    gun.name = g["name"].Name();
    const GunKind kinds[] = {GunKind::Pistol, GunKind::Rifle, GunKind::Shotgun, GunKind::MachineGun,
                             GunKind::RocketLauncher};
    gun.kind = kinds[g["kind"].Choice({"pistol", "rifle", "shotgun", "machine_gun", "rocket_launcher"})];
    gun.damage = g["damage"].Number(0, 1000);
    gun.fireRate = g["fire_rate"].Number(0.01f, 10);
    gun.projectiles = g["projectiles"].IntegerOr(1, 20, gun.projectiles);
    gun.clip = g["clip"].Integer(1, 1000);
    gun.reloadTime = g["reload_time"].Number(0, 30);
    gun.spread = g["spread"].Number(0, 100);
    gun.range = g["range"].Number(1, 2000);
    gun.price = g["price"].Integer(0, 1000000);
    gun.projectileSpeed = g["projectile_speed"].NumberOr(1, 1000, gun.projectileSpeed);
    gun.blastRadius = g["blast_radius"].NumberOr(0, 100, gun.blastRadius);
    gun.modelSize = g["model_size"].Triple(0.01f, 3);
    gun.colour = g["colour"].Rgb();
    // Compared before the gun is added, so it never meets itself. A repeated name is recorded as a
    // fault but the gun still goes in, which keeps later indices in step with the file.
    for (const GunSpec& other : guns)
      if (!gun.name.empty() && other.name == gun.name) g["name"].Fail("\"" + gun.name + "\" is used twice");
    guns.push_back(gun);
  }
  return guns;
}

// Everything but the name stays at the GunSpec defaults, such as 10 damage and a clip of 10.
GunTable MinimalGunTable() {
  GunSpec pistol;
  pistol.name = "Pistol";
  return {pistol};
}

}  // namespace sky::game
