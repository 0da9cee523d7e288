/*
 * Turns a city plan into one triangle soup with a navigation area per triangle, and that into the
 * navigation mesh of the running system. AttachCityNavigation drives the chain: plan, walkable
 * mesh, build input, cache key, then load or build. The plan has to be finished first, since the
 * buildings and special places listed in it decide what is cut out of the ground.
 */
#include "content/city/city_navigation.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "content/city/city_info.h"
#include "engine/core/log.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"
#include "engine/prefs/preference_store.h"

namespace sky::content::city {

namespace {

// Keeps the three arrays in step: four vertices, six indices and two areas per rectangle. An empty
// rectangle adds nothing, so callers can pass whatever a cut or a shrink leaves over.
void AddRect(WalkableMesh& m, const Rect& r, float y, int area) {
  if (r.empty()) return;
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {Vec3{r.x0, y, r.z0}, Vec3{r.x0, y, r.z1}, Vec3{r.x1, y, r.z0}, Vec3{r.x1, y, r.z1}});
  // Both triangles are wound so that their normals point to +y; swapping two indices would turn a
  // face downwards.
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  m.areas.insert(m.areas.end(), {static_cast<uint8_t>(area), static_cast<uint8_t>(area)});
}

// Building footprints as holes; the hollow places' interiors are walked on (their floor).
std::vector<Rect> SolidFootprints(const CityPlan& plan) {
  std::vector<Rect> holes;
  for (const BuildingPlan& b : plan.buildings) holes.push_back(b.footprint);
  for (const SpecialBuilding& s : plan.specials)
    if (!s.hollow) holes.push_back(s.footprint);
  return holes;
}

// The three cross products tell on which side of each edge p lies, and mixed signs mean outside.
// Either winding works, and a point on an edge (a zero) counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  auto cross = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
  const float d1 = cross(p, a, b), d2 = cross(p, b, c), d3 = cross(p, c, a);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

}  // namespace

int WalkableMesh::AreaAt(float x, float z) const {
  // Heights play no part: the first covering triangle in the order of adding decides.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
    if (InTriangle({x, z}, {a.x, a.z}, {b.x, b.z}, {c.x, c.z})) return areas[t / 3];
  }
  return -1;
}

WalkableMesh CityWalkableMesh(const CityPlan& plan) {
  WalkableMesh m;
  const std::vector<Rect> holes = SolidFootprints(plan);
  for (const GroundPiece& g : plan.ground)
    for (const Rect& r : Subtract(g.rect, holes)) AddRect(m, r, g.top, kWalkableArea);
  // Roads: the carriageways (they overlap at the junctions; the navigation build merges
  // overlapping faces of one height).
  for (const Rect& r : plan.carriageways) AddRect(m, r, plan.groundY(), kRoadArea);
  // Zebra crossings: walked at the pavements' cost over the road (the higher area wins
  // where they overlap it), so people going across a street head for a crossing nearby.
  for (const Rect& r : plan.crossings) AddRect(m, r, plan.groundY(), kCrossingArea);
  // Interiors of the hollow places, on their floors.
  for (const SpecialBuilding& s : plan.specials)
    if (s.hollow) AddRect(m, s.footprint.Inflated(-0.4f), s.base + 0.03f, kWalkableArea);
  return m;
}

NavBuildInput CityNavInput(const CityPlan& plan) {
  const WalkableMesh walk = CityWalkableMesh(plan);
  NavBuildInput in;
  in.vertices = walk.vertices;
  in.indices = walk.indices;
  in.areas = walk.areas;
  return in;
}

// Expects a plan made from the layout that is active at the time of the call. The products wrap at
// 64 bits, which is well defined for unsigned values.
uint64_t CityNavKey(const CityPlan& plan, const NavBuildInput& input) {
  return input.ContentHash() ^ (ActiveLayoutHash() * 31) ^ (plan.seed * 0x9E3779B97F4A7C15ULL);
}

void AttachCityNavigation(CityInfo& info) {
  // Cleared before the early returns, so a count above 0 means that a mesh was attached by this
  // call.
  info.navPolygons = 0;
  NavSystem* system = NavSystem::active();
  if (!system || !info.plan) return;
  const NavBuildInput input = CityNavInput(*info.plan);
  const uint64_t key = CityNavKey(*info.plan, input);
  auto mesh = std::make_shared<NavMesh>();
  const std::string& store = PreferenceStore::Instance().path();
  bool ok = false;
  if (!store.empty()) {
    // The longest name takes 9 + 16 + 4 characters and the terminator, 30 in all.
    char name[40];
    std::snprintf(name, sizeof name, "city_nav_%016llx.bin", static_cast<unsigned long long>(key));
    const std::string path = (std::filesystem::path(store).parent_path() / name).string();
    ok = mesh->LoadOrBuild(path, key, input);
  } else {
    // Without a preference store there is no folder for a cache, so the mesh is built in memory
    // each time.
    ok = mesh->Build(input);
  }
  if (!ok) {
    log::Error("the city's navigation mesh could not be built; people stand still");
    return;
  }
  info.navPolygons = mesh->polygonCount();
  system->SetNavMesh(mesh);
}

}  // namespace sky::content::city
