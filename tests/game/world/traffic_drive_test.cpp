// AI cars of the shipped classes driving on a straight two-way street of waypoints: keeping
// to the right of the line, stopping at a light that is not green and going on at green,
// getting round a parked car that blocks the lane, and waiting behind a person lying in
// the lane while people on the pavement change nothing. AI-ridden motorbikes keep their
// lane and the lights as the cars do.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/layers.h"
#include "game/world/ai_vehicle.h"
#include "game/world/node.h"
#include "content/scenes/traffic_cars.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

class TrafficDriveTest : public VehicleTest {
 protected:
  void SetUp() override {
    Random::Seed(11);
    // The street's carriageway in pieces a city block long, as the city lays it (a ray
    // down onto one slab kilometres long now and then misses it, and a bike's two wheels
    // feel that where a car's four do not).
    for (int k = 0; k < 12; ++k) Ground({400, 1, 90}, {0, -0.5f, -100 + 45.0f + 90.0f * static_cast<float>(k)}, "road");
    // Waypoints every 18 m up the street's centre line, linked towards +z.
    for (int k = 0; k < 40; ++k) {
      GameObject& o = Make("Node" + std::to_string(k + 1), {0, 0.5f, 18.0f * static_cast<float>(k)});
      Node& n = o.AddComponent<Node>();
      n.widthDistance = 4;
      n.nodeState = "PreviousPoint";
      if (!nodes.empty()) {
        nodes.back()->nextNode = &o;
        n.previousNode = &nodes.back()->gameObject();
      }
      nodes.push_back(&n);
    }
    // The street's ends link round to each other (no car gets that far).
    nodes.front()->previousNode = &nodes.back()->gameObject();
    nodes.back()->nextNode = &nodes.front()->gameObject();
  }

  // An AI car (or an AI-ridden bike of a class in bikes.json) on the right of the line at
  // the first waypoint, heading up the street, set up as the city's traffic is.
  AIVehicle& Driver(const std::string& name = "SmallCar") {
    if (const BikeSpec* bike = FindBike(bikes, name)) {
      AIVehicle& ai = *content::BuildTrafficBike(*scene, *bike, {3.5f, 0, 0}, 0).GetComponent<AIVehicle>();
      return OnRoute(ai);
    }
    VehicleControl& car = Car(name, VehicleStatus::AI, {3.5f, 0, 0});
    GameObject& rays = Make("RaycastPoint", {}, &car.transform());
    rays.transform().setLocalPosition({0, 0.6f, Spec(name).bodySize.z * 0.5f + 0.15f});
    AIVehicle& ai = *car.gameObject().GetComponent<AIVehicle>();
    ai.raycastPoint = &rays;
    ai.forwardSpeed = 25;
    ai.cruiseSpeed = 30;
    ai.rayCastLentgh = 1.5f;
    return OnRoute(ai);
  }
  AIVehicle& OnRoute(AIVehicle& ai) {
    ai.wayMove = WayMove::Right;
    ai.myStatue = "PreviousPoint";
    ai.currentNode = &nodes[0]->gameObject();
    ai.nextNode = &nodes[1]->gameObject();
    return ai;
  }

  // A new scene and street, as at the start of the test.
  void Fresh() {
    scene->RemoveSystem(physics.get());
    scene.reset();
    scene = std::make_unique<Scene>();
    physics = std::make_unique<PhysicsSystem>();
    scene->AddSystem(physics.get());
    Time::Reset();
    nodes.clear();
    SetUp();
  }

  std::vector<Node*> nodes;
};

// A car and the two bike classes.
class TrafficDriveEach : public TrafficDriveTest, public ::testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(Classes, TrafficDriveEach, ::testing::Values("SmallCar", "StreetBike", "SportBike"));

TEST_P(TrafficDriveEach, DrivesUpTheStreetKeepingRightOfTheLineAtCruisingSpeed) {
  AIVehicle& ai = Driver(GetParam());
  Seconds(4);
  // Once under way it holds its lane: no weaving across it, never over the line or the kerb.
  float left = 100, right = -100, lowestUp = 1;
  for (int i = 0; i < static_cast<int>(16 / Time::kPhysicsStep); ++i) {
    Step();
    const Vec3 p = ai.transform().position();
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    lowestUp = std::min(lowestUp, ai.transform().up().y);
  }
  const Vec3 p = ai.transform().position();
  EXPECT_GT(p.z, 120.0f);                // about 11 m/s once under way
  EXPECT_GT(left, 2.0f);                 // right of the line, within its lane
  EXPECT_LT(right, 5.0f);
  EXPECT_LT(right - left, 1.0f) << "weaving in its lane: x from " << left << " to " << right;
  EXPECT_LT(ai.vehicleSpeed, ai.cruiseSpeed + 5);
  EXPECT_GT(lowestUp, 0.95f);
  EXPECT_FALSE(ai.RearGear);
}

TEST_P(TrafficDriveEach, StopsBeforeALightThatIsNotGreenAndGoesOnAtGreen) {
  AIVehicle& ai = Driver(GetParam());
  // A junction at z = 126 with the street going on beyond it; its light guards the
  // street's last waypoint before it, at z = 108.
  auto& junction = nodes[7]->gameObject().AddComponent<WaysControl>();
  junction.ways = 2;
  junction.way1 = &nodes[6]->gameObject();
  junction.way2 = &nodes[8]->gameObject();
  Node& stopLine = *nodes[6];
  stopLine.trafficMode = TrafficMode::Stop;
  Seconds(25);
  EXPECT_LT(ai.transform().position().z, 108.0f);
  EXPECT_GT(ai.transform().position().z, 80.0f);
  EXPECT_LT(ai.vehicleSpeed, 1.0f);
  EXPECT_TRUE(ai.trafficStop);
  stopLine.trafficMode = TrafficMode::Go;
  Seconds(8);
  EXPECT_GT(ai.transform().position().z, 115.0f);
  EXPECT_FALSE(ai.trafficStop);
}

