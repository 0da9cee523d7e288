// The city's navigation mesh: built from its walkable ground, people find every mission
// start on the pavement area, and a path crosses town preferring pavements to roads.
#include "content/city/city_navigation.h"

#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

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
    // The search is limited to a 1 unit radius and the walkable mask, so a start over a road or
    // well off the mesh fails here.
    auto hit = mesh.SamplePosition(m.spawn, 1.0f, kWalkableMask);
    ASSERT_TRUE(hit) << "mission " << m.mission;
    EXPECT_EQ(hit->area, kWalkableArea);
    EXPECT_NEAR(hit->position.y, m.spawn.y, 0.3f);
    // The skip goes by mission number, while every path begins at the list's first entry;
    // reordering the list would change which start goes without a path check.
    if (m.mission == 0) continue;
    NavPath path = mesh.FindPath(first, m.spawn);
    EXPECT_EQ(path.status, NavPathStatus::Complete) << "mission " << m.mission << " can be walked to";
  }
  // Nothing inside a building or on the sea.
  const BuildingPlan& b = plan.buildings.front();
  // The footprint is flat, so its centre's y serves as world z.
  EXPECT_FALSE(mesh.SamplePosition({b.footprint.centre().x, b.base, b.footprint.centre().y}, 0.5f));
  EXPECT_FALSE(mesh.SamplePosition({0, plan.layout.waterfront.seaLevel, plan.layout.waterfront.quayZ - 30}, 2.0f));
  EXPECT_NE(CityNavKey(plan, input), CityNavKey(PlanCity(BuiltInLayout(), 2), CityNavInput(PlanCity(BuiltInLayout(), 2))));
}

}  // namespace
}  // namespace sky::content::city

namespace sky::content::city {
namespace {

// People can walk from the first start to anywhere walkable, and a walker sent across
// the wheel park gets there.
class CityWalking : public ::testing::Test {
 protected:
  // A constructor cannot use ASSERT macros, so the build result is kept in a field that each test
  // asserts before it queries the mesh.
  CityWalking() : plan(PlanCity(BuiltInLayout(), 1)), mesh(std::make_shared<NavMesh>()) {
    built = mesh->Build(CityNavInput(plan));
  }
  CityPlan plan;
  std::shared_ptr<NavMesh> mesh;
  bool built = false;
};

TEST_F(CityWalking, AHundredSampledPointsAreReachableFromTheFirstStart) {
  ASSERT_TRUE(built);
  const Vec3 start = plan.missions.front().spawn;
  const Rect& city = plan.cityBounds;
  Random::Seed(99);
  int reached = 0, tries = 0;
  // Probes that miss the mesh use up a try without counting, so at least one in twenty must hit;
  // the cap ends the loop if too few do.
  while (reached < 100 && tries < 2000) {
    ++tries;
    Vec3 probe{Random::Range(city.x0, city.x1), plan.groundY() + 0.5f, Random::Range(city.z0, city.z1)};
    auto hit = mesh->SamplePosition(probe, 4.0f, kAllAreas);
    if (!hit) continue;
    NavPath path = mesh->FindPath(start, hit->position);
    // This stops at the first unreachable point, so the count below can fall short only when the
    // tries run out.
    ASSERT_EQ(path.status, NavPathStatus::Complete) << "no way from the first start to " << hit->position.x << ", "
                                                    << hit->position.z;
    ++reached;
  }
  EXPECT_EQ(reached, 100);
}

TEST_F(CityWalking, AWalkerSentAcrossTheWheelParkArrivesWithinItsStoppingDistance) {
  ASSERT_TRUE(built);
  const MissionStart& inThePark = plan.missions.at(7);
  const PlacePoint* checkpoint = nullptr;
  for (const PlacePoint& p : plan.places)
    if (p.place == "WheelCheckpoint") checkpoint = &p;
  ASSERT_NE(checkpoint, nullptr);
  ASSERT_GT(Distance(inThePark.spawn, checkpoint->position), 20.0f);

  Time::Reset();
  Scene scene;
  NavSystem nav;
  scene.AddSystem(&nav);
  nav.SetNavMesh(mesh);
  GameObject& walker = scene.CreateObject("walker");
  walker.transform().setPosition(inThePark.spawn);
  auto& agent = walker.AddComponent<NavMeshAgent>();
  agent.setSpeed(3.5f);
  agent.setStoppingDistance(0.5f);
  scene.Frame(1.0 / 60);
  ASSERT_TRUE(agent.setDestination(checkpoint->position));
  // At most 3600 frames, or 60 s of game time: at speed 3.5 that covers about 210 units of path.
  for (int frame = 0; frame < 60 * 60 && agent.remainingDistance() > agent.stoppingDistance(); ++frame)
    scene.Frame(1.0 / 60);
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance());
  Vec3 end = walker.transform().position();
  // The agent's own remaining distance is not enough: this measures from the checkpoint itself,
  // ignoring height, with 1 unit of slack beyond the 0.5 stopping distance.
  EXPECT_LT(Distance(Vec3{end.x, 0, end.z}, Vec3{checkpoint->position.x, 0, checkpoint->position.z}), 1.5f);
  scene.Clear();
  // Locals are destroyed in reverse order, so nav goes before scene; removing it here keeps the
  // scene from holding a pointer to a destroyed system.
  scene.RemoveSystem(&nav);
}

}  // namespace
}  // namespace sky::content::city
