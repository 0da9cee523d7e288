// The city's people as templates, one per kind of content/data/people.json: a rigged
// person tagged "Human" on the Default layer (so the aim ray and the cars' rays meet it),
// its kinematic body and capsule, its navigation agent and character motor, its hit
// points, voice and melee volume, fists that strike the player ("EnemyfightingOrgan"),
// the gun of its kind with a visible model, the loot it drops (money most often, a health
// bag now and then) and its AICharacterControl. Each copy draws its outfit from the kind's
// list and its height from the kind's range, so a crowd of one kind still varies.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/template.h"
#include "game/base/people_table.h"

namespace sky::content {

struct PeopleTemplates {
  std::vector<const Template*> byKind;  // in the table's order
  std::vector<std::string> names;       // the same order
  // The spawner's draw: each kind repeated by its spawn weight.
  std::vector<const Template*> spawnList;
  const Template* Find(const std::string& name) const;
};

// Registers (or re-registers) a template per row of people.json, named after the row.
PeopleTemplates RegisterPeopleTemplates();

}  // namespace sky::content
