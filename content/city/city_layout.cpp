/*
 * Turns layout text into a checked CityLayout and picks the one the game uses. ReadLayout fills a
 * single CityLayout section by section, and later sections are checked against earlier ones, so
 * heights and grid come first and the waterfront comes before the missions. A layout file that
 * fails gives way to the built-in text, and that to a small layout made in code. ActiveLayout and
 * ActiveLayoutHash consult the same override, so the hash follows the layout in use.
 */
#include "content/city/city_layout.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/data/data_table.h"

namespace sky::content::city {

namespace {

using data::Value;

constexpr float kFar = 1e5f;  // metres: no coordinate of a layout lies further out

// Takes first column, first row, last column, last row, with both ends included: [0, 0, 1, 0] is
// two cells side by side. The grid must already be read, as its size bounds the numbers. A list of
// any other length returns the default cells.
CellRect Cells(const Value& v, const GridSpec& grid) {
  CellRect r;
  std::vector<Value> c = v.List(4, 4);
  if (c.size() != 4) return r;
  r = {c[0].Integer(0, grid.columns - 1), c[1].Integer(0, grid.rows - 1), c[2].Integer(0, grid.columns - 1),
       c[3].Integer(0, grid.rows - 1)};
  if (r.i1 < r.i0 || r.j1 < r.j0) v.Fail("the last cell comes before the first");
  return r;
}

// The default district is read with needCells false, since it has no cells of its own; floors and
// style follow the same rules for both uses.
District ReadDistrict(const Value& v, const GridSpec& grid, bool needCells) {
  District d;
  if (!v.isObject()) {
    v.Expected("an object");
    return d;
  }
  if (v.has("name")) d.name = v["name"].Name();
  if (needCells) d.cells = Cells(v["cells"], grid);
  std::vector<Value> floors = v["floors"].List(2, 2);
  if (floors.size() == 2) {
    d.minFloors = floors[0].Integer(1, 80);
    // The lower bound is the minimum just read, so [5, 3] is refused because 3 lies outside 5 to
    // 80.
    d.maxFloors = floors[1].Integer(d.minFloors, 80);
  }
  if (v.has("style")) {
    const BuildingStyle styles[] = {BuildingStyle::Tower, BuildingStyle::Office, BuildingStyle::Residential};
    // Choice gives the position of the matching word, so the array and the word list must keep the
    // same order.
    d.style = styles[v["style"].Choice({"tower", "office", "residential"})];
  }
  return d;
}

GridSpec ReadGrid(const Value& v) {
  GridSpec g;
  g.origin = v["origin"].Pair(-kFar, kFar);
  g.columns = v["columns"].Integer(1, 40);
  g.rows = v["rows"].Integer(1, 40);
  g.blockSize = v["block_size"].Number(20, 400);
  // From here on a missing value keeps the default GridSpec already holds, while origin, columns,
  // rows and block size have no fallback.
  g.carriageway = v["carriageway"].NumberOr(6, 40, g.carriageway);
  g.sidewalk = v["sidewalk"].NumberOr(1, 20, g.sidewalk);
  g.laneHalfWidth = v["lane_half_width"].NumberOr(1, 20, g.laneHalfWidth);
  g.waypointSpacing = v["waypoint_spacing"].NumberOr(4, 200, g.waypointSpacing);
  // Compared after both values are in, so defaults are checked too: a carriageway of 12 allows a
  // lane half width of up to 6.
  if (g.laneHalfWidth > g.carriageway * 0.5f) v["lane_half_width"].Fail("is wider than half the carriageway");
  return g;
}

// Needs L.groundHeight and L.grid filled in beforehand, because the sea and the quay are checked
// against them. A null value turns the waterfront off and leaves its other fields alone.
void ReadWaterfront(const Value& w, CityLayout& L) {
  if (w.isNull()) {
    L.waterfront.present = false;
    return;
  }
  Waterfront& f = L.waterfront;
  f.quayZ = w["quay_z"].Number(-kFar, kFar);
  f.seaLevel = w["sea_level"].Number(-1000, 1000);
  if (f.seaLevel >= L.groundHeight) w["sea_level"].Fail("must lie below the ground");
  // The outer edge of the southern sidewalk. With that street at z -45, a carriageway of 12 and a
  // sidewalk of 4 it is -45 - 6 - 4 = -55, so a quay at -70 passes and one at -50 would cut into
  // the street.
  const float southStreet = L.grid.streetZ(0) - L.grid.carriageway * 0.5f - L.grid.sidewalk;
  if (f.quayZ > southStreet) w["quay_z"].Fail("must lie south of the southern street's sidewalk");
  if (w.has("sea")) {
    std::vector<Value> sea = w["sea"].List(4, 4);
    if (sea.size() == 4) {
      f.seaMin = {sea[0].Number(-kFar, kFar), sea[1].Number(-kFar, kFar)};
      f.seaMax = {sea[2].Number(-kFar, kFar), sea[3].Number(-kFar, kFar)};
      if (f.seaMax.x <= f.seaMin.x || f.seaMax.y <= f.seaMin.y) w["sea"].Fail("is empty");
    }
  }
  if (w.has("pier")) {
    const Value pier = w["pier"];
    f.pierX = pier["x"].Number(-kFar, kFar);
    f.pierWidth = pier["width"].Number(0, 200);
    f.pierLength = pier["length"].Number(0, 500);
  } else {
    // Zero width is how OnCityGround knows there is no pier, so it has to be set here rather than
    // left at a default.
    f.pierWidth = 0;
  }
}

// The ground a player may stand on: the street grid out to its outer sidewalks, and south
// of it the quay and the pier. A spawn outside it would drop the player into nothing.
bool OnCityGround(const CityLayout& L, Vec2 p) {
  const GridSpec& g = L.grid;
  const float edge = g.carriageway * 0.5f + g.sidewalk;
  float south = g.streetZ(0) - edge;
  if (L.waterfront.present) {
    // The quay can only push the southern limit further out, never pull it in over the sidewalk.
    south = std::min(south, L.waterfront.quayZ);
    // The pier juts out past the rectangle tested below, so it gets its own test: with the quay at
    // -70 and a length of 100 it covers z -170 to -70.
    const float half = L.waterfront.pierWidth * 0.5f;
    if (half > 0 && std::abs(p.x - L.waterfront.pierX) <= half && p.y <= L.waterfront.quayZ &&
        p.y >= L.waterfront.quayZ - L.waterfront.pierLength)
      return true;
  }
  // A grid of n columns has n + 1 streets, so streetX(columns) is the eastern one; rows work the
  // same way.
  return p.x >= g.streetX(0) - edge && p.x <= g.streetX(g.columns) + edge && p.y >= south &&
         p.y <= g.streetZ(g.rows) + edge;
}

void ReadPlaces(const Value& list, CityLayout& L) {
  std::set<std::string> names;
  const PlaceKind kinds[] = {PlaceKind::Pool, PlaceKind::GunShop, PlaceKind::Gym, PlaceKind::Club,
                             PlaceKind::PizzaShop, PlaceKind::PoliceStation, PlaceKind::Helipad,
                             PlaceKind::CarShowroom, PlaceKind::Garage, PlaceKind::ParkingLot,
                             PlaceKind::WheelCheckpoint};
  for (const Value& v : list.List()) {
    PlaceSpec p;
    p.name = v["name"].Name();
    // An empty name stays out of the duplicate check, so two nameless places are not also reported
    // as sharing a name.
    if (!p.name.empty() && !names.insert(p.name).second) v["name"].Fail("\"" + p.name + "\" is used twice");
    // These words must stay in the order of the kinds array above, and match PlaceKindName.
    p.kind = kinds[v["kind"].Choice({"pool", "gun_shop", "gym", "club", "pizza_shop", "police_station", "helipad",
                                     "car_showroom", "garage", "parking_lot", "wheel_checkpoint"})];
    p.position = v["position"].Pair(-kFar, kFar);
    if (v.has("size")) {
      std::vector<Value> size = v["size"].List(2, 3);
      // Two numbers set x and y and keep the default z; a third replaces it.
      if (size.size() >= 2)
        p.size = {size[0].Number(0.5f, 500), size[1].Number(0.5f, 500), size.size() == 3 ? size[2].Number(0.5f, 500) : p.size.z};
    }
    if (v.has("facing")) {
      const Facing facings[] = {Facing::North, Facing::East, Facing::South, Facing::West};
      p.facing = facings[v["facing"].Choice({"north", "east", "south", "west"})];
    }
    p.count = v["count"].IntegerOr(0, 64, p.count);
    L.places.push_back(p);
  }
}

// Missions may stand in any order in the list, but their numbers must run from 0 without gaps or
// repeats. Call it after the grid and waterfront are read, since OnCityGround uses both.
void ReadMissions(const Value& list, CityLayout& L) {
  std::set<int> numbers;
  for (const Value& v : list.List(1)) {
    MissionSpec m;
    m.mission = v["mission"].Integer(0, 99);
    if (!numbers.insert(m.mission).second) v["mission"].Fail("mission " + std::to_string(m.mission) + " is given twice");
    m.spawn = v["spawn"].Pair(-kFar, kFar);
    if (!OnCityGround(L, m.spawn)) v["spawn"].Fail("lies outside the city's ground");
    const Value target = v["target"];
    // Just one of targetPlace and targetPoint is filled, depending on the type of the value.
    if (target.isString()) m.targetPlace = target.Name();
    else if (target.isList()) m.targetPoint = target.Pair(-kFar, kFar);
    else target.Expected("a place name or [x, z]");
    m.where = v["where"].TextOr("");
    L.missions.push_back(m);
  }
  // With distinct numbers, having every one below the count proves there is no gap: 0, 1, 3 is
  // three missions, and the check for 2 fails.
  for (int n = 0; n < static_cast<int>(L.missions.size()); ++n)
    if (!numbers.count(n)) list.Fail("mission " + std::to_string(n) + " is missing (missions are numbered from 0)");
  // After this the mission number is also its index in an accepted list.
  std::sort(L.missions.begin(), L.missions.end(), [](const MissionSpec& a, const MissionSpec& b) { return a.mission < b.mission; });
}

void ReadViewpoints(const Value& list, CityLayout& L) {
  std::set<std::string> names;
  for (const Value& v : list.List(1)) {
    ViewpointSpec view;
    view.name = v["name"].Name();
    if (!view.name.empty() && !names.insert(view.name).second) v["name"].Fail("\"" + view.name + "\" is used twice");
    view.position = v["position"].Triple(-kFar, kFar);
    view.lookAt = v["look_at"].Triple(-kFar, kFar);
    // Two points this close, under a centimetre, give no usable direction to look in.
    if (Distance(view.position, view.lookAt) < 0.01f) v["look_at"].Fail("is where the viewpoint stands");
    L.viewpoints.push_back(view);
  }
}

// The order of the sections matters: each reader relies on what is already in L. Optional sections
// that are absent leave the defaults of CityLayout in place.
CityLayout ReadLayout(const Value& root) {
  CityLayout L;
  if (!root.isObject()) {
    root.Expected("an object");
    return L;
  }
  if (root.has("format") && root["format"].Text() != "skyline-city") root["format"].Expected("\"skyline-city\"");
  if (root.has("version") && root["version"].Integer(1, 1000) != 1) root["version"].Fail("only version 1 is known");
  if (root.has("name")) L.name = root["name"].Name();
  L.groundHeight = root["ground_height"].NumberOr(-1000, 1000, L.groundHeight);
  L.pavementRise = root["pavement_rise"].NumberOr(0, 1, L.pavementRise);
  L.poolWaterHeight = root["pool_water_height"].NumberOr(-1000, 1000, L.poolWaterHeight);
  // Compared here because the pavement height has to be known first; a pool level left at its
  // default is checked as well.
  if (L.poolWaterHeight >= L.pavementHeight()) root["pool_water_height"].Fail("must lie below the pavements");
  L.grid = ReadGrid(root["grid"]);

  if (root.has("default_district")) L.defaultDistrict = ReadDistrict(root["default_district"], L.grid, false);
  if (root.has("districts"))
    for (const Value& v : root["districts"].List()) L.districts.push_back(ReadDistrict(v, L.grid, true));
  if (root.has("areas")) {
    const AreaKind kinds[] = {AreaKind::Park, AreaKind::Plaza, AreaKind::Parking, AreaKind::Lido};
    for (const Value& v : root["areas"].List()) {
      Area a;
      a.name = v["name"].Name();
      a.kind = kinds[v["kind"].Choice({"park", "plaza", "parking", "lido"})];
      a.cells = Cells(v["cells"], L.grid);
      // Each cell is looked up in the areas accepted so far, before this one is added, so it is
      // never compared with itself. Cells [0, 0, 1, 0] and [1, 0, 1, 1] clash at column 1, row 0.
      for (const Area& other : L.areas)
        for (int ci = a.cells.i0; ci <= a.cells.i1; ++ci)
          for (int cj = a.cells.j0; cj <= a.cells.j1; ++cj)
            if (other.cells.Contains(ci, cj)) v["cells"].Fail("overlaps area \"" + other.name + "\"");
      L.areas.push_back(a);
    }
  }
  if (root.has("waterfront")) ReadWaterfront(root["waterfront"], L);
  if (root.has("wheel")) {
    const Value w = root["wheel"];
    L.wheel.hub = w["hub"].Pair(-kFar, kFar);
    L.wheel.radius = w["radius"].NumberOr(5, 100, L.wheel.radius);
    L.wheel.cabins = w["cabins"].IntegerOr(0, 64, L.wheel.cabins);
    L.wheel.turnSpeed = w["turn_speed"].NumberOr(-60, 60, L.wheel.turnSpeed);
  }
  ReadPlaces(root["places"], L);
  ReadMissions(root["missions"], L);
  ReadViewpoints(root["viewpoints"], L);
  return L;
}

// A tiny city in code, for a build whose own layout file fails to parse: four blocks, a
// waterfront, and every mission starting on a sidewalk.
CityLayout MinimalLayout() {
  // This layout does not go through ReadLayout, so its checks do not run on it; any change here
  // has to keep those rules by hand.
  CityLayout L;
  L.name = "minimal";
  L.grid.origin = {-90, -45};
  L.grid.columns = 2;
  L.grid.rows = 2;
  L.waterfront.quayZ = -70;
  L.waterfront.seaMin = {-400, -500};
  // The sea's northern edge equals quayZ, so water and quay meet without a gap.
  L.waterfront.seaMax = {400, -70};
  L.waterfront.pierWidth = 0;
  L.wheel.hub = {0, -30};
  L.wheel.radius = 12;
  L.areas.push_back({"WheelPark", AreaKind::Park, {0, 0, 1, 0}});
  // Numbered 0 to 10 without a gap, as ReadMissions demands of a file.
  for (int n = 0; n < 11; ++n) {
    MissionSpec m;
    m.mission = n;
    // Spawns run along x from -60 to 60 in steps of 12. The target has the same x with z mirrored
    // about 45, so 52.5 becomes 37.5 and each walk is 15 metres.
    m.spawn = {-60.0f + 12.0f * static_cast<float>(n), 52.5f};
    m.targetPoint = {-60.0f + 12.0f * static_cast<float>(n), 90.0f - 52.5f};
    m.where = "a sidewalk of the minimal city";
    L.missions.push_back(m);
  }
  L.viewpoints.push_back({"street", {0, 21, 40}, {0, 30, -30}});
  return L;
}

}  // namespace

// Gives the same words ReadPlaces accepts, so a new kind needs adding here and to both lists
// there. A value outside the enum gives "?".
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

// The second component is world z, so north is +z and east +x. A value outside the enum counts as
// north.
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
  return data::ReadTable<CityLayout>(data::Document::Parse(text, "city layout"), ReadLayout, error);
}

