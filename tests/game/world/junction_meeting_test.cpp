// Two AI cars of the shipped classes reaching an unlit crossing at the same moment, one
// up a street along z and one along a street across it: one waits for the other, and
// both get through the crossing without touching and without falling into a jam.
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/collision.h"
#include "game/world/ai_vehicle.h"
#include "game/world/node.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

// Notes every other body a car's shapes touch.
class TouchLog : public Component {
 public:
  void OnContactEnter(const Collision& contact) override {
    if (contact.rigidbody) touched.push_back(&contact.rigidbody->gameObject());
  }
  std::vector<const GameObject*> touched;
};

constexpr float kCrossing = 126.0f;  // m: the crossing's centre is (0, kCrossing)
constexpr float kSpacing = 18.0f;    // m between waypoints
constexpr int kEachSide = 7;         // waypoints before and after the crossing

class JunctionMeetingTest : public VehicleTest {
 protected:
  void SetUp() override {
    Random::Seed(5);
    Road();
    alongZ = Street("Z", {0, 0.5f, 0}, {0, 0, 1});
    alongX = Street("X", {-kCrossing, 0.5f, kCrossing}, {1, 0, 0});
  }

  // A street of waypoints from `start` along `dir`, with a junction on the crossing whose
  // only way on is straight ahead (its branches are the waypoints either side).
  std::vector<GameObject*> Street(const std::string& name, Vec3 start, Vec3 dir) {
    std::vector<GameObject*> street;
    Node* last = nullptr;
    for (int k = 0; k <= 2 * kEachSide; ++k) {
      GameObject& o = Make(name + "Node" + std::to_string(k + 1), start + dir * (kSpacing * static_cast<float>(k)));
      Node& n = o.AddComponent<Node>();
      n.widthDistance = 4;
      n.nodeState = "PreviousPoint";
      if (last) {
        last->nextNode = &o;
        n.previousNode = &last->gameObject();
      }
      last = &n;
      street.push_back(&o);
    }
    // The street's ends link round to each other (no car gets that far).
    street.front()->GetComponent<Node>()->previousNode = street.back();
    last->nextNode = street.front();
    auto& junction = street[kEachSide]->AddComponent<WaysControl>();
    junction.ways = 2;
    junction.way1 = street[kEachSide - 1];
    junction.way2 = street[kEachSide + 1];
    return street;
  }

  // An AI car at the first waypoint of `street`, right of its line, heading along it.
  AIVehicle& Driver(const std::vector<GameObject*>& street, Vec3 at, float yaw) {
    VehicleControl& car = Car("SmallCar", VehicleStatus::AI, at, yaw);
    GameObject& rays = Make("RaycastPoint", {}, &car.transform());
    rays.transform().setLocalPosition({0, 0.6f, Spec("SmallCar").bodySize.z * 0.5f + 0.15f});
    AIVehicle& ai = *car.gameObject().GetComponent<AIVehicle>();
    ai.raycastPoint = &rays;
    ai.forwardSpeed = 25;
    ai.cruiseSpeed = 30;
    ai.rayCastLentgh = 1.5f;
    ai.wayMove = WayMove::Right;
    ai.myStatue = "PreviousPoint";
    ai.currentNode = street[0];
    ai.nextNode = street[1];
    return ai;
  }

  std::vector<GameObject*> alongZ, alongX;
};

TEST_F(JunctionMeetingTest, TwoCarsMeetingAtACrossingBothGetThroughWithoutTouching) {
  // Same car, same distance to the crossing: they arrive together.
  AIVehicle& north = Driver(alongZ, {3.5f, 0, 0}, 0);
  AIVehicle& east = Driver(alongX, {-kCrossing, 0, kCrossing - 3.5f}, 90);
  TouchLog& log = north.gameObject().AddComponent<TouchLog>();
  bool jammed = false;
  float northThrough = -1, eastThrough = -1;
  for (int s = 1; s <= 40 && (northThrough < 0 || eastThrough < 0); ++s) {
    Seconds(1);
    jammed = jammed || north.RearGear || east.RearGear;
    if (northThrough < 0 && north.transform().position().z > kCrossing + 20) northThrough = static_cast<float>(s);
    if (eastThrough < 0 && east.transform().position().x > 20) eastThrough = static_cast<float>(s);
  }
  EXPECT_GT(northThrough, 0.0f) << "north car at " << north.transform().position().z;
  EXPECT_GT(eastThrough, 0.0f) << "east car at " << east.transform().position().x;
  EXPECT_LT(std::max(northThrough, eastThrough), 25.0f);  // a wait, not a jam's honk and reverse
  EXPECT_FALSE(jammed);
  for (const GameObject* o : log.touched) EXPECT_NE(o, &east.gameObject()) << "the cars touched";
  EXPECT_GT(north.transform().up().y, 0.95f);
  EXPECT_GT(east.transform().up().y, 0.95f);
}

}  // namespace
}  // namespace sky::game::test
