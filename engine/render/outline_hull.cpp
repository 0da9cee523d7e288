#include "engine/render/outline_hull.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sky {
namespace {

// Positions closer than this (metres) count as one corner.
constexpr float kWeld = 1e-4f;
// A corner between faces this sharp would shoot out far; it moves at most this much.
constexpr float kMaxCornerFactor = 3.0f;

struct Cell {
  int64_t x, y, z;
  bool operator==(const Cell&) const = default;
};
struct CellHash {
  size_t operator()(const Cell& c) const {
    uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

Cell CellOf(Vec3 p) {
  auto q = [](float v) { return static_cast<int64_t>(std::llround(static_cast<double>(v) / kWeld)); };
  return {q(p.x), q(p.y), q(p.z)};
}

}  // namespace

MeshData MakeOutlineHull(const MeshData& source) {
  MeshData hull;
  hull.indices = source.indices;
  hull.vertices.resize(source.vertices.size());

  // Group vertices by position, and gather each group's distinct normals.
  std::unordered_map<Cell, uint32_t, CellHash> groupOf;
  std::vector<uint32_t> vertexGroup(source.vertices.size());
  std::vector<std::vector<Vec3>> normals;
  for (size_t i = 0; i < source.vertices.size(); ++i) {
    const MeshVertex& v = source.vertices[i];
    auto [it, added] = groupOf.try_emplace(CellOf(v.position), static_cast<uint32_t>(normals.size()));
    if (added) normals.emplace_back();
    vertexGroup[i] = it->second;
    Vec3 n = v.normal.normalized();
    if (n.sqrMagnitude() == 0) continue;
    auto& list = normals[it->second];
    bool seen = std::any_of(list.begin(), list.end(), [&](Vec3 m) { return Dot(m, n) > 0.9999f; });
    if (!seen) list.push_back(n);
  }

  // Each corner moves along its normals' mean, far enough that every face it touches
  // moves out by the full offset.
  std::vector<Vec3> direction(normals.size(), Vec3::up());
  for (size_t g = 0; g < normals.size(); ++g) {
    const auto& list = normals[g];
    if (list.empty()) continue;
    Vec3 sum;
    for (Vec3 n : list) sum += n;
    Vec3 mean = sum.sqrMagnitude() > 1e-8f ? sum.normalized() : list.front();
    float least = 1;
    for (Vec3 n : list) least = std::min(least, Dot(mean, n));
    float factor = least > 1.0f / kMaxCornerFactor ? 1.0f / least : kMaxCornerFactor;
    direction[g] = mean * factor;
  }

  for (size_t i = 0; i < source.vertices.size(); ++i) {
    hull.vertices[i].position = source.vertices[i].position;
    hull.vertices[i].normal = direction[vertexGroup[i]];
    hull.vertices[i].colour = Colour::white();
  }
  return hull;
}

}  // namespace sky
