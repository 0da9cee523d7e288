// The navigation mesh of the test world: what it builds, nearest-point sampling with its
// radius and area mask, paths around obstacles and over the ramp, straight moves, and
// input it must refuse.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/nav/nav_test_world.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

// Does the straight segment a-b pass within `margin` of the box (seen from above)?
bool SegmentTouches(const Box& box, Vec3 a, Vec3 b, float margin) {
  for (int i = 0; i <= 200; ++i)
    if (box.Contains(Lerp(a, b, i / 200.0f), margin)) return true;
  return false;
}

TEST(NavMeshBuild, TestWorldBuildsInTilesWithPolygons) {
  const NavMesh& mesh = *TestWorldMesh();
  ASSERT_TRUE(mesh.built());
  EXPECT_GT(mesh.polygonCount(), 10);
  // 60 x 40 m over 32 m tiles: four tiles, so paths cross tile seams.
  EXPECT_EQ(mesh.tileCount(), 4);
  EXPECT_EQ(mesh.lastBuildStats().polygons, mesh.polygonCount());
  EXPECT_EQ(mesh.areaCost(kWalkableArea), 1.0f);
  EXPECT_EQ(mesh.areaCost(kRoadArea), 3.0f);
}

TEST(NavMeshBuild, SameResultWhateverTheNumberOfWorkers) {
  NavBuildInput one = MakeTestWorld(), many = MakeTestWorld();
  one.settings.workers = 1;
  many.settings.workers = 4;
  NavMesh a, b;
  ASSERT_TRUE(a.Build(one));
  ASSERT_TRUE(b.Build(many));
  EXPECT_EQ(a.polygonCount(), b.polygonCount());
  EXPECT_EQ(a.lastBuildStats().meshBytes, b.lastBuildStats().meshBytes);
  const NavPath pa = a.FindPath({-25, 0, 0}, {20, 2, 10}), pb = b.FindPath({-25, 0, 0}, {20, 2, 10});
  ASSERT_EQ(pa.corners.size(), pb.corners.size());
  for (size_t i = 0; i < pa.corners.size(); ++i) EXPECT_EQ(Distance(pa.corners[i], pb.corners[i]), 0.0f);
}

TEST(NavMeshBuild, RefusesInputWithNothingToWalk) {
  ExpectLog(LogLevel::Error, "navigation build failed: no walkable triangles");
  ExpectLog(LogLevel::Error, "navigation build failed: cell size and height must be positive");
  ExpectLog(LogLevel::Error, "navigation build failed: no navigable polygons");
  struct Case {
    const char* name;
    NavBuildInput input;
    const char* logged;
  };
  NavBuildInput empty;
  NavBuildInput blocksOnly;
  blocksOnly.AddBox({0, 0, 0}, {5, 5, 5});
  NavBuildInput tooSteep;  // a 60 degree slope
  tooSteep.AddQuad({0, 0, 0}, {0, 0, 10}, {10, 17.3f, 10}, {10, 17.3f, 0}, kWalkableArea);
  NavBuildInput upsideDown;  // wound the wrong way: its front faces down
  upsideDown.AddQuad({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, kWalkableArea);
  NavBuildInput badSettings = MakeTestWorld();
  badSettings.settings.cellSize = 0;
  NavBuildInput tiny;  // smaller than the agent
  tiny.AddQuad({0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, 0}, kWalkableArea);
  Case cases[] = {{"empty", empty, "no walkable triangles"},
                  {"blocks only", blocksOnly, "no walkable triangles"},
                  {"too steep", tooSteep, "no walkable triangles"},
                  {"upside down", upsideDown, "no walkable triangles"},
                  {"bad settings", badSettings, "cell size"},
                  {"smaller than the agent", tiny, "no navigable polygons"}};
  for (Case& c : cases) {
    LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build(c.input)) << c.name;
    EXPECT_FALSE(mesh.built()) << c.name;
    EXPECT_TRUE(log.Has(c.logged)) << c.name << "\n" << log.All();
  }
}

