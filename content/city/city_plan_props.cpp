// Street furniture: lamps and trees along the sidewalks, bins and hydrants at the corners,
// benches, lamps, bollards and trees on the promenade, trees, benches and lamps in the
// parks, planters and a fountain on the plazas. Nothing stands in a doorway, on a spawn
// point, in a building, on the road or in the water.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "content/city/city_plan_steps.h"

namespace sky::content::city {

namespace {

// Tints over the tree model's own leaf colour, so not every tree is the same green.
const Colour kLeafColours[] = {{1.0f, 1.0f, 1.0f}, {0.88f, 0.96f, 0.88f}, {1.0f, 0.95f, 0.78f}, {0.82f, 0.90f, 0.92f},
                               {0.95f, 0.86f, 0.75f}};

// Metres a tree keeps from a spawn point or a door, so the camera behind the player is not
// in its crown and no trunk stands in a doorway.
constexpr float kTreeClearOfSpawn = 8.0f;
// Metres other furniture keeps from a spawn point or a door.
constexpr float kPropClearOfSpawn = 4.0f;

class PropPlanner {
 public:
  explicit PropPlanner(PlanContext& c) : c_(c), plan_(c.plan), r_(c.random) {}

  bool Raised(float x, float z) const { return plan_.SurfaceHeightAt(x, z) > plan_.groundY() + 0.05f; }

  bool Add(PropKind kind, float x, float z, float yaw, float clearance = 1.5f) {
    if (!Raised(x, z) || !c_.FreeForProp(x, z, clearance)) return false;
    const float openClearance = kind == PropKind::Tree ? kTreeClearOfSpawn : kPropClearOfSpawn;
    for (const Vec2& s : c_.openings)
      if ((s - Vec2{x, z}).sqrMagnitude() < openClearance * openClearance) return false;
    if (clearance > 0 && Taken(x, z)) return false;  // (a tree in its planter shares the spot on purpose)
    PropPlan p;
    p.kind = kind;
    p.position = {x, plan_.SurfaceHeightAt(x, z), z};
    p.yaw = yaw;
    if (kind == PropKind::Tree) {
      const float s = r_.Range(0.8f, 1.3f);
      p.scale = {s, s * r_.Range(0.9f, 1.2f), s};
      p.tint = kLeafColours[r_.Between(0, 4)];
      p.yaw = r_.Range(0.0f, 360.0f);
    }
    plan_.props.push_back(p);
    taken_.insert(Cell(x, z));
    return true;
  }

