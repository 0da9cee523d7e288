// The game's tables as data files (content/data/*.json) read through the data module:
// the same text is read as the gun, character and boat tables, and each gives a table or
// an error line; a boat table read whole never works out an infinite or undefined figure.
#include <cmath>

#include "engine/data/data_table.h"
#include "fuzz/fuzz_support.h"
#include "game/base/boat_table.h"
#include "game/base/character_table.h"
#include "game/base/gun_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLogs();
  const sky::data::Document document = sky::data::Document::Parse(sky::fuzz::Text(data, size), "fuzz.json");
  SKY_FUZZ_CHECK(document.ok() || !document.error().empty());
  std::string error;
  auto guns = sky::data::ReadTable<sky::game::GunTable>(document, sky::game::ReadGunTable, error);
  SKY_FUZZ_CHECK(guns.has_value() || !error.empty());
  error.clear();
  auto characters = sky::data::ReadTable<sky::game::CharacterTable>(document, sky::game::ReadCharacterTable, error);
  SKY_FUZZ_CHECK(characters.has_value() || !error.empty());
  error.clear();
  auto boats = sky::data::ReadTable<sky::game::BoatTable>(document, sky::game::ReadBoatTable, error);
  SKY_FUZZ_CHECK(boats.has_value() || !error.empty());
  if (boats)
    for (const sky::game::BoatSpec& b : boats->boats)
      for (float f : {b.magnitude(), b.dampCoeff(), b.finalSpeed(), b.inertiaFactor(), b.turningFactor()})
        SKY_FUZZ_CHECK(std::isfinite(f));
  return 0;
}