TEST(NavMeshBuild, SkipsBadTrianglesAndKeepsTheRest) {
  ExpectLog(LogLevel::Warning, "skipped 2 triangles with indices out of range");
  ExpectLog(LogLevel::Warning, "1 triangles with area ids above 16 are treated as not walkable");
  NavBuildInput in = MakeTestWorld();
  const size_t goodTriangles = in.areas.size();
  in.indices.insert(in.indices.end(), {0, 1, 999999});  // out of range
  in.areas.push_back(kWalkableArea);
  in.vertices.push_back({NAN, 0, 0});
  const auto nanIndex = static_cast<uint32_t>(in.vertices.size() - 1);
  in.indices.insert(in.indices.end(), {0, 1, nanIndex});
  in.areas.push_back(kWalkableArea);
  in.areas[0] = 200;  // no such area: made solid
  LogCapture log;
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(in));
  EXPECT_TRUE(log.Has("skipped 2 triangles")) << log.All();
  EXPECT_TRUE(log.Has("area ids above 16")) << log.All();
  EXPECT_EQ(in.areas.size(), goodTriangles + 2);
}

TEST(NavMeshBuild, AFailedBuildKeepsTheOldMesh) {
  ExpectLog(LogLevel::Error, "navigation build failed: no walkable triangles");
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(MakeTestWorld()));
  const int polys = mesh.polygonCount();
  LogCapture log;
  EXPECT_FALSE(mesh.Build(NavBuildInput{}));
  EXPECT_TRUE(mesh.built());
  EXPECT_EQ(mesh.polygonCount(), polys);
  EXPECT_TRUE(mesh.SamplePosition({5, 0, 5}, 1).has_value());
}

// --- sampling ---

TEST(NavMeshSample, FindsTheNearestPointWithinTheRadius) {
  const NavMesh& mesh = *TestWorldMesh();
  struct Case {
    const char* name;
    Vec3 point;
    float radius;
    bool found;
    Vec3 expected;     // when found
    float tolerance;   // metres
  };
  const Case cases[] = {
      {"just above the floor", {5, 1, -2}, 2, true, {5, 0, -2}, 0.2f},
      {"on the floor", {-10, 0, 15}, 0.5f, true, {-10, 0, 15}, 0.2f},
      {"inside the centre box: beside it", {0, 1, -1.5f}, 4, true, {0, 0, -2.5f}, 0.35f},
      {"inside the box, radius too small", {0, 1, -1.5f}, 1, false, {}, 0},
      {"high above the world", {0, 40, 0}, 10, false, {}, 0},
      {"above the walkway: its top, not the floor", {18, 3, 10}, 3, true, {18, 2, 10}, 0.2f},
      {"under the walkway's edge: the floor beside it", {18, 0.5f, 7}, 3, true, {18, 0, 7}, 0.3f},
      {"beside the world", {40, 0, 0}, 12, true, {29.5f, 0, 0}, 0.35f},
      {"zero radius off the mesh", {5, 1, -2}, 0, false, {}, 0},
      {"negative radius", {5, 0, -2}, -1, false, {}, 0},
      {"not a number", {NAN, 0, 0}, 5, false, {}, 0},
  };
  for (const Case& c : cases) {
    const auto hit = mesh.SamplePosition(c.point, c.radius, kAllAreas);
    ASSERT_EQ(hit.has_value(), c.found) << c.name;
    if (!hit) continue;
    EXPECT_LT(Distance(hit->position, c.expected), c.tolerance) << c.name << ": " << hit->position.x << ", "
                                                                << hit->position.y << ", " << hit->position.z;
    EXPECT_NEAR(hit->distance, Distance(hit->position, c.point), 1e-4f) << c.name;
    EXPECT_LE(hit->distance, c.radius) << c.name;
  }
}

TEST(NavMeshSample, TheNearestOfTwoLevelsWins) {
  const NavMesh& mesh = *TestWorldMesh();
  // Beside the walkway (its top keeps 0.5 m from its edge at z = 8, the floor 0.5 m from
  // its wall): the nearer surface wins, whichever level it is on.
  const auto floor = mesh.SamplePosition({18, 1.4f, 7.0f}, 3);
  ASSERT_TRUE(floor);
  EXPECT_NEAR(floor->position.y, 0.0f, 0.2f) << "1.4 m down beats 1.6 m to the top";
  const auto top = mesh.SamplePosition({18, 1.9f, 7.6f}, 3);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->position.y, 2.0f, 0.2f) << "0.9 m to the top beats 1.9 m down";
}

