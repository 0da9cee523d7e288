/*
 * Binds each game table to its data file: every loader passes data::LoadTable the file name, the
 * built-in text of the same file, the table's reader and its minimal table. The loaders keep no
 * state and do not depend on one another, so they can be called in any order.
 */
#include "content/data/game_tables.h"

#include "engine/data/data_table.h"

namespace sky::content {

game::GunTable LoadGunTable() {
  // The name is given twice and both must match, or the built-in text would be another table's or
  // empty.
  return data::LoadTable<game::GunTable>("guns.json", BuiltInDataText("guns.json"), game::ReadGunTable,
                                         game::MinimalGunTable);
}

game::CharacterTable LoadCharacterTable() {
  return data::LoadTable<game::CharacterTable>("characters.json", BuiltInDataText("characters.json"),
                                               game::ReadCharacterTable, game::MinimalCharacterTable);
}

game::CarTable LoadCarTable() {
  return data::LoadTable<game::CarTable>("cars.json", BuiltInDataText("cars.json"), game::ReadCarTable,
                                         game::MinimalCarTable);
}

game::BikeTable LoadBikeTable() {
  return data::LoadTable<game::BikeTable>("bikes.json", BuiltInDataText("bikes.json"), game::ReadBikeTable,
                                          game::MinimalBikeTable);
}

game::AirTable LoadAirTable() {
  // The air table's file is helicopter.json, so its name does not follow the table's type as the
  // others do.
  return data::LoadTable<game::AirTable>("helicopter.json", BuiltInDataText("helicopter.json"), game::ReadAirTable,
                                         game::MinimalAirTable);
}

game::BoatTable LoadBoatTable() {
  return data::LoadTable<game::BoatTable>("boats.json", BuiltInDataText("boats.json"), game::ReadBoatTable,
                                          game::MinimalBoatTable);
}

game::PeopleTable LoadPeopleTable() {
  return data::LoadTable<game::PeopleTable>("people.json", BuiltInDataText("people.json"), game::ReadPeopleTable,
                                            game::MinimalPeopleTable);
}

}  // namespace sky::content
