#include "engine/render/flat_mesh.h"

#include <cstring>
#include <unordered_map>

namespace sky {

namespace {

bool SameShading(const MeshVertex& a, const MeshVertex& b) {
  return a.normal.x == b.normal.x && a.normal.y == b.normal.y && a.normal.z == b.normal.z && a.colour.r == b.colour.r &&
         a.colour.g == b.colour.g && a.colour.b == b.colour.b && a.colour.a == b.colour.a;
}

// Positions as exact bit patterns: corners built by the same code land on the same floats.
struct PositionKey {
  uint32_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    return (static_cast<size_t>(k.x) * 73856093u) ^ (static_cast<size_t>(k.y) * 19349663u) ^
           (static_cast<size_t>(k.z) * 83492791u);
  }
};
PositionKey KeyOf(Vec3 p) {
  PositionKey k;
  std::memcpy(&k.x, &p.x, 4);
  std::memcpy(&k.y, &p.y, 4);
  std::memcpy(&k.z, &p.z, 4);
  return k;
}

}  // namespace

bool IsFlatShaded(const MeshData& mesh) {
  if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return false;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    for (size_t k = 0; k < 3; ++k)
      if (mesh.indices[t + k] >= mesh.vertices.size()) return false;
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    if (!SameShading(a, mesh.vertices[mesh.indices[t + 1]]) || !SameShading(a, mesh.vertices[mesh.indices[t + 2]]))
      return false;
  }
  return true;
}

MeshData ShareCornersOfFlatMesh(const MeshData& mesh) {
  MeshData out;
  out.indices.reserve(mesh.indices.size());
  // One shared corner per place; `owned` says whether a triangle's shading is on it yet.
  std::unordered_map<PositionKey, uint32_t, PositionHash> cornerAt;
  std::vector<bool> owned;
  auto corner = [&](const MeshVertex& v) {
    auto [it, added] = cornerAt.try_emplace(KeyOf(v.position), static_cast<uint32_t>(out.vertices.size()));
    if (added) {
      out.vertices.push_back(v);
      owned.push_back(false);
    }
    return it->second;
  };
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const MeshVertex& shade = mesh.vertices[mesh.indices[t]];
    const uint32_t c[3] = {corner(mesh.vertices[mesh.indices[t]]), corner(mesh.vertices[mesh.indices[t + 1]]),
                           corner(mesh.vertices[mesh.indices[t + 2]])};
    // Turning (a, b, c) to (b, c, a) or (c, a, b) keeps the winding and picks which
    // corner comes last.
    int last = -1;
    for (int r = 0; r < 3 && last < 0; ++r) {
      const uint32_t v = c[(r + 2) % 3];
      if (!owned[v]) {
        owned[v] = true;
        out.vertices[v].normal = shade.normal;
        out.vertices[v].colour = shade.colour;
        last = r;
      } else if (SameShading(out.vertices[v], shade)) {
        last = r;
      }
    }
    if (last >= 0) {
      out.indices.insert(out.indices.end(), {c[last], c[(last + 1) % 3], c[(last + 2) % 3]});
      continue;
    }
    // Every corner already speaks for another face: this triangle gets its own copy of one.
    MeshVertex copy = out.vertices[c[2]];
    copy.normal = shade.normal;
    copy.colour = shade.colour;
    out.vertices.push_back(copy);
    owned.push_back(true);
    out.indices.insert(out.indices.end(), {c[0], c[1], static_cast<uint32_t>(out.vertices.size() - 1)});
  }
  return out;
}

}  // namespace sky