TEST(NavMeshSample, TheAreaMaskPicksTheAreas) {
  const NavMesh& mesh = *TestWorldMesh();
  const Vec3 onRoad{0, 0, -9};
  // The game's area mask 1 is the default walkable area: from the road's middle the
  // nearest pavement is 3 m away across the kerb line.
  const auto walkable = mesh.SamplePosition(onRoad, 5, 1);
  ASSERT_TRUE(walkable);
  EXPECT_EQ(walkable->area, kWalkableArea);
  EXPECT_NEAR(walkable->distance, 3.0f, 0.3f);
  const auto road = mesh.SamplePosition(onRoad, 5, kRoadMask);
  ASSERT_TRUE(road);
  EXPECT_EQ(road->area, kRoadArea);
  EXPECT_LT(road->distance, 0.2f);
  const auto any = mesh.SamplePosition(onRoad, 5, kAllAreas);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->area, kRoadArea);
  EXPECT_FALSE(mesh.SamplePosition(onRoad, 2, kWalkableMask)) << "the pavement is beyond 2 m";
  EXPECT_FALSE(mesh.SamplePosition(onRoad, 5, 0)) << "an empty mask finds nothing";
  EXPECT_FALSE(mesh.SamplePosition(onRoad, 5, AreaMask(5))) << "no polygon has area 5";
  EXPECT_EQ(AreaMask(kWalkableArea), 1u);
  EXPECT_EQ(AreaMask(kNotWalkableArea), 0u);
  EXPECT_EQ(static_cast<NavAreaMask>(-1), kAllAreas);
}

TEST(NavMeshSample, NothingWithoutAMesh) {
  NavMesh mesh;
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 100));
  EXPECT_EQ(mesh.FindPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
  EXPECT_FALSE(mesh.Raycast({0, 0, 0}, {1, 0, 1}));
  EXPECT_EQ(mesh.polygonCount(), 0);
  // A mesh moved away leaves an empty one behind.
  NavMesh built;
  ASSERT_TRUE(built.Build(MakeTestWorld()));
  NavMesh moved = std::move(built);
  EXPECT_TRUE(moved.built());
  EXPECT_FALSE(built.built());  // NOLINT(bugprone-use-after-move): that is the point
  EXPECT_FALSE(built.SamplePosition({5, 0, 5}, 1));
  EXPECT_EQ(built.areaCost(kRoadArea), 3.0f);
}

// --- paths ---

