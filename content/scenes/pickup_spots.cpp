#include "content/scenes/pickup_spots.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/random.h"

namespace sky::content {

namespace {

constexpr float kCell = 90;              // metres: one district, at most one pickup in it
constexpr int kTries = 16;               // random points tried per district
constexpr float kEdge = 1.0f;            // metres kept from a ground piece's edge
constexpr float kClearOfBuildings = 1.5f;
constexpr float kClearOfPlaces = 4;      // doors, counters, mission points
constexpr float kClearOfSpawns = 25;     // the first steps of a play stay as the starts set them
constexpr float kApart = 30;             // metres between two pickups
constexpr uint64_t kPickupStream = 0x9E3779B97F4A7C15ULL;  // the pickups' own random stream

// Half of a street-furniture piece's reach on the ground, plus room to walk round it.
float PropReach(const city::PropPlan& p) {
  switch (p.kind) {
    case city::PropKind::Fence: return std::max(p.scale.x, p.scale.z) * 0.5f + 1.0f;
    case city::PropKind::CarStand: return 4.5f;
    case city::PropKind::Fountain: return 4.0f;
    case city::PropKind::Tree: return 1.5f;
    default: return 1.2f;
  }
}

bool Walkable(city::GroundKind kind) {
  switch (kind) {
    case city::GroundKind::Sidewalk:
    case city::GroundKind::Park:
    case city::GroundKind::Path:
    case city::GroundKind::Plaza:
    case city::GroundKind::Promenade: return true;
    default: return false;
  }
}

bool Near(Vec2 a, Vec2 b, float distance) { return (a - b).sqrMagnitude() < distance * distance; }

bool Open(const city::CityPlan& plan, const city::GroundPiece& piece, Vec2 at, const std::vector<PickupSpot>& taken) {
  const float x = at.x, z = at.y;
  if (plan.InsideBuilding(x, z, kClearOfBuildings) || plan.InWater(x, z) || plan.OnRoad(x, z)) return false;
  // Nothing higher (a pool, another raised piece) over this piece here.
  if (std::fabs(plan.SurfaceHeightAt(x, z) - piece.top) > 0.01f) return false;
  for (const city::PropPlan& p : plan.props)
    if (Near(at, {p.position.x, p.position.z}, PropReach(p))) return false;
  for (const city::PlacePoint& p : plan.places) {
    const float reach = std::max(p.size.x, p.size.z) * 0.5f + kClearOfPlaces;
    if (Near(at, {p.position.x, p.position.z}, reach)) return false;
  }
  for (const city::MissionStart& m : plan.missions)
    if (Near(at, {m.spawn.x, m.spawn.z}, kClearOfSpawns)) return false;
  for (const PickupSpot& s : taken)
    if (Near(at, {s.foot.x, s.foot.z}, kApart)) return false;
  return true;
}

}  // namespace

std::vector<PickupSpot> PlanPickupSpots(const city::CityPlan& plan) {
  // Money most often; health and stamina take turns between.
  static const std::array<const char*, 4> kTurns{"money", "healthBag", "money", "staminaPickup"};
  RandomStream random(plan.seed, kPickupStream);
  std::vector<PickupSpot> spots;
  const city::Rect& area = plan.cityBounds;
  for (float cz = area.z0; cz < area.z1; cz += kCell)
    for (float cx = area.x0; cx < area.x1; cx += kCell) {
      const city::Rect cell{cx, cz, std::min(cx + kCell, area.x1), std::min(cz + kCell, area.z1)};
      std::vector<const city::GroundPiece*> pieces;
      std::vector<city::Rect> inside;
      for (const city::GroundPiece& g : plan.ground) {
        if (!Walkable(g.kind) || !g.rect.Overlaps(cell)) continue;
        const city::Rect r = g.rect.Intersection(cell).Inflated(-kEdge);
        if (r.empty()) continue;
        pieces.push_back(&g);
        inside.push_back(r);
      }
      if (pieces.empty()) continue;
      for (int t = 0; t < kTries; ++t) {
        const size_t i = static_cast<size_t>(random.Between(0, static_cast<int>(pieces.size()) - 1));
        const Vec2 at{random.Range(inside[i].x0, inside[i].x1), random.Range(inside[i].z0, inside[i].z1)};
        if (!Open(plan, *pieces[i], at, spots)) continue;
        spots.push_back({kTurns[spots.size() % kTurns.size()], {at.x, pieces[i]->top, at.y}});
        break;
      }
    }
  return spots;
}

}  // namespace sky::content
