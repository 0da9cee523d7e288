// The game's tables, loaded from their data files in the content folder (see engine/data:
// a missing or broken file is one warning line and the built-in copy). Each call reads
// the file afresh, so a scene built after a change sees it. Main thread or any thread.
#pragma once

#include <string_view>

#include "game/base/bike_table.h"
#include "game/base/air_table.h"
#include "game/base/boat_table.h"
#include "game/base/car_table.h"
#include "game/base/character_table.h"
#include "game/base/gun_table.h"
#include "game/base/people_table.h"

namespace sky::content {

game::GunTable LoadGunTable();              // guns.json
game::CharacterTable LoadCharacterTable();  // characters.json
game::CarTable LoadCarTable();              // cars.json
game::BikeTable LoadBikeTable();            // bikes.json
game::AirTable LoadAirTable();              // helicopter.json
game::BoatTable LoadBoatTable();            // boats.json
game::PeopleTable LoadPeopleTable();        // people.json

// The text of a data file as built into the game ("guns.json"); empty for other names.
std::string_view BuiltInDataText(std::string_view name);

}  // namespace sky::content
