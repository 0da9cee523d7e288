// The behaviour kind of an AI character: what its decision step does and how it answers
// the player's blows and gunfire nearby. Plain data, any thread.
#pragma once

#include <string_view>

namespace sky::game {

enum class CharacterAction : int {
  Fighter = 0,           // wanders; fights back for 8 s when hit
  Runner = 1,            // wanders; flees when hit or on gunfire
  Shooter = 2,           // wanders; pursues, brawls and shoots when hit or on gunfire
  PoliceManStatic = 3,   // stands until a zone wakes it, then pursues (hands-up voice)
  PoliceMan = 4,         // wanders; pursues like the static police when hit or on gunfire
  ShooterManStatic = 5,  // as PoliceManStatic, silent
  Gangster = 6,          // no decisions of its own
  HeliEnemy = 7,         // when woken, faces the player and keeps firing
};

inline constexpr int kCharacterActionCount = 8;

// The kind's name as written in the data files and the state report ("PoliceMan").
std::string_view CharacterActionName(CharacterAction action);
// The kind of that name; false for other names.
bool ParseCharacterAction(std::string_view name, CharacterAction& out);

}  // namespace sky::game
