/*
 * Reads the playable characters in file order, which fixes each one's index, and checks every
 * entry against those already read.
 */
#include "game/base/character_table.h"

namespace sky::game {

CharacterTable ReadCharacterTable(const data::Value& root) {
  CharacterTable characters;
  for (const data::Value& c : root["characters"].List(1, 16)) {
    CharacterSpec ch;
    ch.name = c["name"].Name();
    ch.templateName = c["template"].Name();
    ch.outfit = c["outfit"].Integer(0, 11);
    ch.height = c["height"].Number(1.2f, 2.4f);
    ch.mass = c["mass"].NumberOr(20, 200, ch.mass);
    ch.capsuleRadius = c["capsule_radius"].NumberOr(0.15f, 0.6f, ch.capsuleRadius);
    // The capsule's width is twice its radius: 0.6 m just fits a height of 1.2 m, since equality
    // passes.
    if (ch.capsuleRadius * 2 > ch.height) c["capsule_radius"].Fail("is wider than the character is tall");
    ch.walkSpeed = c["walk_speed"].Number(0.1f, 5);
    ch.sprintSpeed = c["sprint_speed"].Number(0.1f, 5);
    ch.price = c["price"].Integer(0, 1000000);
    // Runs before the entry is added, so it is never compared with itself. Empty template names
    // are skipped and do not count as duplicates.
    for (const CharacterSpec& other : characters)
      if (!ch.templateName.empty() && other.templateName == ch.templateName)
        c["template"].Fail("\"" + ch.templateName + "\" is used twice");
    characters.push_back(ch);
  }
  return characters;
}

CharacterTable MinimalCharacterTable() {
  CharacterSpec one;
  one.name = "Runner";
  one.templateName = "PlayerCharacter0";
  return {one};
}

}  // namespace sky::game
