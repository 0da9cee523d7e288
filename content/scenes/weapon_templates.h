// What the guns set loose and leave behind, as scene files would hold them: one projectile
// per gun (a bright tracer flying at the gun's speed for its range, or the homing rocket
// with its blast), the shell a gun ejects, the hit effects (blood on people, sparks on
// walls, smoke on cars), the blast and a shooting target's burst. Every one carries a pool
// record, so the shared pool reuses the copies. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/template.h"
#include "game/base/gun_table.h"

namespace sky::content {

struct WeaponTemplates {
  std::vector<const Template*> projectile;  // by gun index
  const Template* shell = nullptr;
  const Template* blood = nullptr;          // on people (and the player)
  const Template* sparks = nullptr;         // on walls and the street
  const Template* smoke = nullptr;          // on vehicles
  const Template* blast = nullptr;          // a rocket's explosion
};

// Gives a (hidden) muzzle-flash object its look: a glowing star round the barrel's end,
// the barrel along the object's -y; `size` 1 suits a pistol.
void DressMuzzleFlash(GameObject& flash, float size);

// Registers (or re-registers) the templates for these guns.
WeaponTemplates RegisterWeaponTemplates(const game::GunTable& guns);

}  // namespace sky::content