TEST_F(TrafficDriveTest, GetsRoundAParkedCarBlockingTheLaneWithoutShovingIt) {
  AIVehicle& ai = Driver();
  VehicleControl& van = Car("Van", VehicleStatus::EmptyOff, {3.0f, 0, 60}, 90);  // across the lane
  const Vec3 parked = van.transform().position();
  float clearedAt = -1;
  for (int s = 0; s < 40 && clearedAt < 0; ++s) {
    Seconds(1);
    if (ai.transform().position().z > 70.0f) clearedAt = static_cast<float>(s + 1);
  }
  // Within the honk (5..10 s), brake (3 s) and reverse (till 1 s clear) of a full jam.
  EXPECT_GT(clearedAt, 0.0f) << "still behind the van at z " << ai.transform().position().z;
  EXPECT_LT(std::fabs(ai.transform().position().x), 8.0f);  // on the street
  EXPECT_LT(Distance(van.transform().position(), parked), 1.0f);
  EXPECT_GT(ai.transform().up().y, 0.95f);
}

TEST_F(TrafficDriveTest, NoseToAWallItHonksWaitsBrakesThenReversesTillClear) {
  AIVehicle& ai = Driver();
  Ground({40, 3, 1}, {0, 1.5f, 60}, "Building");  // a wall across the street
  float jamAt = -1, reverseAt = -1, clearAt = -1, reverseStartZ = 0;
  const float step = Time::kPhysicsStep;
  for (int i = 0; i < static_cast<int>(40 / step) && clearAt < 0; ++i) {
    Step();
    const float t = static_cast<float>(i + 1) * step;
    if (jamAt < 0 && ai.RearGear) jamAt = t;
    if (reverseAt < 0 && ai.stopTimer >= AIVehicle::kReverseAfter) {
      reverseAt = t;
      reverseStartZ = ai.transform().position().z;
      EXPECT_LT(ai.AIAccel, 0);
    }
    if (reverseAt > 0 && !ai.RearGear) clearAt = t;
  }
  ASSERT_GT(jamAt, 0);
  ASSERT_GT(reverseAt, 0);
  // 5..10 s of honk and wait, then 3 s of braking while the timer climbs.
  EXPECT_GE(reverseAt - jamAt, 8.0f - 0.1f);
  EXPECT_LE(reverseAt - jamAt, 13.0f + 0.1f);
  ASSERT_GT(clearAt, 0) << "still reversing";
  EXPECT_LT(ai.transform().position().z, reverseStartZ - 1.0f);  // it backed off the wall
}

// A person knocked down in the lane ahead (bones under the person's root, on the layer
// the aim ray passes) is braked for like one standing there, not honked at as a wall; a
// person on the pavement in front of a hydrant leaves the car driving as it does past
// the hydrant alone.
TEST_F(TrafficDriveTest, WaitsBehindAPersonLyingInTheLaneAndDrivesPastPeopleOnThePavementAsIfAlone) {
  const LayerMask traffic = layers::kDefaultRaycastLayers | layers::Mask(layers::kIgnoreRaycast);
  auto person = [&](Vec3 at, bool fallen) {
    GameObject& root = Make("Civilian", at);
    root.setTag("Human");
    GameObject& part = Make(fallen ? "Hips" : "Body", {}, &root.transform());
    if (fallen) {
      part.setLayer(layers::kIgnoreRaycast);
      part.AddComponent<BoxCollider>().setSize({0.5f, 1.0f, 0.5f});
    } else {
      part.AddComponent<CapsuleCollider>().setCenter({0, 0.9f, 0});
    }
  };
  {
    AIVehicle& ai = Driver();
    ai.layerMask = traffic;
    person({3.5f, 0.5f, 60}, true);  // falling: its middle still up at the rays
    Seconds(7);  // there in about five, and within the patience with people in the way
    EXPECT_LT(ai.transform().position().z, 60.0f - 2.0f);
    EXPECT_GT(ai.transform().position().z, 40.0f);
    EXPECT_TRUE(ai.personAhead);
    EXPECT_FALSE(ai.RearGear) << "honked at the body";
  }
  // The street bare, with the hydrant, with the hydrant and a person before it.
  Vec3 ends[3];
  for (int run = 0; run < 3; ++run) {
    Fresh();
    if (run > 0) Ground({0.4f, 0.8f, 0.4f}, {6.2f, 0.4f, 50}, "Hydrant");
    if (run > 1) person({5.6f, 0, 47}, false);
    AIVehicle& ai = Driver();
    ai.layerMask = traffic;
    Seconds(8);
    ends[run] = ai.transform().position();
  }
  EXPECT_GT(Distance(ends[0], ends[1]), 0.01f) << "the hydrant is in sight";
  EXPECT_LT(Distance(ends[1], ends[2]), 0.001f) << "z " << ends[1].z << " against " << ends[2].z;
}

}  // namespace
}  // namespace sky::game::test
