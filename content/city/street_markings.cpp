#include "content/city/street_markings.h"

#include <cmath>
#include <map>
#include <utility>

namespace sky::content::city {

namespace {

const Colour kWhite{0.93f, 0.93f, 0.90f};
const Colour kYellow{0.95f, 0.78f, 0.22f};

// A flat quad facing up over x0..x1, z0..z1 at height y.
void Quad(MeshData& m, Rect r, float y, Colour c) {
  if (r.x1 < r.x0) std::swap(r.x0, r.x1);
  if (r.z1 < r.z0) std::swap(r.z0, r.z1);
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (Vec3 p : {Vec3{r.x0, y, r.z0}, Vec3{r.x0, y, r.z1}, Vec3{r.x1, y, r.z0}, Vec3{r.x1, y, r.z1}})
    m.vertices.push_back({p, Vec3::up(), c});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
}

// A stripe along the road: `from`..`to` metres along unit `u` from `origin`, between
// `left`..`right` metres across it (to the right of u).
void Stripe(MeshData& m, Vec2 origin, Vec2 u, float from, float to, float left, float right, float y, Colour c) {
  const Vec2 side{u.y, -u.x};
  const Vec2 a = origin + u * from + side * left, b = origin + u * to + side * right;
  Quad(m, {a.x, a.y, b.x, b.y}, y, c);
}

}  // namespace

MeshData MakeStreetMarkings(const CityPlan& plan, bool fineLines) {
  MeshData m;
  const GridSpec& g = plan.layout.grid;
  const float half = g.carriageway * 0.5f;
  const float y = plan.groundY() + 0.02f;
  for (const Rect& road : plan.carriageways) {
    const bool alongX = road.width() > road.depth();
    const Vec2 a = alongX ? Vec2{road.x0 + half, road.centre().y} : Vec2{road.centre().x, road.z0 + half};
    const Vec2 u = alongX ? Vec2{1, 0} : Vec2{0, 1};
    const float length = (alongX ? road.width() : road.depth()) - 2 * half;
    const float from = half + 3.8f, to = length - half - 3.8f;
    if (to <= from) continue;
    // Double yellow line down the middle, white lines along both kerbs.
    for (float off : {-0.22f, 0.1f}) Stripe(m, a, u, from, to, off, off + 0.12f, y, kYellow);
    if (fineLines)
      for (float off : {-half + 0.35f, half - 0.47f})
        for (float t = from; t < to; t += 6.0f) Stripe(m, a, u, t, std::min(t + 3.0f, to), off, off + 0.12f, y, kWhite);
    // Stop lines across each incoming lane before the crossings.
    Stripe(m, a, u, from - 0.45f, from, -half + 0.3f, -0.3f, y, kWhite);
    Stripe(m, a, u, to, to + 0.45f, 0.3f, half - 0.3f, y, kWhite);
  }
  for (const Rect& c : plan.crossings) {
    const bool stripesAlongX = c.width() < c.depth();  // a crossing over a street running along z
    const float span = stripesAlongX ? c.depth() : c.width();
    for (float t = 0.4f; t + 0.5f <= span - 0.2f; t += 1.0f) {
      if (stripesAlongX) Quad(m, {c.x0, c.z0 + t, c.x1, c.z0 + t + 0.5f}, y + 0.002f, kWhite);
      else Quad(m, {c.x0 + t, c.z0, c.x0 + t + 0.5f, c.z1}, y + 0.002f, kWhite);
    }
  }
  const float lotY = plan.pavementY() + 0.015f;
  for (const Rect& bay : fineLines ? plan.parkingBays : std::vector<Rect>{}) {
    Quad(m, {bay.x0, bay.z0, bay.x0 + 0.1f, bay.z1}, lotY, kWhite);
    Quad(m, {bay.x1 - 0.1f, bay.z0, bay.x1, bay.z1}, lotY, kWhite);
  }
  return m;
}

std::vector<MarkingCell> SplitMarkingsIntoCells(const MeshData& markings, float size) {
  std::map<std::pair<int, int>, MeshData> cells;
  if (size <= 0) size = 1;
  for (size_t q = 0; q + 6 <= markings.indices.size(); q += 6) {
    // Each quad is four vertices of its own, its indices six.
    const uint32_t first = markings.indices[q];
    if (first + 4 > markings.vertices.size()) continue;
    Vec3 centre{};
    for (uint32_t v = 0; v < 4; ++v) centre = centre + markings.vertices[first + v].position * 0.25f;
    const std::pair<int, int> key{static_cast<int>(std::floor(centre.x / size)), static_cast<int>(std::floor(centre.z / size))};
    MeshData& cell = cells[key];
    const uint32_t base = static_cast<uint32_t>(cell.vertices.size());
    for (uint32_t v = 0; v < 4; ++v) cell.vertices.push_back(markings.vertices[first + v]);
    for (size_t i = q; i < q + 6; ++i) cell.indices.push_back(markings.indices[i] - first + base);
  }
  std::vector<MarkingCell> out;
  out.reserve(cells.size());
  for (auto& [key, mesh] : cells) out.push_back({key.first, key.second, std::move(mesh)});
  return out;
}

}  // namespace sky::content::city
