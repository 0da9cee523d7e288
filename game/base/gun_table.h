// The guns the player can own, by gun index (the index of the owned-gun list, of the
// player's gun models and of the shop's price list): how each fires, what it costs and
// how its model looks. Read from the data file guns.json (docs/content.md gives every
// field and its unit). Plain data, any thread.
#pragma once

#include <string>
#include <vector>

#include "engine/data/data_value.h"
#include "engine/math/colour.h"
#include "engine/math/vec.h"

namespace sky::game {

enum class GunKind { Pistol, Rifle, Shotgun, MachineGun, RocketLauncher };

struct GunSpec {
  std::string name;             // the gun model's object name, and the shop's label
  GunKind kind = GunKind::Pistol;
  float damage = 10;            // hit points a projectile takes
  float fireRate = 0.1f;        // seconds, the launcher's fire-rate gate (shots leave twice that apart)
  int projectiles = 1;          // per shot
  int clip = 10;                // rounds before a reload
  float reloadTime = 1;         // seconds
  float spread = 1;             // random spread, hundredths of the aim direction per axis
  float range = 200;            // metres a shot counts to
  int price = 0;                // coins in the gun shop
  float projectileSpeed = 80;   // m/s the projectile (tracer or rocket) flies at
  float blastRadius = 0;        // metres of area damage around a rocket's blast; 0: no blast
  Vec3 modelSize{0.04f, 0.2f, 0.1f};  // metres: width, length (along the arm), height
  Colour colour{0.12f, 0.12f, 0.13f};

  bool isPistol() const { return kind == GunKind::Pistol; }             // the pistol animation
  bool isLauncher() const { return kind == GunKind::RocketLauncher; }   // spends rockets, not bullets
};

using GunTable = std::vector<GunSpec>;

// Reads {"guns": [...]}; faults are recorded on the values (see engine/data).
GunTable ReadGunTable(const data::Value& root);
// A one-pistol table, for a build whose own data is broken.
GunTable MinimalGunTable();

}  // namespace sky::game
