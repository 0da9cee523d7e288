// The characters the player can play, by character index (the saved "Player" choice):
// the name, the body, how fast it moves and what it costs. Read from the data file
// characters.json (docs/content.md gives every field and its unit). Plain data, any
// thread.
#pragma once

#include <string>
#include <vector>

#include "engine/data/data_value.h"

namespace sky::game {

struct CharacterSpec {
  std::string name;                 // shown in the character selection
  std::string templateName;         // the template the game spawns ("PlayerCharacter0")
  int outfit = 0;                   // the rigged person's clothes, 0..11
  float height = 1.8f;              // metres, feet to crown
  float mass = 70;                  // kilograms, the physics body
  float capsuleRadius = 0.3f;       // metres
  float walkSpeed = 1.0f;           // the motor's move-speed multiplier on foot
  float sprintSpeed = 1.8f;         // the multiplier while sprinting
  int price = 0;                    // coins in the character selection (0: owned from the start)
};

using CharacterTable = std::vector<CharacterSpec>;

// Reads {"characters": [...]}; faults are recorded on the values (see engine/data).
CharacterTable ReadCharacterTable(const data::Value& root);
// One character, for a build whose own data is broken.
CharacterTable MinimalCharacterTable();

}  // namespace sky::game