TEST(NavMeshPath, GoesAroundTheBoxKeepingTheAgentRadius) {
  const NavMesh& mesh = *TestWorldMesh();
  const NavPath path = mesh.FindPath({-6, 0, 0}, {6, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the box";
  EXPECT_LT(Distance(path.corners.front(), {-6, 0, 0}), 0.1f);
  EXPECT_LT(Distance(path.corners.back(), {6, 0, 0}), 0.1f);
  for (size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(SegmentTouches(kCentreBox, path.corners[i - 1], path.corners[i], 0.35f)) << "segment " << i;
  EXPECT_GT(path.length(), 12.5f);
  EXPECT_LT(path.length(), 16.0f);
}

TEST(NavMeshPath, ClimbsTheRampToTheWalkway) {
  const NavMesh& mesh = *TestWorldMesh();
  const NavPath path = mesh.FindPath({-10, 0, 10}, {20, 2, 10});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_NEAR(path.corners.back().y, 2.0f, 0.2f);
  // It reaches the walkway over the ramp, from its west end.
  bool onRamp = false;
  for (Vec3 c : path.corners) onRamp |= c.x > 1.5f && c.x < 10.5f && c.z > 7.5f && c.z < 12.5f;
  EXPECT_TRUE(onRamp || path.corners.size() == 2);
  EXPECT_GT(path.length(), 29.9f);
}

TEST(NavMeshPath, PavementIsPreferredToRoadUnlessTheRoadIsAsCheap) {
  ExpectLog(LogLevel::Warning, "area cost -2.000000 for area 2 ignored");
  ExpectLog(LogLevel::Warning, "area cost 5.000000 for area 0 ignored");
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(MakeTestWorld()));
  auto metresOnRoad = [](const NavPath& p) {
    float d = 0;
    for (size_t i = 1; i < p.corners.size(); ++i)
      for (int k = 0; k < 100; ++k) {
        const Vec3 a = Lerp(p.corners[i - 1], p.corners[i], k / 100.0f);
        if (a.z > kRoadMinZ + 0.05f && a.z < kRoadMaxZ - 0.05f) d += Distance(p.corners[i - 1], p.corners[i]) / 100;
      }
    return d;
  };
  // Along the road from end to end: costly road, so the path steps onto the pavement
  // for most of the way (polygon by polygon: a road polygon is left whole or not at all).
  const NavPath avoiding = mesh.FindPath({-27, 0, -9}, {27, 0, -9});
  ASSERT_EQ(avoiding.status, NavPathStatus::Complete);
  EXPECT_LT(metresOnRoad(avoiding), 27.0f);
  mesh.SetAreaCost(kRoadArea, 1.0f);
  const NavPath straight = mesh.FindPath({-27, 0, -9}, {27, 0, -9});
  EXPECT_NEAR(straight.length(), 54.0f, 0.2f);
  EXPECT_GT(metresOnRoad(straight), 50.0f);
  // Bad costs are refused and change nothing.
  LogCapture log;
  mesh.SetAreaCost(kRoadArea, -2);
  mesh.SetAreaCost(0, 5);
  EXPECT_EQ(mesh.areaCost(kRoadArea), 1.0f);
  EXPECT_TRUE(log.Has("area cost"));
}

TEST(NavMeshPath, PartialWhenTheTargetCannotBeReached) {
  const NavMesh& mesh = *TestWorldMesh();
  // The pillar's top is walkable but 3 m up with no way there.
  const NavPath path = mesh.FindPath({-10, 0, 10}, {-23.5f, 3, 14.5f});
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_NEAR(path.corners.back().y, 0.0f, 0.2f) << "it ends on the floor beside the pillar";
  EXPECT_LT(kPillar.Gap(path.corners.back()), 1.0f);
  // Pavement only: the south strip is cut off by the road.
  const NavPath cutOff = mesh.FindPath({0, 0, -16}, {0, 0, 0}, kWalkableMask);
  EXPECT_EQ(cutOff.status, NavPathStatus::Partial);
  EXPECT_LT(cutOff.corners.back().z, kRoadMinZ + 0.1f);
  EXPECT_EQ(mesh.FindPath({0, 0, -16}, {0, 0, 0}, kAllAreas).status, NavPathStatus::Complete);
  // Off the mesh altogether.
  EXPECT_EQ(mesh.FindPath({0, 50, 0}, {5, 0, 5}).status, NavPathStatus::Invalid);
  EXPECT_TRUE(mesh.FindPath({0, 50, 0}, {5, 0, 5}).corners.empty());
}

// --- straight moves ---

TEST(NavMeshRaycast, StopsAtTheBoxAndPassesOpenGround) {
  const NavMesh& mesh = *TestWorldMesh();
  const auto blocked = mesh.Raycast({-6, 0, 0}, {6, 0, 0});
  ASSERT_TRUE(blocked);
  EXPECT_NEAR(blocked->position.x, -2.5f, 0.3f);
  EXPECT_NEAR(blocked->distance, 3.5f, 0.3f);
  EXPECT_EQ(blocked->area, kWalkableArea);
  EXPECT_FALSE(mesh.Raycast({-6, 0, 16}, {6, 0, 16})) << "nothing in the way";
  EXPECT_FALSE(mesh.Raycast({0, 30, 0}, {6, 0, 0})) << "the start is off the mesh";
  // Pavement only: the road stops the line.
  const auto kerb = mesh.Raycast({6, 0, -2}, {6, 0, -16}, kWalkableMask);
  ASSERT_TRUE(kerb);
  EXPECT_NEAR(kerb->position.z, kRoadMaxZ, 0.3f);
}

}  // namespace
}  // namespace sky::test
