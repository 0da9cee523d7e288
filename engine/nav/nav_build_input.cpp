/*
 * Gathers geometry as triangles in three lists that must stay in step: three indices and one area
 * id for each triangle. Boxes are broken into quads and quads into triangles, so the lists are all
 * a mesh build has to read. Corners are appended per shape and never shared. The hash then runs
 * over the lists and the settings, so take it once both are final.
 */
#include "engine/nav/nav_build_input.h"

namespace sky {

void NavBuildInput::AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
  areas.push_back(static_cast<uint8_t>(area < 0 ? kNotWalkableArea : area));
}

void NavBuildInput::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int area) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // Both triangles share the diagonal a-c and keep the quad's winding, so they face the same way.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  const auto id = static_cast<uint8_t>(area < 0 ? kNotWalkableArea : area);
  areas.insert(areas.end(), {id, id});
}

namespace {
// A quad whose front faces `outward`, whatever order its corners come in.
void AddFacing(NavBuildInput& in, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, int area) {
  // Swapping b and d reverses the winding without changing the outline.
  if (Dot(Cross(b - a, c - a), outward) >= 0)
    in.AddQuad(a, b, c, d, area);
  else
    in.AddQuad(a, d, c, b, area);
}
}  // namespace

// Five faces, so 10 triangles: the underside is left out. The digits in the corner names are x, y
// and z, 0 for lo and 1 for hi.
void NavBuildInput::AddBox(Vec3 lo, Vec3 hi, int topArea) {
  const Vec3 p000{lo.x, lo.y, lo.z}, p100{hi.x, lo.y, lo.z}, p010{lo.x, hi.y, lo.z}, p110{hi.x, hi.y, lo.z};
  const Vec3 p001{lo.x, lo.y, hi.z}, p101{hi.x, lo.y, hi.z}, p011{lo.x, hi.y, hi.z}, p111{hi.x, hi.y, hi.z};
  AddFacing(*this, p010, p011, p111, p110, Vec3::up(), topArea);
  AddFacing(*this, p000, p010, p110, p100, Vec3::back(), kNotWalkableArea);
  AddFacing(*this, p001, p101, p111, p011, Vec3::forward(), kNotWalkableArea);
  AddFacing(*this, p000, p001, p011, p010, Vec3::left(), kNotWalkableArea);
  AddFacing(*this, p100, p110, p111, p101, Vec3::right(), kNotWalkableArea);
}

namespace {
struct Fnv1a {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <typename T>
  void Value(T v) {
    Bytes(&v, sizeof v);
  }
};
}  // namespace

uint64_t NavBuildInput::ContentHash() const {
  Fnv1a f;
  // Each list's length goes in before its contents, so data can't pass from one list to the next
  // unnoticed.
  f.Value(vertices.size());
  for (Vec3 v : vertices) f.Value(v.x), f.Value(v.y), f.Value(v.z);
  f.Value(indices.size());
  if (!indices.empty()) f.Bytes(indices.data(), indices.size() * sizeof(uint32_t));
  f.Value(areas.size());
  if (!areas.empty()) f.Bytes(areas.data(), areas.size());
  const NavBuildSettings& s = settings;
  // Settings are listed by hand: one that is not added here can change without changing the key,
  // as workers does.
  for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                  s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance,
                  s.detailSampleMaxError})
    f.Value(v);
  f.Value(s.tileSize);
  f.Value(static_cast<int>(s.partition));
  for (float c : s.areaCost) f.Value(c);
  return f.h;
}

}  // namespace sky
