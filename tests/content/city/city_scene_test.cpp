// The city in a scene: the named places with their tags, volumes and shapes, layers with
// names, the published city, and the wheel whose cabins stay level as it turns.
#include "content/city/city_builder.h"

#include <gtest/gtest.h>

#include "content/city/city_components.h"
#include "content/city/city_layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/world/node.h"
#include "game/world/traffic_light1.h"
#include "game/world/ways_control.h"

namespace sky::content::city {
namespace {

// Builds a whole city from the built-in layout with seed 1 and holds the scene's objects against
// the plan they were built from. The plan is shared with the builder and kept here, so each test
// can take its expected positions, tags and links from it instead of fixed numbers. No physics
// system is added: colliders and bodies are examined as components, and only the wheel test runs
// frames.
class CityScene : public ::testing::Test {
 protected:
  // The clock is reset before the city is built, so time left over from an earlier test in the
  // same process cannot reach it.
  CityScene() {
    Time::Reset();
    plan = std::make_shared<CityPlan>(PlanCity(BuiltInLayout(), 1));
    BuildCity(scene, plan);
  }
  Scene scene;
  std::shared_ptr<CityPlan> plan;
};

TEST_F(CityScene, EveryPlaceIsAnObjectWithItsTagAndVolume) {
  CityInfo* city = CityInfo::Current();
  ASSERT_NE(city, nullptr);
  for (const PlacePoint& p : plan->places) {
    GameObject* o = city->FindPlace(p.name);
    ASSERT_NE(o, nullptr) << p.name;
    EXPECT_EQ(o->name(), p.name);
    // Tags are optional in the plan; a place with an empty one is not held to any tag.
    if (!p.tag.empty()) {
      EXPECT_EQ(o->tag(), p.tag) << p.name;
    }
    // A width of zero marks a place that is only a point. Just the places with a real size must
    // carry a trigger box, and that box must match the planned size exactly.
    if (p.size.x > 0) {
      auto* shape = o->GetComponent<BoxCollider>();
      ASSERT_NE(shape, nullptr) << p.name;
      EXPECT_TRUE(shape->isTrigger()) << p.name;
      EXPECT_EQ(shape->size(), p.size) << p.name;
      EXPECT_EQ(o->layer(), kTriggerLayer) << p.name;
    }
  }
  EXPECT_EQ(scene.FindGameObjectsWithTag("GunShopingPoint").size(), 2u);
  EXPECT_EQ(scene.FindGameObjectsWithTag("pool").size(), 2u);
  EXPECT_GE(scene.FindGameObjectsWithTag("water").size(), 1u);
  for (GameObject* w : scene.FindGameObjectsWithTag("water")) {
    EXPECT_EQ(w->layer(), layers::kWater);
    EXPECT_TRUE(w->GetComponent<BoxCollider>()->isTrigger());
  }
  EXPECT_NE(scene.FindObjectByName("Env"), nullptr) << "the sea's environment object";
}

TEST_F(CityScene, BuildingsAndBreakablePropsHaveShapes) {
  const auto buildings = scene.FindGameObjectsWithTag("Building");
  // At least, not exactly: objects other than the planned buildings may carry this tag too. The
  // loop below therefore picks out names that start with "Building_"; rfind with position 0 can
  // match only at the start.
  EXPECT_GE(buildings.size(), plan->buildings.size());
  for (GameObject* b : buildings) {
    if (b->name().rfind("Building_", 0) != 0) continue;
    auto* shape = b->GetComponent<BoxCollider>();
    ASSERT_NE(shape, nullptr) << b->name();
    EXPECT_FALSE(shape->isTrigger());
    EXPECT_EQ(b->layer(), kBuildingLayer);
  }
  const auto props = scene.FindGameObjectsWithTag("lightProps");
  EXPECT_GT(props.size(), 50u);
  for (GameObject* p : props) {
    auto* body = p->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr) << p->name();
    // Props have a body from the start but a kinematic one, so gravity and pushes do not move them
    // while that flag is set.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NE(p->GetComponent<Collider>(), nullptr);
  }
  EXPECT_NE(scene.FindObjectByName("Grass")->GetComponent<BoxCollider>(), nullptr);
}

// The ground slabs are drawn whole but solid in tiles of at most 64 m a side that cover the
// drawn box exactly: the physics stays sharp on them, the look does not change.
TEST_F(CityScene, GroundSlabsAreSolidInTilesThatCoverThem) {
  GameObject* ground = scene.FindObjectByName("CityGround");
  ASSERT_NE(ground, nullptr);
  int slabs = 0, tiled = 0;
  for (int i = 0; i < ground->transform().childCount(); ++i) {
    GameObject& slab = ground->transform().GetChild(i)->gameObject();
    const auto tiles = slab.GetComponents<BoxCollider>();
    // Children of the ground without a box collider are passed over and do not count as slabs.
    if (tiles.empty()) continue;
    ++slabs;
    tiled += tiles.size() > 1;
    // Collider sizes and centres are local, so they are multiplied by the slab's scale to get
    // metres. On a slab 200 m wide, a tile of local width 0.25 centred at -0.375 is 50 m wide and
    // centred 75 m to the left, so it spans -100 to -50, flush with the slab's edge. This holds
    // only while slabs are not rotated.
    const Vec3 scale = slab.transform().localScale(), at = slab.transform().position();
    float area = 0;
    for (const BoxCollider* t : tiles) {
      const Vec3 size = Scale(t->size(), scale), centre = at + Scale(t->center(), scale);
      EXPECT_LE(size.x, 64.01f) << slab.name();
      EXPECT_LE(size.z, 64.01f) << slab.name();
      EXPECT_NEAR(size.y, scale.y, 1e-4f) << slab.name();  // full height: the same top
      EXPECT_NEAR(centre.y, at.y, 1e-4f) << slab.name();
      EXPECT_GE(centre.x - size.x * 0.5f, at.x - scale.x * 0.5f - 0.01f) << slab.name();
      EXPECT_LE(centre.x + size.x * 0.5f, at.x + scale.x * 0.5f + 0.01f) << slab.name();
      EXPECT_GE(centre.z - size.z * 0.5f, at.z - scale.z * 0.5f - 0.01f) << slab.name();
      EXPECT_LE(centre.z + size.z * 0.5f, at.z + scale.z * 0.5f + 0.01f) << slab.name();
      // Summed in square metres and compared as a ratio, so the tolerance grows with the slab: 128
      // by 64 m is 8192 square metres, and the sum may be off by about 8.
      area += size.x * size.z;
    }
    // Inside the slab and adding up to it: no gap and no overlap.
    EXPECT_NEAR(area / (scale.x * scale.z), 1.0f, 1e-3f) << slab.name();
  }
  EXPECT_GT(slabs, 20);
  EXPECT_GT(tiled, 3) << "the road grid, the land and the sea floor are longer than a tile";
}

TEST_F(CityScene, LayersAreNamedAndWaypointsSitOnTheirOwnLayer) {
  EXPECT_EQ(layers::Name(kWaypointLayer), "Waypoints");
  EXPECT_EQ(layers::Name(kBuildingLayer), "Buildings");
  EXPECT_EQ(layers::Name(kTriggerLayer), "Triggers");
  EXPECT_FALSE(LayersCollide(kWaypointLayer, layers::kDefault));
  EXPECT_FALSE(LayersCollide(kTriggerLayer, kTriggerLayer));
  EXPECT_TRUE(LayersCollide(layers::kDefault, kBuildingLayer));
  EXPECT_TRUE(LayersCollide(layers::kDefault, kTriggerLayer));
  const auto nodes = scene.FindObjectsOfType<game::Node>();
  // Must hold before the loop, which uses one index for both the nodes and the plan's waypoints.
  ASSERT_EQ(nodes.size(), plan->roads.waypoints.size());
  // Compares two yes-or-no answers, so it works both ways: a spawn point has to be on the waypoint
  // layer, and a waypoint that is not one has to be off it.
  for (size_t i = 0; i < nodes.size(); ++i)
    EXPECT_EQ(nodes[i]->gameObject().layer() == kWaypointLayer, plan->roads.waypoints[i].spawnPoint)
        << nodes[i]->gameObject().name();
}

// Waypoint i of the plan is the i-th Node made, so links can be checked by position.
TEST_F(CityScene, TheRoadNetworkIsGameComponentsLinkedAsPlanned) {
  const RoadNetwork& net = plan->roads;
  const auto nodes = scene.FindObjectsOfType<game::Node>();
  ASSERT_EQ(nodes.size(), net.waypoints.size());
  // Turns a waypoint index from the plan into the object made for it. A negative index means there
  // is no neighbour and becomes null, which is what the links at the ends of a path are compared
  // with.
  auto objectOf = [&](int index) -> GameObject* { return index < 0 ? nullptr : &nodes[static_cast<size_t>(index)]->gameObject(); };
  for (size_t i = 0; i < nodes.size(); ++i) {
    const RoadWaypoint& w = net.waypoints[i];
    const game::Node& n = *nodes[i];
    EXPECT_EQ(Distance(n.transform().position(), w.position), 0.0f);
    EXPECT_EQ(n.previousNode.get(), objectOf(w.previous)) << i;
    EXPECT_EQ(n.nextNode.get(), objectOf(w.next)) << i;
    EXPECT_EQ(n.widthDistance, w.widthDistance);
    EXPECT_EQ(n.parentPath, w.parentPath);
    // The ends of a path are known by the waypoint's name alone: "1" is the first and "2" the
    // last.
    EXPECT_EQ(n.firistNode, w.name == "1");
    EXPECT_EQ(n.lastNode, w.name == "2");
  }
  const auto junctions = scene.FindObjectsOfType<game::WaysControl>();
  ASSERT_EQ(junctions.size(), net.junctions.size());
  for (size_t k = 0; k < junctions.size(); ++k) {
    const RoadJunction& j = net.junctions[k];
    game::WaysControl& ways = *junctions[k];
    // A junction has no object of its own; its component sits on the object of its centre
    // waypoint.
    EXPECT_EQ(&ways.gameObject(), objectOf(j.centre));
    EXPECT_EQ(ways.ways, j.ways);
    // way() counts from 1 and the plan's branches from 0. With three ways, way(1) to way(3) must
    // be branches 0 to 2, and way(4) must be null.
    for (int b = 1; b <= 4; ++b)
      EXPECT_EQ(ways.way(b).get(), b <= j.ways ? objectOf(j.branches[static_cast<size_t>(b - 1)]) : nullptr);
    EXPECT_EQ(ways.trafficNumbers, j.trafficNumbers);
    EXPECT_EQ(ways.TrafficWays, static_cast<int>(j.trafficNumbers.size()));
    EXPECT_EQ(ways.trafficMode.size(), static_cast<size_t>(j.ways));
    EXPECT_EQ(ways.TCActive, j.lights);
  }
  const auto lights = scene.FindObjectsOfType<game::TrafficLight1>();
  ASSERT_EQ(lights.size(), net.lights.size());
  ASSERT_FALSE(lights.empty());
  for (size_t k = 0; k < lights.size(); ++k) {
    const game::TrafficLight1& l = *lights[k];
    EXPECT_EQ(l.currentNode.get(), objectOf(net.lights[k].waypoint));
    ASSERT_TRUE(l.node) << "the guarded waypoint's record is taken when the light is enabled";
    // The record must belong to the very object the light points at, not merely be set.
    EXPECT_EQ(&l.node->gameObject(), l.currentNode.get());
    ASSERT_TRUE(l.redLight && l.yellowLight && l.greenLight);
    EXPECT_EQ(l.redLight->name(), "redLight");
    EXPECT_EQ(l.greenLight->name(), "greenLight");
    EXPECT_EQ(l.redLight->transform().parent(), &l.transform());
  }
}

TEST_F(CityScene, TheWheelTurnsAndItsCabinsStayLevel) {
  GameObject* wheel = scene.FindObjectByName("ObservationWheel");
  ASSERT_NE(wheel, nullptr);
  GameObject* cabin = scene.FindObjectByName("Cabin3");
  ASSERT_NE(cabin, nullptr);
  const Vec3 before = cabin->transform().position();
  // Two seconds of play in steps of a sixtieth, enough for the turn to be well above rounding
  // error.
  for (int f = 0; f < 120; ++f) scene.Frame(1.0 / 60.0);
  EXPECT_GT(Distance(cabin->transform().position(), before), 1.0f) << "the cabin rides round";
  EXPECT_GT(Angle(wheel->transform().rotation(), Quat::identity()), 5.0f);
  // This is the cabin's rotation in the world. It stays within a hundredth of a degree while the
  // wheel has turned more than five, so the wheel's turn has to be cancelled out for each cabin.
  EXPECT_LT(Angle(cabin->transform().rotation(), Quat::identity()), 0.01f) << "and hangs level";
}

TEST(CityInfoPublication, TheCityIsPublishedWhileItsObjectLives) {
  {
    Scene scene;
    BuildCity(scene, std::make_shared<CityPlan>(PlanCity(BuiltInLayout(), 3)));
    ASSERT_NE(CityInfo::Current(), nullptr);
    // Seed 3 differs from the fixture's 1, so a city left published by an earlier test would not
    // pass for this one.
    EXPECT_EQ(CityInfo::Current()->plan->seed, 3u);
  }
  // The scene went out of scope at the brace above, taking the city's object with it, so nothing
  // may stay published.
  EXPECT_EQ(CityInfo::Current(), nullptr);
}

}  // namespace
}  // namespace sky::content::city
