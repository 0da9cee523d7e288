/*
 * Maps action kinds to names and back through one table indexed by the enum's value, so the table
 * must keep the enum's order.
 */
#include "game/world/character_action.h"

namespace sky::game {

namespace {
constexpr std::string_view kNames[kCharacterActionCount] = {
    "Fighter", "Runner", "Shooter", "PoliceManStatic", "PoliceMan", "ShooterManStatic", "Gangster", "HeliEnemy"};
}

std::string_view CharacterActionName(CharacterAction action) {
  const int i = static_cast<int>(action);
  return i >= 0 && i < kCharacterActionCount ? kNames[i] : std::string_view{"Unknown"};
}

bool ParseCharacterAction(std::string_view name, CharacterAction& out) {
  for (int i = 0; i < kCharacterActionCount; ++i)
    if (kNames[i] == name) {
      out = static_cast<CharacterAction>(i);
      return true;
    }
  // An unknown name, including "Unknown" itself, leaves `out` as it was.
  return false;
}

}  // namespace sky::game
