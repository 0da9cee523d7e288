// Procedural meshes: counts, unit normals, outward winding, closed solids, placement.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/render/mesh_primitives.h"
#include "engine/render/model_builder.h"
#include "engine/render/resource_libraries.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

struct PrimitiveCase {
  const char* name;
  std::function<MeshData()> make;
  size_t vertices, triangles;
  bool closed;
  Vec3 boundsMax;  // bounds are symmetric: min = -max, except the plane's y
};

// The counts are written as sums to show where they come from. A 12 x 8 sphere has 13 x 9 vertices
// because the seam column is doubled, and 12 * 2 * 8 - 2 * 12 = 168 triangles because the two pole
// rows have one triangle per segment instead of two.
std::vector<PrimitiveCase> Cases() {
  return {
      {"box", [] { return MakeBox({2, 4, 6}); }, 24, 12, true, {1, 2, 3}},
      {"sphere", [] { return MakeSphere(0.5f, 12, 8); }, 13 * 9, 12 * 2 * 8 - 2 * 12, true, {0.5f, 0.5f, 0.5f}},
      {"capsule", [] { return MakeCapsule(0.5f, 2, 12, 8); }, 13 * 10, 12 * 2 * 9 - 2 * 12, true, {0.5f, 1, 0.5f}},
      {"cylinder", [] { return MakeCylinder(0.5f, 2, 12); }, 13 * 2 + 2 * 13, 12 * 2 + 2 * 12, true, {0.5f, 1, 0.5f}},
      {"cone", [] { return MakeCone(0.5f, 1, 12); }, 13 * 2 + 13, 12 + 12, true, {0.5f, 0.5f, 0.5f}},
      {"plane", [] { return MakePlane(10, 4, 4); }, 25, 32, false, {5, 0, 2}},
  };
}

// t is an offset into indices, a multiple of three, not a triangle number. The result's length is
// twice the area and its direction follows the corner order, so swapping two corners reverses it.
Vec3 TriangleCross(const MeshData& m, size_t t) {
  Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
       c = m.vertices[m.indices[t + 2]].position;
  return Cross(b - a, c - a);
}

// Every edge of a closed surface is walked once each way (positions welded, so split
// normals at hard edges and seams do not count as holes).
bool IsClosed(const MeshData& m) {
  // Rounding to 1/10000 of a unit gives split vertices the same key: an x of 0.5 becomes 5000 in
  // both copies.
  std::map<std::tuple<long, long, long>, int> ids;
  auto id = [&](uint32_t i) {
    Vec3 p = m.vertices[i].position;
    auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    // emplace leaves a known key alone and returns its entry, so a position keeps its first
    // number; a new one gets the map's size before insertion, from 0 up.
    return ids.emplace(key, static_cast<int>(ids.size())).first->second;
  };
  // Counts directed edges: a triangle 0, 1, 2 adds (0,1), (1,2) and (2,0), and the neighbour
  // across its first side must add (1,0).
  std::map<std::pair<int, int>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) edges[{id(m.indices[t + k]), id(m.indices[t + (k + 1) % 3])}]++;
  for (const auto& [e, n] : edges) {
    // A second walk in the same direction means a neighbour is wound the other way or a face is
    // doubled.
    if (n != 1) return false;
    auto back = edges.find({e.second, e.first});
    // No walk back means nothing joins this edge from the other side: a hole.
    if (back == edges.end() || back->second != 1) return false;
  }
  // With no triangles there are no edges, so an empty mesh counts as closed.
  return true;
}

// Normals unit length; every triangle is non-degenerate and wound so its cross product
// points the way its vertex normals do (out of the solid).
void ExpectOutwardAndUnit(const MeshData& m, const char* name) {
  for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f) << name;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 n = TriangleCross(m, t);
    // ASSERT leaves only this helper; the calling test carries on. It must come before
    // normalized(), since a zero cross product has no direction to compare.
    ASSERT_GT(n.magnitude(), 1e-7f) << name << " degenerate triangle " << t / 3;
    // Above 0 is enough here because smooth normals lean away from the flat triangle; boxes are
    // held to a cosine of 1 in their own tests.
    for (int k = 0; k < 3; ++k)
      EXPECT_GT(Dot(n.normalized(), m.vertices[m.indices[t + k]].normal), 0.0f) << name << " triangle " << t / 3;
  }
}