// Never fails for the caller: a file that cannot be read or does not pass the checks is logged,
// and the built-in layout is returned instead.
CityLayout LoadLayoutFile(const std::string& path) {
  std::string error;
  std::optional<CityLayout> layout = data::ReadTable<CityLayout>(data::Document::ReadFile(path), ReadLayout, error);
  if (layout) return *layout;
  log::Error(error + "; using the built-in layout");
  return BuiltInLayout();
}

// Parsed once, on the first call, and kept until the program ends, so the reference can be held.
// Later calls neither parse nor log again.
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
  // A variable set to nothing counts as unset, so it selects the built-in layout.
  return path && *path ? path : nullptr;
}

uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 1469598103934665603ULL;
  // Unsigned char keeps bytes above 127 from being sign-extended before the xor, which would
  // change the hash. The product wraps modulo 2^64.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  return h;
}
}  // namespace

CityLayout ActiveLayout() {
  if (const char* path = LayoutOverride()) return LoadLayoutFile(path);
  return BuiltInLayout();
}

// Hashes the text, not the parsed values, so even a changed space in the file gives another hash.
uint64_t ActiveLayoutHash() {
  if (const char* path = LayoutOverride()) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    std::string error;
    // The file's text counts only if it parses, because otherwise ActiveLayout falls back to the
    // built-in layout and the hash must do the same.
    if (in && ParseLayout(text.str(), error)) return Fnv1a(text.str());
  }
  return Fnv1a(BuiltInLayoutText());
}

}  // namespace sky::content::city
