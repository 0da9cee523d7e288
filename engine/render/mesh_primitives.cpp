#include "engine/render/mesh_primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace sky {
namespace {

// One row of a surface of revolution about y: a circle of `radius` at height `y`, with
// the normal's radial and vertical parts.
struct LatheRow {
  float radius, y, normalRadial, normalY;
};

// Joins consecutive rows (top to bottom) into a band of quads; rows of radius zero (poles,
// a cone's tip) keep one triangle per quad so no degenerate triangles appear.
void AddLathe(MeshData& mesh, const std::vector<LatheRow>& rows, int segments) {
  uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  int columns = segments + 1;
  for (const LatheRow& row : rows)
    for (int j = 0; j <= segments; ++j) {
      // The seam column reuses the angle of column 0 so its positions match exactly.
      float phi = 2.0f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
      float c = std::cos(phi), s = std::sin(phi);
      MeshVertex v;
      v.position = {row.radius * c, row.y, row.radius * s};
      v.normal = Vec3{row.normalRadial * c, row.normalY, row.normalRadial * s}.normalized();
      mesh.vertices.push_back(v);
    }
  for (size_t i = 0; i + 1 < rows.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      uint32_t a = base + static_cast<uint32_t>(i * columns + j), b = a + 1;
      uint32_t c = a + static_cast<uint32_t>(columns), d = c + 1;
      if (rows[i].radius > 0) mesh.indices.insert(mesh.indices.end(), {a, b, c});
      if (rows[i + 1].radius > 0) mesh.indices.insert(mesh.indices.end(), {b, d, c});
    }
}

// A flat disc at height y facing up (+y) or down.
void AddDisc(MeshData& mesh, float radius, float y, bool up, int segments) {
  uint32_t centre = static_cast<uint32_t>(mesh.vertices.size());
  Vec3 normal = up ? Vec3::up() : Vec3::down();
  mesh.vertices.push_back({{0, y, 0}, normal, Colour::white()});
  for (int j = 0; j < segments; ++j) {
    float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    mesh.vertices.push_back({{radius * std::cos(phi), y, radius * std::sin(phi)}, normal, Colour::white()});
  }
  for (int j = 0; j < segments; ++j) {
    uint32_t p = centre + 1 + static_cast<uint32_t>(j);
    uint32_t q = centre + 1 + static_cast<uint32_t>((j + 1) % segments);
    if (up)
      mesh.indices.insert(mesh.indices.end(), {centre, q, p});
    else
      mesh.indices.insert(mesh.indices.end(), {centre, p, q});
  }
}

// Rows of a sphere of `radius`, the upper half raised by `halfGap` and the lower half
// lowered by it (a capsule; 0 gives a sphere).
std::vector<LatheRow> SphereRows(float radius, int rings, float halfGap) {
  std::vector<LatheRow> rows;
  int half = rings / 2;
  auto row = [&](int i, float offset) {
    float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
    float s = (i == 0 || i == rings) ? 0.0f : std::sin(theta);
    float c = i == 0 ? 1.0f : (i == rings ? -1.0f : std::cos(theta));
    rows.push_back({radius * s, radius * c + offset, s, c});
  };
  if (halfGap <= 0) {
    for (int i = 0; i <= rings; ++i) row(i, 0);
  } else {
    for (int i = 0; i <= half; ++i) row(i, halfGap);
    for (int i = half; i <= rings; ++i) row(i, -halfGap);
  }
  return rows;
}

}  // namespace

MeshData MakeBox(Vec3 size) {
  MeshData mesh;
  Vec3 h = size * 0.5f;
  // Each face: outward normal n and tangents u, v with Cross(u, v) = n.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    Vec3 n = f[0], u = f[1], v = f[2];
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      Vec3 p = n + u * c[0] + v * c[1];
      mesh.vertices.push_back({Scale(p, h), n, Colour::white()});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return mesh;
}

MeshData MakeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData mesh;
  AddLathe(mesh, SphereRows(radius, rings, 0), segments);
  return mesh;
}

MeshData MakeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings + (rings & 1), 2);  // even, so the equator is a row
  float halfGap = std::max(height * 0.5f - radius, 0.0f);
  MeshData mesh;
  AddLathe(mesh, SphereRows(radius, rings, halfGap), segments);
  return mesh;
}

MeshData MakeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  MeshData mesh;
  AddLathe(mesh, {{radius, h, 1, 0}, {radius, -h, 1, 0}}, segments);
  AddDisc(mesh, radius, h, true, segments);
  AddDisc(mesh, radius, -h, false, segments);
  return mesh;
}

MeshData MakeCone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  // The side's normal leans up by the slope: (height, radius) in (radial, y).
  MeshData mesh;
  AddLathe(mesh, {{0, h, height, radius}, {radius, -h, height, radius}}, segments);
  AddDisc(mesh, radius, -h, false, segments);
  return mesh;
}

MeshData MakePlane(float width, float depth, int subdivisions) {
  int n = std::max(subdivisions, 1);
  MeshData mesh;
  for (int i = 0; i <= n; ++i)
    for (int k = 0; k <= n; ++k) {
      float x = (static_cast<float>(i) / static_cast<float>(n) - 0.5f) * width;
      float z = (static_cast<float>(k) / static_cast<float>(n) - 0.5f) * depth;
      mesh.vertices.push_back({{x, 0, z}, Vec3::up(), Colour::white()});
    }
  auto at = [n](int i, int k) { return static_cast<uint32_t>(i * (n + 1) + k); };
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k)
      mesh.indices.insert(mesh.indices.end(), {at(i, k), at(i, k + 1), at(i + 1, k), at(i, k + 1),
                                               at(i + 1, k + 1), at(i + 1, k)});
  return mesh;
}

}  // namespace sky
