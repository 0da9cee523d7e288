// Sharing the corners of flat-shaded meshes: the same triangles with the same winding,
// each triangle's last vertex carrying its face's normal and colour, far fewer vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "engine/render/flat_mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/model_builder.h"

namespace sky {
namespace {

// A triangle as what it shows: corners from the lowest (so turning doesn't matter),
// normal and colour.
using Shown = std::tuple<std::array<float, 9>, std::array<float, 7>>;

std::vector<Shown> WhatEachTriangleShows(const MeshData& m, bool fromLastVertex) {
  std::vector<Shown> out;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const MeshVertex* v[3] = {&m.vertices[m.indices[t]], &m.vertices[m.indices[t + 1]], &m.vertices[m.indices[t + 2]]};
    int first = 0;
    auto less = [](Vec3 a, Vec3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
    for (int k = 1; k < 3; ++k)
      if (less(v[k]->position, v[first]->position)) first = k;
    std::array<float, 9> corners{};
    for (int k = 0; k < 3; ++k) {
      const Vec3 p = v[(first + k) % 3]->position;
      corners[k * 3] = p.x, corners[k * 3 + 1] = p.y, corners[k * 3 + 2] = p.z;
    }
    const MeshVertex& s = fromLastVertex ? *v[2] : *v[0];
    out.push_back({corners, {s.normal.x, s.normal.y, s.normal.z, s.colour.r, s.colour.g, s.colour.b, s.colour.a}});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(FlatMesh, SharedCornersShowTheSameTrianglesFromFarFewerVertices) {
  ModelBuilder b;
  b.AddBox({2, 1, 1}, {0, 0.5f, 0}, {0.8f, 0.2f, 0.2f});
  b.AddBox({1, 1, 1}, {0.5f, 1.5f, 0}, {0.2f, 0.2f, 0.8f});  // shares corners with the first box's top
  struct Case {
    const char* what;
    MeshData mesh;
    size_t mostVertices;
  } cases[] = {{"a box", MakeBox(), 12}, {"two stacked boxes of two colours", b.Build(), 26}};
  for (const Case& c : cases) {
    ASSERT_TRUE(IsFlatShaded(c.mesh)) << c.what;
    const MeshData shared = ShareCornersOfFlatMesh(c.mesh);
    EXPECT_EQ(shared.triangleCount(), c.mesh.triangleCount()) << c.what;
    EXPECT_LE(shared.vertices.size(), c.mostVertices) << c.what << " from " << c.mesh.vertices.size();
    EXPECT_TRUE(shared.Validate(c.what));
    EXPECT_EQ(WhatEachTriangleShows(shared, true), WhatEachTriangleShows(c.mesh, false)) << c.what;
  }
}

TEST(FlatMesh, OnlyMeshesWithOneShadePerTriangleAreFlat) {
  EXPECT_TRUE(IsFlatShaded(MakePlane()));
  EXPECT_FALSE(IsFlatShaded(MakeSphere()));  // normals follow the surface
  MeshData broken = MakeBox();
  broken.indices.back() = 999;
  EXPECT_FALSE(IsFlatShaded(broken));
  EXPECT_FALSE(IsFlatShaded(MeshData{}));
}

}  // namespace
}  // namespace sky
