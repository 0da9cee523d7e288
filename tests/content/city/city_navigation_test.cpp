// The city's navigation mesh: built from its walkable ground, people find every mission
// start on the pavement area, and a path crosses town preferring pavements to roads.
#include "content/city/city_navigation.h"

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"

namespace sky::content::city {
namespace {

TEST(CityNavigation, TheMeshHoldsEveryStartOnThePavementAreaAndLinksThemUp) {
  const CityPlan plan = PlanCity(BuiltInLayout(), 1);
  const NavBuildInput input = CityNavInput(plan);
  EXPECT_GT(input.triangleCount(), 500);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(input));
  EXPECT_GT(mesh.polygonCount(), 1000);
  const Vec3 first = plan.missions.front().spawn;
  for (const MissionStart& m : plan.missions) {
    auto hit = mesh.SamplePosition(m.spawn, 1.0f, kWalkableMask);
    ASSERT_TRUE(hit) << "mission " << m.mission;
    EXPECT_EQ(hit->area, kWalkableArea);
    EXPECT_NEAR(hit->position.y, m.spawn.y, 0.3f);
    if (m.mission == 0) continue;
    NavPath path = mesh.FindPath(first, m.spawn);
    EXPECT_EQ(path.status, NavPathStatus::Complete) << "mission " << m.mission << " can be walked to";
  }
  // Nothing inside a building or on the sea.
  const BuildingPlan& b = plan.buildings.front();
  EXPECT_FALSE(mesh.SamplePosition({b.footprint.centre().x, b.base, b.footprint.centre().y}, 0.5f));
  EXPECT_FALSE(mesh.SamplePosition({0, plan.layout.waterfront.seaLevel, plan.layout.waterfront.quayZ - 30}, 2.0f));
  EXPECT_NE(CityNavKey(plan, input), CityNavKey(PlanCity(BuiltInLayout(), 2), CityNavInput(PlanCity(BuiltInLayout(), 2))));
}

}  // namespace
}  // namespace sky::content::city
