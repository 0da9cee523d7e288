// The kinds of the city's people: how each is built (outfits, height range), how tough
// and quick it is, what it carries and how it reacts (its behaviour kind), and how often
// the spawner draws it. Read from the data file people.json (docs/content.md gives every
// field and its unit). Plain data, any thread.
#pragma once

#include <string>
#include <vector>

#include "engine/data/data_value.h"

namespace sky::game {

struct PersonSpec {
  std::string name;                // the template's name ("Civilian")
  std::string kind = "Runner";     // the behaviour kind (CharacterAction's name)
  float hp = 100;                  // hit points
  float walkSpeed = 1.4f;          // m/s the agent wanders at
  float stoppingDistance = 0.6f;   // m short of a destination the agent stops
  float fightRange = 1.0f;         // m: fists within this, the gun beyond
  std::string weapon;              // a gun of guns.json, or empty (unarmed)
  std::vector<int> outfits{0};     // outfits of the rigged person drawn from
  float minHeight = 1.7f, maxHeight = 1.85f;  // m, drawn per person
  float mass = 70;                 // kg
  int spawnWeight = 0;             // how often the spawner draws it (0: placed by hand only)
};

using PeopleTable = std::vector<PersonSpec>;

// Reads {"people": [...]}; faults are recorded on the values (see engine/data).
PeopleTable ReadPeopleTable(const data::Value& root);
// One wandering civilian, for a build whose own data is broken.
PeopleTable MinimalPeopleTable();
// The kind of that name, or null.
const PersonSpec* FindPerson(const PeopleTable& people, const std::string& name);

}  // namespace sky::game
