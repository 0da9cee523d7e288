// The game's tables as data files (content/data/*.json) read through the data module:
// the same text is read as the gun table and as the character table, and each gives a
// table or an error line.
#include "engine/data/data_table.h"
#include "fuzz/fuzz_support.h"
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
  return 0;
}
