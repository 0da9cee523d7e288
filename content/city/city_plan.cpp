/*
 * Plans the whole city as data from a layout and a seed. PlanCity runs the steps in a fixed order
 * over one PlanContext: streets and ground, places, mission starts, then buildings and props. Each
 * step adds to the same plan, and later ones read what earlier ones left there, through queries
 * such as SurfaceHeightAt and FreeForProp. Those queries scan the plan's lists as they stand at
 * the time of the call, so moving a step changes their answers.
 */
#include "content/city/city_plan.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_plan_steps.h"
#include "engine/core/log.h"

namespace sky::content::city {

namespace {

// Ground pieces a little above the pavement so they read over it: lawns, paths.
constexpr float kLawnRise = 0.02f;
// Grass beyond the city stands this far below the road.
constexpr float kGrassDrop = 0.03f;

// The hole is the outer rectangle shrunk by `width` on every side, which leaves a frame of that
// width.
void AddRing(CityPlan& plan, const Rect& outer, float width, float top, GroundKind kind) {
  AddGround(plan, outer, {outer.Inflated(-width)}, top, kind);
}

}  // namespace

// Cutting can leave slivers; pieces a centimetre or less across are dropped.
void AddGround(CityPlan& plan, const Rect& area, const std::vector<Rect>& holes, float top, GroundKind kind) {
  for (const Rect& r : Subtract(area, holes))
    if (r.width() > 0.01f && r.depth() > 0.01f) plan.ground.push_back({r, top, kind});
}

// Gives -1 for a free cell and for one off the grid alike, so callers can ask about the neighbours
// of border cells without checking the range.
int PlanContext::AreaAt(int i, int j) const {
  if (i < 0 || j < 0 || i >= grid().columns || j >= grid().rows) return -1;
  return cellArea[static_cast<size_t>(j * grid().columns + i)];
}

// The land left inside the sidewalks: half a carriageway and one sidewalk are taken off at each
// side. With streets 80 m apart, a 14 m carriageway and 4 m sidewalks, edge is 11 and the cell is
// 58 m wide.
Rect PlanContext::CellRect(int i, int j) const {
  const GridSpec& g = grid();
  const float edge = g.carriageway * 0.5f + g.sidewalk;
  return {g.streetX(i) + edge, g.streetZ(j) + edge, g.streetX(i + 1) - edge, g.streetZ(j + 1) - edge};
}

// Runs from the low corner of the first cell to the high corner of the last, so it also covers the
// strips between them where no street is laid.
Rect PlanContext::AreaRect(const Area& a) const {
  const Rect lo = CellRect(a.cells.i0, a.cells.j0), hi = CellRect(a.cells.i1, a.cells.j1);
  return {lo.x0, lo.z0, hi.x1, hi.z1};
}

// Tests only what is planned so far. Places of size 0 are passed over here because PlanCity puts
// them in keepClear, where `clearance` applies; volumes get a fixed 0.5 m margin instead.
bool PlanContext::FreeForProp(float x, float z, float clearance) const {
  for (const Vec2& p : keepClear)
    if ((p - Vec2{x, z}).sqrMagnitude() < clearance * clearance) return false;
  if (plan.InsideBuilding(x, z, 0.8f) || plan.InWater(x, z) || plan.OnRoad(x, z)) return false;
  for (const PoolPlan& pool : plan.pools)
    if (pool.rect.Inflated(1.0f).Contains(x, z)) return false;
  for (const PlacePoint& p : plan.places)
    if (p.size.x > 0 && Rect::Around({p.position.x, p.position.z}, {p.size.x, p.size.z}).Inflated(0.5f).Contains(x, z))
      return false;
  return true;
}

void PlanStreetsAndGround(PlanContext& c) {
  CityPlan& plan = c.plan;
  const CityLayout& L = c.layout();
  const GridSpec& g = c.grid();
  const float half = g.carriageway * 0.5f;
  const float pave = L.pavementHeight();

  // Which cells belong to an area.
  c.cellArea.assign(static_cast<size_t>(g.columns * g.rows), -1);
  // The cell ranges are inclusive and must lie within the grid. Where two areas overlap, the later
  // one in the layout owns the cell.
  for (size_t a = 0; a < L.areas.size(); ++a)
    for (int i = L.areas[a].cells.i0; i <= L.areas[a].cells.i1; ++i)
      for (int j = L.areas[a].cells.j0; j <= L.areas[a].cells.j1; ++j)
        c.cellArea[static_cast<size_t>(j * g.columns + i)] = static_cast<int>(a);

  // Streets run along every grid line except between two cells of one area.
  auto sameArea = [&](int ia, int ja, int ib, int jb) {
    // The test for a >= 0 matters: two free cells both give -1 and would otherwise pass as one
    // area, losing the street between them. Lines on the grid's border keep their street, as the
    // cell beyond gives -1.
    const int a = c.AreaAt(ia, ja), b = c.AreaAt(ib, jb);
    return a >= 0 && a == b;
  };
  // Junction index, row by row with columns + 1 junctions to a row. It must match the order in
  // which `centres` is filled below: with 3 columns, key(1, 2) = 2 * 4 + 1 = 9.
  auto key = [&](int i, int j) { return j * (g.columns + 1) + i; };
  std::vector<Vec2> centres;
  for (int j = 0; j <= g.rows; ++j)
    for (int i = 0; i <= g.columns; ++i) centres.push_back({g.streetX(i), g.streetZ(j)});
  std::vector<StreetSegment> streets;
  std::vector<bool> junctionUsed(centres.size(), false);
  for (int j = 0; j <= g.rows; ++j)
    for (int i = 0; i < g.columns; ++i) {
      // The street on line j has cell (i, j - 1) on one side and (i, j) on the other.
      if (sameArea(i, j - 1, i, j)) continue;
      StreetSegment s;
      s.name = "Street_z" + std::to_string(static_cast<int>(g.streetZ(j))) + "_" + std::to_string(i);
      s.from = key(i, j);
      s.to = key(i + 1, j);
      s.a = centres[static_cast<size_t>(s.from)];
      s.b = centres[static_cast<size_t>(s.to)];
      streets.push_back(s);
    }
  for (int i = 0; i <= g.columns; ++i)
    for (int j = 0; j < g.rows; ++j) {
      if (sameArea(i - 1, j, i, j)) continue;
      StreetSegment s;
      s.name = "Street_x" + std::to_string(static_cast<int>(g.streetX(i))) + "_" + std::to_string(j);
      s.from = key(i, j);
      s.to = key(i, j + 1);
      s.a = centres[static_cast<size_t>(s.from)];
      s.b = centres[static_cast<size_t>(s.to)];
      streets.push_back(s);
    }
  for (const StreetSegment& s : streets) {
    junctionUsed[static_cast<size_t>(s.from)] = junctionUsed[static_cast<size_t>(s.to)] = true;
    // Lengthened by half a carriageway at both ends so that the junction squares are paved,
    // corners included. A street from x = 0 to 100 with half = 7 covers -7 to 107, and streets
    // that meet overlap there.
    const Rect r{std::min(s.a.x, s.b.x) - half, std::min(s.a.y, s.b.y) - half, std::max(s.a.x, s.b.x) + half,
                 std::max(s.a.y, s.b.y) + half};
    plan.carriageways.push_back(r);
    // Pedestrian crossings on both ends, just outside the crossing street.
    const Vec2 u = (s.b - s.a).normalized();
    for (int end = 0; end < 2; ++end) {
      // With half = 7 the centre lies 9 m from the junction's centre, so the 3 m strip runs from
      // 7.5 to 10.5 m, clear of the crossing street.
      const Vec2 at = end == 0 ? s.a + u * (half + 2.0f) : s.b - u * (half + 2.0f);
      const bool alongX = std::abs(u.x) > 0.5f;
      plan.crossings.push_back(Rect::Around(at, alongX ? Vec2{3.0f, g.carriageway} : Vec2{g.carriageway, 3.0f}));
    }
  }

  RoadSettings roads;
  roads.roadY = L.groundHeight;
  roads.carriageway = g.carriageway;
  roads.laneHalfWidth = g.laneHalfWidth;
  roads.spacing = g.waypointSpacing;
  plan.roads = BuildRoadNetwork(centres, streets, roads);
  // The network is given the road's height, but the lights stand on the raised pavement.
  for (TrafficLightPlan& light : plan.roads.lights) light.position.y = pave;

  // The city's extent: the grid with its outer sidewalks, down to the quay.
  const float edge = half + g.sidewalk;
  plan.cityBounds = {g.streetX(0) - edge, g.streetZ(0) - edge, g.streetX(g.columns) + edge, g.streetZ(g.rows) + edge};
  // By the sea the south side is the quay, not the grid's edge. landBounds needs the same cut
  // after it is inflated, or the land would run on 1100 m under the sea.
  if (L.waterfront.present) plan.cityBounds.z0 = L.waterfront.quayZ;
  plan.landBounds = plan.cityBounds.Inflated(1100.0f);
  if (L.waterfront.present) plan.landBounds.z0 = L.waterfront.quayZ;

  // Blocks of buildings: one raised piece each, sidewalks included.
  for (int j = 0; j < g.rows; ++j)
    for (int i = 0; i < g.columns; ++i)
      if (c.AreaAt(i, j) < 0) {
        plan.ground.push_back({c.CellRect(i, j).Inflated(g.sidewalk), pave, GroundKind::Sidewalk});
        ++plan.blocks;
      }
  // Free cells were counted one by one above, an area counts once whatever its size: a 4 x 3 grid
  // with one area of two cells has 10 + 1 = 11 blocks.
  plan.blocks += static_cast<int>(L.areas.size());

  // The outer sidewalks round the grid (the promenade takes the south side by the sea).
  const Rect outer = plan.cityBounds;
  // Worked out from the grid again, because cityBounds.z0 may now be the quay.
  const float gridZ0 = g.streetZ(0) - edge;
  plan.ground.push_back({{outer.x0, gridZ0, outer.x0 + g.sidewalk, outer.z1}, pave, GroundKind::Sidewalk});
  plan.ground.push_back({{outer.x1 - g.sidewalk, gridZ0, outer.x1, outer.z1}, pave, GroundKind::Sidewalk});
  // Shortened by a sidewalk at both ends, where the side strips already cover the corners.
  plan.ground.push_back({{outer.x0 + g.sidewalk, outer.z1 - g.sidewalk, outer.x1 - g.sidewalk, outer.z1}, pave, GroundKind::Sidewalk});
  if (!L.waterfront.present)
    plan.ground.push_back({{outer.x0 + g.sidewalk, gridZ0, outer.x1 - g.sidewalk, gridZ0 + g.sidewalk}, pave, GroundKind::Sidewalk});

  // The waterfront: a promenade along the quay, a pier out into the sea, the water.
  if (L.waterfront.present) {
    const Waterfront& w = L.waterfront;
    plan.ground.push_back({{outer.x0, w.quayZ, outer.x1, g.streetZ(0) - half}, pave, GroundKind::Promenade});
    const float seaFloor = w.seaLevel - 8.0f;
    std::vector<Rect> pierHoles;
    if (w.pierWidth > 0 && w.pierLength > 0) {
      const Rect pier{w.pierX - w.pierWidth * 0.5f, w.quayZ - w.pierLength, w.pierX + w.pierWidth * 0.5f, w.quayZ};
      plan.ground.push_back({pier, pave, GroundKind::Pier});
      pierHoles.push_back(pier);
    }
    // The sea's volumes: one over each stretch of water beside and beyond the pier.
    const Rect sea{w.seaMin.x, w.seaMin.y, w.seaMax.x, std::min(w.seaMax.y, w.quayZ)};
    int n = 0;
    for (const Rect& r : Subtract(sea, pierHoles)) {
      // The volume rises 0.3 m above the sea level and goes 8 m below it, so it is 8.3 m high.
      const float top = w.seaLevel + 0.3f;
      plan.water.push_back({"SeaWater" + std::to_string(n++), {r.centre().x, (seaFloor + top) * 0.5f, r.centre().y},
                            {r.width(), top - seaFloor, r.depth()}});
    }
  }

  // Areas: a sidewalk ring round each, and the inside by kind.
  for (const Area& a : L.areas) {
    const Rect inner = c.AreaRect(a);
    AddRing(plan, inner.Inflated(g.sidewalk), g.sidewalk, pave, GroundKind::Sidewalk);
    switch (a.kind) {
      case AreaKind::Plaza: plan.ground.push_back({inner, pave, GroundKind::Plaza}); break;
      case AreaKind::Parking: plan.ground.push_back({inner, pave, GroundKind::Parking}); break;
      case AreaKind::Lido: plan.ground.push_back({inner, pave, GroundKind::PoolDeck}); break;  // pools cut it later
      case AreaKind::Park: break;  // lawns, paths and the wheel's plaza: below
    }
  }

  // The wheel stands in the park that holds its hub, in a paved square.
  const WheelSpec& ws = L.wheel;
  // Leaves 4 m between the pavement and the lowest point of the rim: a radius of 30 puts the hub
  // 34 m up.
  plan.wheel.hub = {ws.hub.x, pave + ws.radius + 4.0f, ws.hub.y};
  plan.wheel.radius = ws.radius;
  plan.wheel.cabins = ws.cabins;
  plan.wheel.turnSpeed = ws.turnSpeed;
  plan.wheel.plaza = Rect::Around(ws.hub, {ws.radius * 3.2f, 58.0f});
  for (const Area& a : L.areas) {
    if (a.kind != AreaKind::Park) continue;
    const Rect inner = c.AreaRect(a);
    const bool hasWheel = inner.Contains(ws.hub.x, ws.hub.y);
    // The square may be larger than the park, so it is cut to the park's inside. If no park holds
    // the hub, it keeps its full size, but no ground is laid for it.
    if (hasWheel) plan.wheel.plaza = plan.wheel.plaza.Intersection(inner);
    // Two paths cross the park through its centre (or the wheel's square).
    const Vec2 at = hasWheel ? Vec2{ws.hub.x, ws.hub.y} : inner.centre();
    // Both paths are 6 m wide. They pass through the hub when the wheel is here, which may be near
    // the park's edge, hence the intersections with `inner` below.
    const Rect pathNS{at.x - 3, inner.z0, at.x + 3, inner.z1}, pathEW{inner.x0, at.y - 3, inner.x1, at.y + 3};
    std::vector<Rect> holes{pathNS, pathEW};
    if (hasWheel) holes.push_back(plan.wheel.plaza);
    AddGround(plan, inner, holes, pave + kLawnRise, GroundKind::Park);
    std::vector<Rect> pathHoles;
    if (hasWheel) pathHoles.push_back(plan.wheel.plaza);
    AddGround(plan, pathNS.Intersection(inner), pathHoles, pave + kLawnRise, GroundKind::Path);
    // The second path leaves out the first, so the square where they cross is not laid twice at
    // one height.
    pathHoles.push_back(pathNS);
    AddGround(plan, pathEW.Intersection(inner), pathHoles, pave + kLawnRise, GroundKind::Path);
    if (hasWheel) {
      plan.ground.push_back({plan.wheel.plaza, pave + kLawnRise, GroundKind::Plaza});
      c.reserved.push_back(plan.wheel.plaza);
    }
  }
}

// The order of the tests is the rule: pool water first, then the highest raised piece (pieces may
// overlap), then the road inside the city, then the grass. Buildings are ignored, so a point under
// one gets the height of its ground.
float CityPlan::SurfaceHeightAt(float x, float z) const {
  for (const PoolPlan& pool : pools)
    if (pool.rect.Contains(x, z)) return pool.waterHeight;  // swimmers are held at the water
  float best = -1e9f;
  for (const GroundPiece& g : ground)
    if (g.rect.Contains(x, z)) best = std::max(best, g.top);
  if (best > -1e9f) return best;
  if (cityBounds.Contains(x, z)) return groundY();
  return groundY() - kGrassDrop;
}

bool CityPlan::InsideBuilding(float x, float z, float margin) const {
  for (const BuildingPlan& b : buildings)
    if (b.footprint.Inflated(margin).Contains(x, z)) return true;
  for (const SpecialBuilding& s : specials)
    if (s.footprint.Inflated(margin).Contains(x, z)) return true;
  return false;
}

// Means the sea only, not the pools: everything beyond the quay line except the pier. The quay
// line itself is land, and without a waterfront the answer is always false.
bool CityPlan::InWater(float x, float z) const {
  if (!layout.waterfront.present || z >= layout.waterfront.quayZ) return false;
  for (const GroundPiece& g : ground)
    if (g.kind == GroundKind::Pier && g.rect.Contains(x, z)) return false;
  return true;
}

bool CityPlan::OnRoad(float x, float z) const {
  for (const Rect& r : carriageways)
    if (r.Contains(x, z)) return true;
  return false;
}

// The first of several equal names wins. The pointer leads into `places`, so adding to that list
// may invalidate it; null when there is no such name.
const PlacePoint* CityPlan::FindPlace(std::string_view name) const {
  for (const PlacePoint& p : places)
    if (p.name == name) return &p;
  return nullptr;
}

const Viewpoint* CityPlan::FindViewpoint(std::string_view name) const {
  for (const Viewpoint& v : viewpoints)
    if (v.name == name) return &v;
  return nullptr;
}

const char* GroundKindName(GroundKind kind) {
  switch (kind) {
    case GroundKind::Sidewalk: return "sidewalk";
    case GroundKind::Courtyard: return "courtyard";
    case GroundKind::Park: return "park";
    case GroundKind::Path: return "path";
    case GroundKind::Plaza: return "plaza";
    case GroundKind::Parking: return "parking";
    case GroundKind::Promenade: return "promenade";
    case GroundKind::Pier: return "pier";
    case GroundKind::PoolDeck: return "pool_deck";
  }
  // Reached only by a value outside the enum. Having no default case lets compilers warn when a
  // new kind is missing above.
  return "?";
}

CityPlan PlanCity(const CityLayout& layout, uint64_t seed) {
  CityPlan plan;
  // Set before any step runs, since queries such as groundY() and InWater read the plan's own copy
  // of the layout.
  plan.layout = layout;
  plan.seed = seed;
  // One generator serves the whole plan, so an extra draw in one step shifts the draws of the
  // steps after it.
  CityRandom random(seed);
  PlanContext c{plan, random, {}, {}, {}, {}};
  PlanStreetsAndGround(c);
  PlanPlaces(c);

  for (const MissionSpec& m : layout.missions) {
    MissionStart s;
    s.mission = m.mission;
    // Layout points are 2D, with y holding the world's z. The height lookup needs the ground and
    // pools, so the missions come after the first two steps.
    s.spawn = {m.spawn.x, plan.SurfaceHeightAt(m.spawn.x, m.spawn.y), m.spawn.y};
    s.where = m.where;
    if (!m.targetPlace.empty()) {
      if (const PlacePoint* p = plan.FindPlace(m.targetPlace)) {
        s.target = p->position;
        s.targetName = p->name;
      } else {
        log::Error("city layout: mission " + std::to_string(m.mission) + " points at \"" + m.targetPlace +
                   "\", which is no place of the city; its arrow points ahead of the spawn");
        // A wrong place name does not stop the planning: the target becomes a point 20 m towards
        // +z from the spawn.
        s.target = s.spawn + Vec3{0, 0, 20};
      }
    } else {
      s.target = {m.targetPoint.x, plan.SurfaceHeightAt(m.targetPoint.x, m.targetPoint.y), m.targetPoint.y};
    }
    plan.missions.push_back(s);
    // Entered before the buildings and props are planned, so that both steps find the spawns in
    // the context.
    c.keepClear.push_back(m.spawn);
    c.openings.push_back(m.spawn);
  }
  for (const PlacePoint& p : plan.places) {
    // Only points: FreeForProp tests the volumes by their own rectangles.
    if (p.size.x <= 0) c.keepClear.push_back({p.position.x, p.position.z});
    // Matched by part of the kind: "gym_door" becomes an opening, a kind that also contains "exit"
    // does not.
    if (p.kind.find("door") != std::string::npos && p.kind.find("exit") == std::string::npos)
      c.openings.push_back({p.position.x, p.position.z});
  }
  for (const ViewpointSpec& v : layout.viewpoints) plan.viewpoints.push_back({v.name, v.position, v.lookAt});

  // Buildings go before props because FreeForProp looks at the footprints; the other way round it
  // would find none of these buildings.
  PlanBuildings(c);
  PlanProps(c);
  return plan;
}

}  // namespace sky::content::city
