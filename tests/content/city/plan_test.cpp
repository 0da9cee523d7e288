// The planned city: spawn points on walkable ground, every place the missions and stores
// need, pools at the swimmers' height, buildings clear of streets and places, and a new
// seed that changes the buildings but keeps every place on the road graph.
#include "content/city/city_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/city/city_navigation.h"
#include "content/city/city_random.h"
#include "engine/nav/nav_areas.h"

namespace sky::content::city {
namespace {

// Checks the city PlanCity returns as plain data, without building a scene. Plan builds a seed's
// city on first request and keeps it, so the tests share one const object per seed and can run in
// any order or alone. A reference from it stays valid when another seed is added, because std::map
// doesn't move its elements. Some tests query the plan directly; others first turn it into a
// walkable mesh with CityWalkableMesh and ask for the area at a point.
const CityPlan& Plan(uint64_t seed) {
  static std::map<uint64_t, CityPlan> plans;
  auto it = plans.find(seed);
  if (it == plans.end()) it = plans.emplace(seed, PlanCity(BuiltInLayout(), seed)).first;
  return it->second;
}

TEST(CityPlan, ASeedKeepsTheRandomSequenceItsCityWasAlwaysBuiltWith) {
  // First draws of the city's old generator, worked out with the old code: a seed's city
  // (and the pictures taken of it) stays what it was.
  CityRandom random(1);
  EXPECT_EQ(random.NextU64(), 0x890acd8dd443c47cULL);
  // The second draw also pins how the state advances, which a right first value alone would not
  // show.
  EXPECT_EQ(random.NextU64(), 0xb3889d8a6dc47761ULL);
}

// Every place and point the missions, stores and vehicles look for by name.
const char* const kRequiredPlaces[] = {
    "Pool0", "Pool1", "GunShop0", "GunShop0Point", "GunShop1", "GunShop1Point", "Gym", "GymDoor", "GymInterior",
    "GymExerciseBicep", "GymExerciseWeight", "GymExerciseRunning", "GymDoorExit", "Club", "ClubDoor", "ClubInterior",
    "ClubDanceFloor", "ClubDoorExit", "PizzaShop", "PizzaShopDoor", "PoliceStation", "PoliceStationDoor",
    "PoliceStationYard", "Helipad", "CarShowroom", "CarStand0", "CarStand3", "Garage0", "Garage0Shutter",
    "Garage0Trigger", "Garage1", "Garage1Door", "CarPark", "ParkingSpot0", "ParkingSpot23", "WheelCheckpoint"};

TEST(CityPlan, EveryPlaceTheMissionsAndStoresNeedIsThere) {
  const CityPlan& plan = Plan(1);
  for (const char* name : kRequiredPlaces) EXPECT_NE(plan.FindPlace(name), nullptr) << name;
  std::set<std::string> names;
  // insert().second is false when the name is already in the set, so a repeated name fails and is
  // printed.
  for (const PlacePoint& p : plan.places) EXPECT_TRUE(names.insert(p.name).second) << p.name << " twice";
  int shops = 0, pools = 0;
  for (const PlacePoint& p : plan.places) {
    shops += p.tag == "GunShopingPoint";
    pools += p.tag == "pool";
    if (p.tag == "GunShopingPoint" || p.tag == "pool") {
      // The product is the volume in cubic metres; a size left at zero on one axis makes it 0 and
      // fails.
      EXPECT_GT(p.size.x * p.size.y * p.size.z, 1.0f) << p.name;
    }
  }
  EXPECT_EQ(shops, 2);
  EXPECT_EQ(pools, 2);
  EXPECT_FALSE(plan.water.empty());
  // A WaterVolume is placed by its middle, so half its height is added to reach the surface.
  for (const WaterVolume& w : plan.water) EXPECT_LT(w.centre.y + w.size.y * 0.5f, plan.layout.waterfront.seaLevel + 1.0f);
  // Every mission's first arrow target is a real place.
  for (const MissionStart& m : plan.missions) EXPECT_NE(plan.FindPlace(m.targetName), nullptr) << m.mission;
}

TEST(CityPlan, SpawnPointsStandOnWalkableGroundOutsideBuildingsAndWater) {
  const CityPlan& plan = Plan(1);
  const WalkableMesh walk = CityWalkableMesh(plan);
  // The count is asserted first because the loop below would pass on an empty list.
  ASSERT_EQ(plan.missions.size(), 11u);
  for (const MissionStart& m : plan.missions) {
    SCOPED_TRACE("mission " + std::to_string(m.mission) + ": " + m.where);
    // Equality rejects both -1, the answer off the mesh, and kRoadArea.
    EXPECT_EQ(walk.AreaAt(m.spawn.x, m.spawn.z), kWalkableArea) << "not on a pavement, park or plaza";
    EXPECT_FALSE(plan.InsideBuilding(m.spawn.x, m.spawn.z, 0.5f));
    EXPECT_FALSE(plan.InWater(m.spawn.x, m.spawn.z));
    EXPECT_FALSE(plan.OnRoad(m.spawn.x, m.spawn.z));
    EXPECT_FLOAT_EQ(m.spawn.y, plan.SurfaceHeightAt(m.spawn.x, m.spawn.z));
    EXPECT_GE(m.spawn.y, plan.pavementY()) << "above the ground";
  }
  // Doors and stands people walk to are walkable too.
  for (const PlacePoint& p : plan.places)
    if (p.kind.find("door") != std::string::npos || p.kind == "car_stand" || p.kind == "parking_spot") {
      // Looser than the spawn check: an area numbered above kWalkableArea passes too, while -1
      // still fails.
      EXPECT_GE(walk.AreaAt(p.position.x, p.position.z), kWalkableArea) << p.name;
    }
}

TEST(CityPlan, PoolsHoldTheirWaterAtEighteenMetres) {
  const CityPlan& plan = Plan(1);
  ASSERT_EQ(plan.pools.size(), 2u);
  for (const PoolPlan& pool : plan.pools) {
    EXPECT_FLOAT_EQ(pool.waterHeight, 18.0f) << pool.name;
    EXPECT_LT(pool.floor, pool.waterHeight - 1.0f);
    const PlacePoint* volume = plan.FindPlace(pool.name);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->tag, "pool");
    // Here position.y is the bottom of the volume, so the whole height is added, unlike the water
    // volumes placed by their middle. The top must fall between 18 and pavementY().
    const float top = volume->position.y + volume->size.y;
    EXPECT_GT(top, 18.0f) << "a swimmer held at 18 m stays inside the volume";
    EXPECT_LT(top, plan.pavementY()) << "someone on the deck is not swimming";
    // The deck round the pool is cut open: over the pool people are at the water.
    const Vec2 c = pool.rect.centre();
    // Vec2 has no z, so c.y carries the world z.
    EXPECT_FLOAT_EQ(plan.SurfaceHeightAt(c.x, c.y), 18.0f);
    // Each piece is shrunk by 1 cm first, so ground that only shares an edge with the pool is not
    // counted as overlapping it.
    for (const GroundPiece& g : plan.ground) EXPECT_FALSE(g.rect.Inflated(-0.01f).Overlaps(pool.rect)) << pool.name;
  }
}

TEST(CityPlan, BuildingsKeepOffStreetsPlacesAndEachOther) {
  const CityPlan& plan = Plan(1);
  ASSERT_GT(plan.buildings.size(), 150u);
  for (size_t i = 0; i < plan.buildings.size(); ++i) {
    const BuildingPlan& b = plan.buildings[i];
    for (const Rect& road : plan.carriageways) EXPECT_FALSE(b.footprint.Overlaps(road)) << b.name;
    for (const SpecialBuilding& s : plan.specials) EXPECT_FALSE(b.footprint.Overlaps(s.footprint)) << b.name << " " << s.name;
    for (const PoolPlan& p : plan.pools) EXPECT_FALSE(b.footprint.Overlaps(p.rect)) << b.name;
    // Starting at i + 1 tests each pair once and never a building against itself: 151 buildings
    // make 11325 pairs.
    for (size_t k = i + 1; k < plan.buildings.size(); ++k)
      EXPECT_FALSE(b.footprint.Overlaps(plan.buildings[k].footprint)) << b.name << " " << plan.buildings[k].name;
    EXPECT_FALSE(b.footprint.Overlaps(plan.wheel.plaza)) << b.name;
  }
  // Heights vary: from low houses to towers.
  float lowest = 1e9f, highest = 0;
  // The comma makes both assignments the loop's body; a semicolon there would leave the second one
  // outside it.
  for (const BuildingPlan& b : plan.buildings) lowest = std::min(lowest, b.height), highest = std::max(highest, b.height);
  EXPECT_LT(lowest, 15.0f);
  EXPECT_GT(highest, 60.0f);
}

TEST(CityPlan, AnotherSeedChangesTheBuildingsAndKeepsEveryPlaceOnTheRoads) {
  const CityPlan& a = Plan(1);
  const CityPlan& b = Plan(2);
  // Plan(1) returns the stored city, so PlanCity is called directly to get a second, independent
  // build to compare with.
  EXPECT_EQ(Plan(1).buildings.size(), PlanCity(BuiltInLayout(), 1).buildings.size()) << "a seed gives one city";
  int differ = 0;
  // Two seeds may give different numbers of buildings, so only the indices both have are compared.
  const size_t n = std::min(a.buildings.size(), b.buildings.size());
  for (size_t i = 0; i < n; ++i) differ += a.buildings[i].height != b.buildings[i].height;
  // With n = 160, n / 3 is 53, so at least 54 heights must differ.
  EXPECT_GT(differ, static_cast<int>(n / 3)) << "building heights change with the seed";
  for (const CityPlan* plan : {&a, &b}) {
    const RoadNetwork& roads = plan->roads;
    const std::vector<bool> reach = roads.ReachableFrom(0);
    for (const PlacePoint& p : plan->places) {
      const int near = roads.Nearest({p.position.x, p.position.z});
      // Asserted because a negative index cast to size_t would read far outside reach and
      // waypoints.
      ASSERT_GE(near, 0);
      EXPECT_TRUE(reach[static_cast<size_t>(near)]) << p.name;
      const Vec3 w = roads.waypoints[static_cast<size_t>(near)].position;
      // Measured on the level, without height, to the nearest waypoint rather than to the road's
      // edge.
      EXPECT_LT(Distance(Vec2{w.x, w.z}, Vec2{p.position.x, p.position.z}), 100.0f) << p.name << " is far from any road";
    }
    for (const MissionStart& m : plan->missions) EXPECT_FALSE(plan->InsideBuilding(m.spawn.x, m.spawn.z, 0.5f));
  }
  ASSERT_EQ(a.places.size(), b.places.size());
  // Compared index by index, so the order of the places must not depend on the seed either.
  for (size_t i = 0; i < a.places.size(); ++i) EXPECT_EQ(a.places[i].position, b.places[i].position) << a.places[i].name;
}

TEST(CityPlan, TheWalkableMeshCoversPavementsAndRoadsButNotBuildingsPoolsOrSea) {
  const CityPlan& plan = Plan(1);
  const WalkableMesh walk = CityWalkableMesh(plan);
  // One area per triangle and three indices per triangle: 200 areas go with 600 indices.
  EXPECT_EQ(walk.areas.size() * 3, walk.indices.size());
  const BuildingPlan& b = plan.buildings.front();
  EXPECT_EQ(walk.AreaAt(b.footprint.centre().x, b.footprint.centre().y), -1);
  const Vec2 pool = plan.pools.front().rect.centre();
  EXPECT_EQ(walk.AreaAt(pool.x, pool.y), -1);
  EXPECT_EQ(walk.AreaAt(0, plan.layout.waterfront.quayZ - 50), -1);
  const Rect& road = plan.carriageways.front();
  // Roads are part of the mesh but carry their own area, which is how the spawn test tells them
  // from pavements.
  EXPECT_EQ(walk.AreaAt(road.centre().x, road.centre().y), kRoadArea);
  const PlacePoint* gym = plan.FindPlace("GymExerciseWeight");
  ASSERT_NE(gym, nullptr);
  // Unlike the ordinary building checked above, which is a hole in the mesh, the gym must have
  // floor at this point.
  EXPECT_EQ(walk.AreaAt(gym->position.x, gym->position.z), kWalkableArea) << "the gym's floor is walked on";
}

}  // namespace
}  // namespace sky::content::city