TEST(Primitives, CountsNormalsWindingClosureAndBounds) {
  for (const PrimitiveCase& c : Cases()) {
    MeshData m = c.make();
    EXPECT_TRUE(m.Validate(c.name)) << c.name;
    EXPECT_EQ(m.vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(m.triangleCount(), c.triangles) << c.name;
    ExpectOutwardAndUnit(m, c.name);
    if (c.closed) {
      EXPECT_TRUE(IsClosed(m)) << c.name;
    }
    Aabb b = m.bounds();
    for (int axis = 0; axis < 3; ++axis) {
      float hi = (&b.max.x)[axis], lo = (&b.min.x)[axis], want = (&c.boundsMax.x)[axis];
      EXPECT_NEAR(hi, want, 1e-4f) << c.name << " axis " << axis;
      EXPECT_NEAR(lo, -want, 1e-4f) << c.name << " axis " << axis;
    }
  }
}

TEST(Primitives, BoxFacesAreFlatWithFaceNormals) {
  MeshData m = MakeBox();
  for (size_t t = 0; t < m.indices.size(); t += 3)
    EXPECT_NEAR(Dot(TriangleCross(m, t).normalized(), m.vertices[m.indices[t]].normal), 1.0f, 1e-5f);
}

TEST(Primitives, BadSizesStillGiveUsableMeshes) {
  // One segment and one ring are raised to three and two, giving 12 - 6 = 6 triangles.
  EXPECT_EQ(MakeSphere(1, 1, 1).triangleCount(), static_cast<size_t>(3 * 2 * 2 - 2 * 3));
  EXPECT_GT(MakePlane(1, 1, -5).triangleCount(), 0u);
  MeshData capsule = MakeCapsule(1, 0.5f, 8, 5);  // shorter than its caps: a sphere
  EXPECT_TRUE(IsClosed(capsule));
  // Half the asked height would be 0.25, but the radius of 1 wins.
  EXPECT_NEAR(capsule.bounds().max.y, 1.0f, 1e-4f);
}

TEST(MeshAppend, PlacementMovesTurnsAndKeepsNormalsRight) {
  // Non-uniform scale, a turn and a mirror: normals must stay perpendicular to the faces and
  // winding outward.
  const Mat4 placements[] = {
      Mat4::TRS({1, 2, 3}, Quat::Euler(0, 45, 0), {3, 1, 0.5f}),
      Mat4::TRS({0, 0, 0}, Quat::Euler(30, 0, 10), {-1, 1, 1}),
  };
  // The mirror has determinant -1, which turns the winding inside out unless Append also reverses
  // the corner order. The scales of 3 and 0.5 need normals brought back to unit length.
  for (const Mat4& p : placements) {
    MeshData m;
    m.Append(MakeBox(), p, {0.5f, 1, 1, 1});
    ExpectOutwardAndUnit(m, "placed box");
    EXPECT_TRUE(IsClosed(m));
    for (size_t t = 0; t < m.indices.size(); t += 3)
      EXPECT_NEAR(Dot(TriangleCross(m, t).normalized(), m.vertices[m.indices[t]].normal), 1.0f, 1e-4f);
    EXPECT_EQ(m.vertices[0].colour, (Colour{0.5f, 1, 1, 1}));
  }
}

TEST(ModelBuilder, MergesPartsWithTheirColoursAndFindsPartsByName) {
  ModelBuilder car;
  car.AddBox({2, 1, 4}, {0, 0.5f, 0}, Colour::red(), Quat::identity(), "body");
  car.AddCylinder(0.4f, 0.3f, {1, 0.4f, 1.5f}, Colour::black(), Quat::Euler(0, 0, 90), "wheel");
  car.AddCylinder(0.4f, 0.3f, {-1, 0.4f, 1.5f}, Colour::black(), Quat::Euler(0, 0, 90), "wheel");
  MeshData all = car.Build();
  ASSERT_EQ(car.parts().size(), 3u);
  // Part 1 is the first wheel, as parts keep the order they were added in; the ASSERT above guards
  // the index.
  size_t boxVerts = MakeBox().vertices.size(), wheelVerts = car.parts()[1].mesh.vertices.size();
  EXPECT_EQ(all.vertices.size(), boxVerts + 2 * wheelVerts);
  EXPECT_EQ(all.vertices.front().colour, Colour::red());
  EXPECT_EQ(all.vertices.back().colour, Colour::black());
  ExpectOutwardAndUnit(all, "car");
  // The body's top is its centre at 0.5 plus half its height of 1; the wheels reach only 0.4 + 0.4
  // = 0.8.
  EXPECT_NEAR(all.bounds().max.y, 1.0f, 1e-4f);
  MeshData wheels = car.BuildPart("wheel");
  EXPECT_EQ(wheels.vertices.size(), 2 * wheelVerts);
  EXPECT_NEAR(wheels.bounds().max.x, 1.15f, 1e-4f);  // turned on its side: 0.3 wide across x
  EXPECT_TRUE(car.BuildPart("door").vertices.empty());
}

TEST(MeshLibrary, HandlesGoStaleWhenRemovedAndSlotsAreReused) {
  ExpectLog(LogLevel::Error, "mesh 'broken': index count 37 is not whole triangles");
  MeshLibrary lib;
  MeshHandle a = lib.Add(MakeBox(), "a");
  ASSERT_NE(lib.Get(a), nullptr);
  EXPECT_EQ(lib.Get(a)->bounds.max, (Vec3{0.5f, 0.5f, 0.5f}));
  uint32_t v = lib.Get(a)->version;
  EXPECT_TRUE(lib.Update(a, MakeBox({2, 2, 2})));
  EXPECT_GT(lib.Get(a)->version, v);
  EXPECT_EQ(lib.Get(a)->bounds.max, (Vec3{1, 1, 1}));
  lib.Remove(a);
  EXPECT_EQ(lib.Get(a), nullptr);
  EXPECT_FALSE(lib.Update(a, MakeBox()));
  MeshHandle b = lib.Add(MakeSphere(), "b");
  EXPECT_EQ(b.index, a.index);
  // The new mesh took the freed slot, so the index alone cannot tell the two apart; the old handle
  // must still fail.
  EXPECT_EQ(lib.Get(a), nullptr);
  EXPECT_NE(lib.Get(b), nullptr);
  EXPECT_EQ(lib.Get(MeshHandle{}), nullptr);
  EXPECT_EQ(lib.Get(MeshHandle{99, 1}), nullptr);

  MeshData broken = MakeBox();
  // A box has 12 x 3 = 36 indices, so one more makes the 37 in the expected log line.
  broken.indices.push_back(500);
  MeshHandle c = lib.Add(broken, "broken");
  ASSERT_NE(lib.Get(c), nullptr);
  // A bad mesh still gets a live handle, but its indices are dropped, leaving no triangles.
  EXPECT_TRUE(lib.Get(c)->data.indices.empty());
  EXPECT_EQ(lib.liveCount(), 2u);
}

TEST(MaterialLibrary, FindsByNameAndForgetsRemovedOnes) {
  MaterialLibrary lib;
  Material m;
  m.name = "paint";
  MaterialHandle h = lib.Add(m);
  EXPECT_EQ(lib.Find("paint"), h);
  // Get gives access to the stored material itself, so the next Get sees this change.
  lib.Get(h)->SetFloat(kLerpValue, 0.5f);
  EXPECT_FLOAT_EQ(lib.Get(h)->GetFloat(kLerpValue), 0.5f);
  lib.Remove(h);
  EXPECT_EQ(lib.Get(h), nullptr);
  EXPECT_FALSE(lib.Find("paint").valid());
}

}  // namespace
}  // namespace sky
