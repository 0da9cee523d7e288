// The city layout: what the layout file (JSON, see docs/content.md) says about the city
// before the seed fills it in: the street grid, districts, parks and plazas, the
// waterfront, the landmark wheel, the places the missions and stores need, the mission
// starts and the named viewpoints. Parsing refuses a malformed file with a clear error;
// loading falls back to the built-in layout. Plain data, any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace sky::content::city {

// Block cells, inclusive on both ends: columns i0..i1 (west to east), rows j0..j1 (south
// to north).
struct CellRect {
  int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
  bool Contains(int i, int j) const { return i >= i0 && i <= i1 && j >= j0 && j <= j1; }
};

struct GridSpec {
  Vec2 origin{-360, -180};       // world x, z of the south-west junction centre, metres
  int columns = 8;               // blocks west to east
  int rows = 6;                  // blocks south to north
  float blockSize = 72;          // metres of a block between its sidewalks
  float carriageway = 10;        // metres, kerb to kerb
  float sidewalk = 4;            // metres, kerb to building line
  float laneHalfWidth = 4;       // metres: how far right of the centre line cars may keep
  float waypointSpacing = 18;    // metres between lane waypoints (at most)

  // Metres from one junction centre to the next.
  float pitch() const { return blockSize + carriageway + 2 * sidewalk; }
  float streetX(int i) const { return origin.x + static_cast<float>(i) * pitch(); }
  float streetZ(int j) const { return origin.y + static_cast<float>(j) * pitch(); }
};

enum class BuildingStyle { Tower, Office, Residential };

struct District {
  std::string name;
  CellRect cells;
  int minFloors = 3, maxFloors = 7;
  BuildingStyle style = BuildingStyle::Residential;
};

// Blocks given over to something other than buildings. An area of several cells is one
// piece of ground: the streets between its cells are left out.
enum class AreaKind { Park, Plaza, Parking, Lido };

struct Area {
  std::string name;
  AreaKind kind = AreaKind::Plaza;
  CellRect cells;
};

struct Waterfront {
  bool present = true;
  float quayZ = -209;            // world z of the quay edge; the sea lies south of it
  float seaLevel = 15.6f;        // world y of calm sea water
  Vec2 seaMin{-960, -1169};      // world x, z of the sea the surface covers
  Vec2 seaMax{960, -209};
  float pierX = 200;             // world x of the pier's centre line (no pier when width is 0)
  float pierWidth = 16;          // metres
  float pierLength = 70;         // metres out from the quay
};

struct WheelSpec {
  Vec2 hub{0, -150};             // world x, z of the hub
  float radius = 30;             // metres, rim centre line
  int cabins = 24;
  float turnSpeed = 3;           // degrees per second
};

enum class PlaceKind {
  Pool,             // open-air pool: basin, water at the pool water height, "pool" volume
  GunShop,          // shop with its "GunShopingPoint" volume at the door
  Gym,              // hollow building with its interior and exercise placements
  Club,             // hollow building with its interior and dance floor
  PizzaShop,
  PoliceStation,    // station with its yard
  Helipad,          // landing pad
  CarShowroom,      // open car stands, `count` of them
  Garage,           // building with a shutter door and its volume
  ParkingLot,       // `count` marked parking spots
  WheelCheckpoint,  // the area at the foot of the wheel
};

enum class Facing { North, East, South, West };

struct PlaceSpec {
  std::string name;
  PlaceKind kind = PlaceKind::GunShop;
  Vec2 position;                 // world x, z of the footprint's centre
  Vec3 size{12, 12, 8};          // metres: width along the front, depth, height
  Facing facing = Facing::South; // the side the entrance is on
  int count = 0;                 // stands (showroom) or spots (parking)
};

// Where a mission starts: the spawn point and the first arrow target, a place name or a
// point.
struct MissionSpec {
  int mission = 0;
  Vec2 spawn;
  std::string targetPlace;       // a place or derived point name; empty: targetPoint
  Vec2 targetPoint;
  std::string where;             // what the start is, for people reading the file
};

struct ViewpointSpec {
  std::string name;
  Vec3 position;                 // world, metres
  Vec3 lookAt;                   // world, metres
};

struct CityLayout {
  std::string name = "city";
  float groundHeight = 18.6f;    // world y of the road surface
  float pavementRise = 0.12f;    // metres pavements, parks and plazas stand above the roads
  float poolWaterHeight = 18.0f; // world y of the pools' water surface
  GridSpec grid;
  District defaultDistrict;      // blocks outside every district
  std::vector<District> districts;
  std::vector<Area> areas;
  Waterfront waterfront;
  WheelSpec wheel;
  std::vector<PlaceSpec> places;
  std::vector<MissionSpec> missions;
  std::vector<ViewpointSpec> viewpoints;

  float pavementHeight() const { return groundHeight + pavementRise; }
};

// Parses a layout file's text (read through the engine's data module); on a malformed
// file returns nothing and sets `error` to a line naming the path and the fault ("city
// layout: places[2].count: expected a whole number from 0 to 64, got -1"). Mission
// spawns must lie on the city's ground: the street grid to its outer sidewalks, the
// quay and the pier.
std::optional<CityLayout> ParseLayout(std::string_view text, std::string& error);

// Reads and parses the file at `path`; a missing or malformed file is logged (naming the
// file and the fault) and the built-in layout is returned instead.
CityLayout LoadLayoutFile(const std::string& path);

// The layout the game ships with (content/city/layouts/city.json, built into the game),
// and its text.
const CityLayout& BuiltInLayout();
std::string_view BuiltInLayoutText();

// The layout the game plays: the file named by SKYLINE_CITY_LAYOUT when that is set (a
// bad one is logged and the built-in layout used), else the built-in layout.
CityLayout ActiveLayout();
// A hash of the layout the game plays (its text), for cache keys.
uint64_t ActiveLayoutHash();

const char* PlaceKindName(PlaceKind kind);
const char* FacingName(Facing facing);
// The outward direction (x, z) of a facing: North is +z, East +x.
Vec2 FacingDirection(Facing facing);

}  // namespace sky::content::city
