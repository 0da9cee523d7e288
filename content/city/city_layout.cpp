#include "content/city/city_layout.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/log.h"

namespace sky::content::city {

namespace {

using nlohmann::json;

// Thrown inside the parser with the path of the faulty value; caught at the top.
struct LayoutFault {
  std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw LayoutFault{where + ": " + what}; }

const json& Need(const json& object, const std::string& where, const char* key) {
  if (!object.is_object()) Fail(where, "must be an object");
  auto it = object.find(key);
  if (it == object.end()) Fail(where, std::string("missing \"") + key + "\"");
  return *it;
}

std::string Path(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

float Number(const json& v, const std::string& where) {
  if (!v.is_number()) Fail(where, "must be a number");
  return v.get<float>();
}

float NumberIn(const json& v, const std::string& where, float lo, float hi) {
  float f = Number(v, where);
  if (!(f >= lo && f <= hi)) Fail(where, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
  return f;
}

int Integer(const json& v, const std::string& where, int lo, int hi) {
  if (!v.is_number_integer()) Fail(where, "must be a whole number");
  long long i = v.get<long long>();
  if (i < lo || i > hi) Fail(where, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
  return static_cast<int>(i);
}

std::string Text(const json& v, const std::string& where) {
  if (!v.is_string()) Fail(where, "must be a string");
  return v.get<std::string>();
}

std::string Name(const json& v, const std::string& where) {
  std::string s = Text(v, where);
  if (s.empty()) Fail(where, "must not be empty");
  return s;
}

// A number read only when present.
void Optional(const json& object, const std::string& where, const char* key, float& out, float lo, float hi) {
  if (object.contains(key)) out = NumberIn(object[key], Path(where, key), lo, hi);
}

Vec2 Pair(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 2) Fail(where, "must be [x, z]");
  return {NumberIn(v[0], where + "[0]", -1e5f, 1e5f), NumberIn(v[1], where + "[1]", -1e5f, 1e5f)};
}

Vec3 Triple(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 3) Fail(where, "must be [x, y, z]");
  return {NumberIn(v[0], where + "[0]", -1e5f, 1e5f), NumberIn(v[1], where + "[1]", -1e5f, 1e5f),
          NumberIn(v[2], where + "[2]", -1e5f, 1e5f)};
}

CellRect Cells(const json& v, const std::string& where, const GridSpec& grid) {
  if (!v.is_array() || v.size() != 4) Fail(where, "must be [first column, first row, last column, last row]");
  CellRect r{Integer(v[0], where + "[0]", 0, grid.columns - 1), Integer(v[1], where + "[1]", 0, grid.rows - 1),
             Integer(v[2], where + "[2]", 0, grid.columns - 1), Integer(v[3], where + "[3]", 0, grid.rows - 1)};
  if (r.i1 < r.i0 || r.j1 < r.j0) Fail(where, "the last cell comes before the first");
  return r;
}

BuildingStyle Style(const json& v, const std::string& where) {
  std::string s = Text(v, where);
  if (s == "tower") return BuildingStyle::Tower;
  if (s == "office") return BuildingStyle::Office;
  if (s == "residential") return BuildingStyle::Residential;
  Fail(where, "unknown style \"" + s + "\" (tower, office, residential)");
}

District ReadDistrict(const json& v, const std::string& where, const GridSpec& grid, bool needCells) {
  District d;
  if (!v.is_object()) Fail(where, "must be an object");
  if (v.contains("name")) d.name = Name(v["name"], Path(where, "name"));
  if (needCells) d.cells = Cells(Need(v, where, "cells"), Path(where, "cells"), grid);
  const json& floors = Need(v, where, "floors");
  if (!floors.is_array() || floors.size() != 2) Fail(Path(where, "floors"), "must be [fewest, most]");
  d.minFloors = Integer(floors[0], Path(where, "floors") + "[0]", 1, 80);
  d.maxFloors = Integer(floors[1], Path(where, "floors") + "[1]", d.minFloors, 80);
  if (v.contains("style")) d.style = Style(v["style"], Path(where, "style"));
  return d;
}

AreaKind ReadAreaKind(const json& v, const std::string& where) {
  std::string s = Text(v, where);
  if (s == "park") return AreaKind::Park;
  if (s == "plaza") return AreaKind::Plaza;
  if (s == "parking") return AreaKind::Parking;
  if (s == "lido") return AreaKind::Lido;
  Fail(where, "unknown kind \"" + s + "\" (park, plaza, parking, lido)");
}

PlaceKind ReadPlaceKind(const json& v, const std::string& where) {
  std::string s = Text(v, where);
  for (PlaceKind k : {PlaceKind::Pool, PlaceKind::GunShop, PlaceKind::Gym, PlaceKind::Club, PlaceKind::PizzaShop,
                      PlaceKind::PoliceStation, PlaceKind::Helipad, PlaceKind::CarShowroom, PlaceKind::Garage,
                      PlaceKind::ParkingLot, PlaceKind::WheelCheckpoint})
    if (s == PlaceKindName(k)) return k;
  Fail(where, "unknown kind \"" + s + "\"");
}

Facing ReadFacing(const json& v, const std::string& where) {
  std::string s = Text(v, where);
  for (Facing f : {Facing::North, Facing::East, Facing::South, Facing::West})
    if (s == FacingName(f)) return f;
  Fail(where, "unknown facing \"" + s + "\" (north, east, south, west)");
}

GridSpec ReadGrid(const json& v, const std::string& where) {
  GridSpec g;
  g.origin = Pair(Need(v, where, "origin"), Path(where, "origin"));
  g.columns = Integer(Need(v, where, "columns"), Path(where, "columns"), 1, 40);
  g.rows = Integer(Need(v, where, "rows"), Path(where, "rows"), 1, 40);
  g.blockSize = NumberIn(Need(v, where, "block_size"), Path(where, "block_size"), 20, 400);
  Optional(v, where, "carriageway", g.carriageway, 6, 40);
  Optional(v, where, "sidewalk", g.sidewalk, 1, 20);
  Optional(v, where, "lane_half_width", g.laneHalfWidth, 1, 20);
  Optional(v, where, "waypoint_spacing", g.waypointSpacing, 4, 200);
  if (g.laneHalfWidth > g.carriageway * 0.5f) Fail(Path(where, "lane_half_width"), "is wider than half the carriageway");
  return g;
}

CityLayout ReadLayout(const json& root) {
  if (!root.is_object()) Fail("layout", "must be a JSON object");
  CityLayout L;
  if (root.contains("format") && Text(root["format"], "format") != "skyline-city")
    Fail("format", "must be \"skyline-city\"");
  if (root.contains("version") && Integer(root["version"], "version", 1, 1000) != 1) Fail("version", "only version 1 is known");
  if (root.contains("name")) L.name = Name(root["name"], "name");
  Optional(root, "", "ground_height", L.groundHeight, -1000, 1000);
  Optional(root, "", "pavement_rise", L.pavementRise, 0, 1);
  Optional(root, "", "pool_water_height", L.poolWaterHeight, -1000, 1000);
  if (L.poolWaterHeight >= L.pavementHeight()) Fail("pool_water_height", "must lie below the pavements");
  L.grid = ReadGrid(Need(root, "", "grid"), "grid");

  if (root.contains("default_district")) L.defaultDistrict = ReadDistrict(root["default_district"], "default_district", L.grid, false);
  if (root.contains("districts")) {
    const json& list = root["districts"];
    if (!list.is_array()) Fail("districts", "must be a list");
    for (size_t i = 0; i < list.size(); ++i)
      L.districts.push_back(ReadDistrict(list[i], "districts[" + std::to_string(i) + "]", L.grid, true));
  }
  if (root.contains("areas")) {
    const json& list = root["areas"];
    if (!list.is_array()) Fail("areas", "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string where = "areas[" + std::to_string(i) + "]";
      Area a;
      a.name = Name(Need(list[i], where, "name"), Path(where, "name"));
      a.kind = ReadAreaKind(Need(list[i], where, "kind"), Path(where, "kind"));
      a.cells = Cells(Need(list[i], where, "cells"), Path(where, "cells"), L.grid);
      for (const Area& other : L.areas)
        for (int ci = a.cells.i0; ci <= a.cells.i1; ++ci)
          for (int cj = a.cells.j0; cj <= a.cells.j1; ++cj)
            if (other.cells.Contains(ci, cj)) Fail(Path(where, "cells"), "overlaps area \"" + other.name + "\"");
      L.areas.push_back(a);
    }
  }
  if (root.contains("waterfront")) {
    const json& w = root["waterfront"];
    const std::string where = "waterfront";
    if (w.is_null()) {
      L.waterfront.present = false;
    } else {
      L.waterfront.quayZ = NumberIn(Need(w, where, "quay_z"), Path(where, "quay_z"), -1e5f, 1e5f);
      L.waterfront.seaLevel = NumberIn(Need(w, where, "sea_level"), Path(where, "sea_level"), -1000, 1000);
      if (L.waterfront.seaLevel >= L.groundHeight) Fail(Path(where, "sea_level"), "must lie below the ground");
      const float southStreet = L.grid.streetZ(0) - L.grid.carriageway * 0.5f - L.grid.sidewalk;
      if (L.waterfront.quayZ > southStreet) Fail(Path(where, "quay_z"), "must lie south of the southern street's sidewalk");
      if (w.contains("sea")) {
        const json& sea = w["sea"];
        if (!sea.is_array() || sea.size() != 4) Fail(Path(where, "sea"), "must be [west x, south z, east x, north z]");
        L.waterfront.seaMin = {Number(sea[0], Path(where, "sea") + "[0]"), Number(sea[1], Path(where, "sea") + "[1]")};
        L.waterfront.seaMax = {Number(sea[2], Path(where, "sea") + "[2]"), Number(sea[3], Path(where, "sea") + "[3]")};
        if (L.waterfront.seaMax.x <= L.waterfront.seaMin.x || L.waterfront.seaMax.y <= L.waterfront.seaMin.y)
          Fail(Path(where, "sea"), "is empty");
      }
      if (w.contains("pier")) {
        const json& p = w["pier"];
        L.waterfront.pierX = NumberIn(Need(p, Path(where, "pier"), "x"), Path(where, "pier.x"), -1e5f, 1e5f);
        L.waterfront.pierWidth = NumberIn(Need(p, Path(where, "pier"), "width"), Path(where, "pier.width"), 0, 200);
        L.waterfront.pierLength = NumberIn(Need(p, Path(where, "pier"), "length"), Path(where, "pier.length"), 0, 500);
      } else {
        L.waterfront.pierWidth = 0;
      }
    }
  }
  if (root.contains("wheel")) {
    const json& w = root["wheel"];
    L.wheel.hub = Pair(Need(w, "wheel", "hub"), "wheel.hub");
    Optional(w, "wheel", "radius", L.wheel.radius, 5, 100);
    if (w.contains("cabins")) L.wheel.cabins = Integer(w["cabins"], "wheel.cabins", 0, 64);
    Optional(w, "wheel", "turn_speed", L.wheel.turnSpeed, -60, 60);
  }

  std::set<std::string> names;
  const json& places = Need(root, "", "places");
  if (!places.is_array()) Fail("places", "must be a list");
  for (size_t i = 0; i < places.size(); ++i) {
    const std::string where = "places[" + std::to_string(i) + "]";
    PlaceSpec p;
    p.name = Name(Need(places[i], where, "name"), Path(where, "name"));
    if (!names.insert(p.name).second) Fail(Path(where, "name"), "\"" + p.name + "\" is used twice");
    p.kind = ReadPlaceKind(Need(places[i], where, "kind"), Path(where, "kind"));
    p.position = Pair(Need(places[i], where, "position"), Path(where, "position"));
    if (places[i].contains("size")) {
      const json& s = places[i]["size"];
      const std::string sw = Path(where, "size");
      if (!s.is_array() || (s.size() != 2 && s.size() != 3)) Fail(sw, "must be [width, depth] or [width, depth, height]");
      p.size = {NumberIn(s[0], sw + "[0]", 0.5f, 500), NumberIn(s[1], sw + "[1]", 0.5f, 500),
                s.size() == 3 ? NumberIn(s[2], sw + "[2]", 0.5f, 500) : p.size.z};
    }
    if (places[i].contains("facing")) p.facing = ReadFacing(places[i]["facing"], Path(where, "facing"));
    if (places[i].contains("count")) p.count = Integer(places[i]["count"], Path(where, "count"), 0, 64);
    L.places.push_back(p);
  }

  const json& missions = Need(root, "", "missions");
  if (!missions.is_array()) Fail("missions", "must be a list");
  std::set<int> numbers;
  for (size_t i = 0; i < missions.size(); ++i) {
    const std::string where = "missions[" + std::to_string(i) + "]";
    MissionSpec m;
    m.mission = Integer(Need(missions[i], where, "mission"), Path(where, "mission"), 0, 99);
    if (!numbers.insert(m.mission).second) Fail(Path(where, "mission"), "mission " + std::to_string(m.mission) + " is given twice");
    m.spawn = Pair(Need(missions[i], where, "spawn"), Path(where, "spawn"));
    const json& target = Need(missions[i], where, "target");
    if (target.is_string()) m.targetPlace = Name(target, Path(where, "target"));
    else m.targetPoint = Pair(target, Path(where, "target"));
    if (missions[i].contains("where")) m.where = Text(missions[i]["where"], Path(where, "where"));
    L.missions.push_back(m);
  }
  for (int n = 0; n < static_cast<int>(L.missions.size()); ++n)
    if (!numbers.count(n)) Fail("missions", "mission " + std::to_string(n) + " is missing (missions are numbered from 0)");
  if (L.missions.empty()) Fail("missions", "must hold at least mission 0");
  std::sort(L.missions.begin(), L.missions.end(), [](const MissionSpec& a, const MissionSpec& b) { return a.mission < b.mission; });

  const json& views = Need(root, "", "viewpoints");
  if (!views.is_array() || views.empty()) Fail("viewpoints", "must be a list of at least one viewpoint");
  std::set<std::string> viewNames;
  for (size_t i = 0; i < views.size(); ++i) {
    const std::string where = "viewpoints[" + std::to_string(i) + "]";
    ViewpointSpec v;
    v.name = Name(Need(views[i], where, "name"), Path(where, "name"));
    if (!viewNames.insert(v.name).second) Fail(Path(where, "name"), "\"" + v.name + "\" is used twice");
    v.position = Triple(Need(views[i], where, "position"), Path(where, "position"));
    v.lookAt = Triple(Need(views[i], where, "look_at"), Path(where, "look_at"));
    if (Distance(v.position, v.lookAt) < 0.01f) Fail(Path(where, "look_at"), "is where the viewpoint stands");
    L.viewpoints.push_back(v);
  }
  return L;
}

// A tiny city in code, for a build whose own layout file fails to parse: four blocks, a
// waterfront, and every mission starting on a sidewalk.
CityLayout MinimalLayout() {
  CityLayout L;
  L.name = "minimal";
  L.grid.origin = {-90, -45};
  L.grid.columns = 2;
  L.grid.rows = 2;
  L.waterfront.quayZ = -70;
  L.waterfront.seaMin = {-400, -500};
  L.waterfront.seaMax = {400, -70};
  L.waterfront.pierWidth = 0;
  L.wheel.hub = {0, -30};
  L.wheel.radius = 12;
  L.areas.push_back({"WheelPark", AreaKind::Park, {0, 0, 1, 0}});
  for (int n = 0; n < 11; ++n) {
    MissionSpec m;
    m.mission = n;
    m.spawn = {-60.0f + 12.0f * static_cast<float>(n), 52.5f};
    m.targetPoint = {-60.0f + 12.0f * static_cast<float>(n), 90.0f - 52.5f};
    m.where = "a sidewalk of the minimal city";
    L.missions.push_back(m);
  }
  L.viewpoints.push_back({"street", {0, 21, 40}, {0, 30, -30}});
  return L;
}

}  // namespace

const char* PlaceKindName(PlaceKind kind) {
  switch (kind) {
    case PlaceKind::Pool: return "pool";
    case PlaceKind::GunShop: return "gun_shop";
    case PlaceKind::Gym: return "gym";
    case PlaceKind::Club: return "club";
    case PlaceKind::PizzaShop: return "pizza_shop";
    case PlaceKind::PoliceStation: return "police_station";
    case PlaceKind::Helipad: return "helipad";
    case PlaceKind::CarShowroom: return "car_showroom";
    case PlaceKind::Garage: return "garage";
    case PlaceKind::ParkingLot: return "parking_lot";
    case PlaceKind::WheelCheckpoint: return "wheel_checkpoint";
  }
  return "?";
}

const char* FacingName(Facing facing) {
  switch (facing) {
    case Facing::North: return "north";
    case Facing::East: return "east";
    case Facing::South: return "south";
    case Facing::West: return "west";
  }
  return "?";
}

Vec2 FacingDirection(Facing facing) {
  switch (facing) {
    case Facing::North: return {0, 1};
    case Facing::East: return {1, 0};
    case Facing::South: return {0, -1};
    case Facing::West: return {-1, 0};
  }
  return {0, 1};
}

std::optional<CityLayout> ParseLayout(std::string_view text, std::string& error) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
  try {
    return ReadLayout(root);
  } catch (const LayoutFault& fault) {
    error = fault.message;
  } catch (const json::exception& e) {
    error = e.what();
  }
  return std::nullopt;
}

CityLayout LoadLayoutFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("city layout " + path + ": cannot read the file; using the built-in layout");
    return BuiltInLayout();
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<CityLayout> layout = ParseLayout(text.str(), error);
  if (!layout) {
    log::Error("city layout " + path + ": " + error + "; using the built-in layout");
    return BuiltInLayout();
  }
  return *layout;
}

const CityLayout& BuiltInLayout() {
  static const CityLayout layout = [] {
    std::string error;
    std::optional<CityLayout> parsed = ParseLayout(BuiltInLayoutText(), error);
    if (parsed) return *parsed;
    log::Error("the built-in city layout is broken (" + error + "); using a minimal city");
    return MinimalLayout();
  }();
  return layout;
}

namespace {
const char* LayoutOverride() {
  const char* path = std::getenv("SKYLINE_CITY_LAYOUT");
  return path && *path ? path : nullptr;
}

uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  return h;
}
}  // namespace

CityLayout ActiveLayout() {
  if (const char* path = LayoutOverride()) return LoadLayoutFile(path);
  return BuiltInLayout();
}

uint64_t ActiveLayoutHash() {
  if (const char* path = LayoutOverride()) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    std::string error;
    if (in && ParseLayout(text.str(), error)) return Fnv1a(text.str());
  }
  return Fnv1a(BuiltInLayoutText());
}

}  // namespace sky::content::city