  // Props already standing within a metre or so of (x, z), by one-metre cells. Each
  // coordinate goes through a signed integer first: most of the city lies at negative x
  // or z, and a negative float cast straight to an unsigned one is undefined.
  static uint32_t CellIndex(float v) {
    if (!(std::fabs(v) < 1e9f)) return 0;  // far off any city (or NaN): one shared cell
    return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v)));
  }
  static uint64_t Cell(float x, float z) { return (uint64_t{CellIndex(x)} << 32) | CellIndex(z); }
  bool Taken(float x, float z) const {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz)
        if (taken_.count(Cell(x + static_cast<float>(dx), z + static_cast<float>(dz)))) return true;
    return false;
  }

  void Streets() {
    const GridSpec& g = c_.grid();
    const float half = g.carriageway * 0.5f;
    for (const Rect& road : plan_.carriageways) {
      const bool alongX = road.width() > road.depth();
      const float from = (alongX ? road.x0 : road.z0) + half + 12.0f;
      const float to = (alongX ? road.x1 : road.z1) - half - 12.0f;
      const float mid = alongX ? road.centre().y : road.centre().x;
      for (int side = -1; side <= 1; side += 2) {
        const float lampLine = mid + static_cast<float>(side) * (half + 0.6f);
        const float treeLine = mid + static_cast<float>(side) * (half + 1.7f);
        // Lamps face the road; they alternate sides every 15 m.
        const float lampYaw = alongX ? (side < 0 ? 0.0f : 180.0f) : (side < 0 ? 90.0f : 270.0f);
        for (float t = from + (side < 0 ? 0.0f : 15.0f); t <= to; t += 30.0f)
          Add(PropKind::Lamp, alongX ? t : lampLine, alongX ? lampLine : t, lampYaw);
        for (float t = from + 7.5f; t <= to; t += 15.0f)
          if (r_.Chance(0.75f)) Add(PropKind::Tree, alongX ? t : treeLine, alongX ? treeLine : t, 0);
      }
    }
    // Corners: a bin on one, a hydrant on the opposite one.
    for (const RoadJunction& j : plan_.roads.junctions) {
      const Vec3 c = plan_.roads.waypoints[static_cast<size_t>(j.centre)].position;
      const float d = half + 1.1f;
      Add(PropKind::Bin, c.x + d, c.z + d, 45);
      Add(PropKind::Hydrant, c.x - d, c.z - d, 0);
      if (r_.Chance(0.5f)) Add(PropKind::Bin, c.x - d, c.z + d, 135);
    }
  }

  void Waterfront() {
    const CityLayout& L = c_.layout();
    if (!L.waterfront.present) return;
    const city::Waterfront& w = L.waterfront;
    const Rect city = plan_.cityBounds;
    const float north = c_.grid().streetZ(0) - c_.grid().carriageway * 0.5f;
    for (float x = city.x0 + 4.0f; x <= city.x1 - 4.0f; x += 8.0f) Add(PropKind::Bollard, x, w.quayZ + 0.7f, 0, 1.0f);
    for (float x = city.x0 + 12.0f; x <= city.x1 - 12.0f; x += 25.0f) Add(PropKind::Lamp, x, w.quayZ + 2.2f, 0);
    for (float x = city.x0 + 24.5f; x <= city.x1 - 12.0f; x += 50.0f) Add(PropKind::Bench, x, w.quayZ + 4.0f, 180);
    for (float x = city.x0 + 18.0f; x <= city.x1 - 12.0f; x += 20.0f)
      if (r_.Chance(0.8f)) Add(PropKind::Tree, x, north - 4.0f, 0);
    // Bollards along the pier's sides.
    if (w.pierWidth > 0)
      for (float z = w.quayZ - 4.0f; z >= w.quayZ - w.pierLength + 2.0f; z -= 8.0f)
        for (int side = -1; side <= 1; side += 2)
          Add(PropKind::Bollard, w.pierX + static_cast<float>(side) * (w.pierWidth * 0.5f - 0.6f), z, 0, 1.0f);
  }

  void Areas() {
    for (const Area& a : c_.layout().areas) {
      const Rect inner = c_.AreaRect(a);
      switch (a.kind) {
        case AreaKind::Park: Park(inner); break;
        case AreaKind::Plaza: Plaza(inner); break;
        case AreaKind::Lido: Lido(inner); break;
        case AreaKind::Parking:
          for (float x : {inner.x0 + 2, inner.x1 - 2})
            for (float z : {inner.z0 + 2, inner.z1 - 2}) Add(PropKind::Lamp, x, z, 0);
          break;
      }
    }
  }

  void Park(const Rect& inner) {
    const WheelPlan& wheel = plan_.wheel;
    const bool hasWheel = inner.Contains(wheel.hub.x, wheel.hub.z);
    const Vec2 cross = hasWheel ? Vec2{wheel.hub.x, wheel.hub.z} : inner.centre();
    // Trees over the lawns, kept off the paths and the wheel's square.
    const int trees = static_cast<int>(inner.width() * inner.depth() / 160.0f);
    for (int n = 0; n < trees; ++n) {
      const float x = r_.Range(inner.x0 + 2, inner.x1 - 2), z = r_.Range(inner.z0 + 2, inner.z1 - 2);
      if (std::abs(x - cross.x) < 5.0f || std::abs(z - cross.y) < 5.0f) continue;
      if (hasWheel && wheel.plaza.Inflated(3.0f).Contains(x, z)) continue;
      Add(PropKind::Tree, x, z, 0, 2.0f);
    }
    // Benches and lamps along the paths.
    for (float z = inner.z0 + 8; z < inner.z1 - 4; z += 14) {
      if (hasWheel && wheel.plaza.Inflated(1.0f).Contains(cross.x, z)) continue;
      Add(PropKind::Bench, cross.x - 4.2f, z, 90);
      Add(PropKind::Lamp, cross.x + 3.8f, z + 7, 270);
    }
    for (float x = inner.x0 + 8; x < inner.x1 - 4; x += 16) {
      if (hasWheel && wheel.plaza.Inflated(1.0f).Contains(x, cross.y)) continue;
      Add(PropKind::Bench, x, cross.y + 4.2f, 180);
      Add(PropKind::Lamp, x + 8, cross.y - 3.8f, 0);
    }
    if (hasWheel) {
      // Benches face the wheel from its square's edges; lamps mark its corners.
      const Rect& sq = wheel.plaza;
      for (float x = sq.x0 + 6; x <= sq.x1 - 6; x += 12) {
        Add(PropKind::Bench, x, sq.z1 - 2.0f, 180);
        Add(PropKind::Bench, x, sq.z0 + 2.0f, 0);
      }
      for (float x : {sq.x0 + 1.5f, sq.x1 - 1.5f})
        for (float z : {sq.z0 + 1.5f, sq.z1 - 1.5f}) Add(PropKind::Lamp, x, z, 0);
      for (float x : {sq.x0 + sq.width() * 0.33f, sq.x1 - sq.width() * 0.33f}) Add(PropKind::Lamp, x, sq.z1 - 1.5f, 180);
    }
  }

  void Plaza(const Rect& inner) {
    const Vec2 c = inner.centre();
    Add(PropKind::Fountain, c.x, c.y, 0, 0.0f);
    for (float x = inner.x0 + 6; x <= inner.x1 - 6; x += 15)
      for (float z = inner.z0 + 6; z <= inner.z1 - 6; z += 15) {
        if ((Vec2{x, z} - c).magnitude() < 12.0f) continue;
        if (Add(PropKind::Planter, x, z, 0, 2.0f)) Add(PropKind::Tree, x, z + 0.01f, 0, 0.0f);
      }
    for (float a = 0; a < 360; a += 45) {
      const float rad = a * 0.0174533f;
      Add(PropKind::Bench, c.x + std::sin(rad) * 8.5f, c.y + std::cos(rad) * 8.5f, a + 180, 1.0f);
    }
    for (float x : {inner.x0 + 1.5f, inner.x1 - 1.5f})
      for (float z : {inner.z0 + 1.5f, inner.z1 - 1.5f}) Add(PropKind::Lamp, x, z, 0);
  }

  void Lido(const Rect& inner) {
    for (const PoolPlan& pool : plan_.pools) {
      if (!inner.Overlaps(pool.rect)) continue;
      for (float x = pool.rect.x0 + 2; x <= pool.rect.x1 - 2; x += 4) Add(PropKind::Bench, x, pool.rect.z1 + 2.5f, 180, 1.0f);
    }
    for (float x : {inner.x0 + 3, inner.x1 - 3})
      for (float z : {inner.z0 + 3, inner.z1 - 3})
        if (Add(PropKind::Planter, x, z, 0, 2.0f)) Add(PropKind::Tree, x, z + 0.01f, 0, 0.0f);
  }

 private:
  PlanContext& c_;
  CityPlan& plan_;
  CityRandom& r_;
  std::unordered_set<uint64_t> taken_;
};

}  // namespace

void PlanProps(PlanContext& c) {
  PropPlanner p(c);
  p.Areas();
  p.Waterfront();
  p.Streets();
}

}  // namespace sky::content::city
