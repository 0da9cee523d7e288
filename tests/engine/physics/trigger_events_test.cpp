// Trigger volumes: moving body-less volumes, trigger against trigger, shapes leaving the
// world mid-overlap, which object hears a body's shapes (once per body, sensors on a body
// only themselves), disabled receivers.
#include <algorithm>
#include <utility>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace sky::test {
namespace {

// Moves its object along x by `speed` metres every physics step (an animated arm).
class Sweeper : public Component {
 public:
  explicit Sweeper(float speed) : speed_(speed) {}
  void FixedUpdate() override { transform().Translate({speed_, 0, 0}, Space::World); }

 private:
  float speed_;
};

// "enter stay*N exit" for the lines of one receiver about one other object.
std::string Pattern(const EventJournal& j, const std::string& receiver, const std::string& other) {
  std::string out;
  int stays = 0;
  auto flush = [&] {
    if (stays) out += " stay*" + std::to_string(stays);
    stays = 0;
  };
  for (const auto& l : j.lines) {
    if (l.rfind(receiver + " ", 0) != 0 || l.substr(l.rfind(' ') + 1) != other) continue;
    if (l.find("-stay ") != std::string::npos) {
      ++stays;
      continue;
    }
    flush();
    out += l.find("-enter ") != std::string::npos ? " enter" : " exit";
  }
  flush();
  return out.empty() ? out : out.substr(1);
}

class TriggerEventsTest : public PhysicsTest {};

TEST_F(TriggerEventsTest, FistWithoutBodySweepsThroughAStaticVolumeAndABody) {
  // The fist rides on an arm moved by the game, 0.1 m a step from x = -5.
  GameObject& arm = Make("arm", {-5, 1, 0});
  arm.AddComponent<Sweeper>(0.1f);
  GameObject& fist = Make("fist", {}, &arm.transform());
  AddSphere(fist, 0.25f, true);
  Log(fist);
  GameObject& zone = Make("zone", {-2, 1, 0});
  AddBox(zone, {1, 1, 1}, true);
  Log(zone);
  Rigidbody& dummy = Ball("dummy", {2, 1, 0});
  dummy.setUseGravity(false);
  Log(dummy.gameObject());

  Step(100);
  // Overlapping the zone while x is in (-2.75, -1.25): steps 23..37; the dummy: 63..77.
  EXPECT_EQ(Pattern(journal, "fist", "zone"), "enter stay*14 exit");
  EXPECT_EQ(Pattern(journal, "zone", "fist"), "enter stay*14 exit");
  EXPECT_EQ(Pattern(journal, "fist", "dummy"), "enter stay*14 exit");
  EXPECT_EQ(Pattern(journal, "dummy", "fist"), "enter stay*14 exit");
  EXPECT_EQ(journal.lines.size(), 4u * 16u);
  // The zone's events all come before the dummy's, and the volume never pushed the dummy.
  EXPECT_EQ(journal.lines.front(), "fist trigger-enter zone");
  EXPECT_EQ(journal.lines.back(), "dummy trigger-exit fist");
  EXPECT_NEAR(dummy.transform().position().x, 2, 1e-5f);
}

TEST_F(TriggerEventsTest, TriggersMeetTriggersAndStayAtRest) {
  GameObject& a = Make("a", {0, 0, 0});
  AddBox(a, {2, 2, 2}, true);
  Log(a);
  GameObject& b = Make("b", {0.5f, 0, 0});
  AddSphere(b, 0.5f, true);
  Log(b);
  // A body asleep inside a volume stays too.
  Ground({20, 1, 20}, {0, -1.5f, 0});
  Rigidbody& ball = Ball("ball", {0, -0.5f, 0});
  Step(200);
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_EQ(Pattern(journal, "a", "b"), "enter stay*199");
  EXPECT_EQ(Pattern(journal, "b", "a"), "enter stay*199");
  EXPECT_EQ(Pattern(journal, "a", "ball"), "enter stay*199");
  EXPECT_EQ(Pattern(journal, "a", "ground"), "");  // the volume's floor lies below it
}

TEST_F(TriggerEventsTest, ShapesLeavingTheWorldSendNoExit) {
  // Destruction takes effect at the end of the next frame, which still sees the pair.
  struct Case {
    const char* how;
    void (*leave)(Scene&, GameObject& zone, GameObject& ball);
    void (*back)(GameObject& zone, GameObject& ball);  // null: gone for good
    const char* after;
  };
  const Case cases[] = {
      {"zone shape disabled", [](Scene&, GameObject& z, GameObject&) { z.GetComponent<Collider>()->setEnabled(false); },
       [](GameObject& z, GameObject&) { z.GetComponent<Collider>()->setEnabled(true); }, "enter stay*2"},
      {"ball hidden", [](Scene&, GameObject&, GameObject& b) { b.SetActive(false); },
       [](GameObject&, GameObject& b) { b.SetActive(true); }, "enter stay*2"},
      {"ball destroyed", [](Scene& s, GameObject&, GameObject& b) { s.Destroy(b); }, nullptr, "enter stay*3"},
      {"zone destroyed", [](Scene& s, GameObject& z, GameObject&) { s.Destroy(z); }, nullptr, "enter stay*3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    journal.lines.clear();
    GameObject& zone = Make("zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    Log(zone);
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    ball.setUseGravity(false);
    Log(ball.gameObject());
    Step(3);
    EXPECT_EQ(Pattern(journal, "zone", "ball"), "enter stay*2");
    Ref<GameObject> zoneRef(&zone), ballRef(&ball.gameObject());
    c.leave(*scene, zone, ball.gameObject());
    Step(5);
    EXPECT_EQ(Pattern(journal, "zone", "ball"), c.after);
    EXPECT_EQ(Pattern(journal, "ball", "zone"), c.after);
    if (c.back) {
      c.back(zone, *ballRef);
      Step(2);
      EXPECT_EQ(Pattern(journal, "zone", "ball"), "enter stay*2 enter stay*1");
    }
    Step();  // a destroy asked for above takes effect now
    if (zoneRef) scene->Destroy(*zoneRef);
    if (ballRef) scene->Destroy(*ballRef);
    Step();
  }
}

// A mission point that switches its volume off when something arrives.
class FireOnce : public Component {
 public:
  void OnTriggerEnter(Collider&) override {
    ++fired;
    GetComponent<Collider>()->setEnabled(false);
  }
  int fired = 0;
};

TEST_F(TriggerEventsTest, DisablingAVolumeInsideItsHandlerStopsItsEventsAtOnce) {
  // Two bodies arrive in the same step; the point fires once and the second never hears of it.
  GameObject& point = Make("point", {0, 0, 0});
  AddBox(point, {2, 2, 2}, true);
  auto& fire = point.AddComponent<FireOnce>();
  Log(point);  // after FireOnce on the same object: it never gets the call
  Rigidbody& first = Ball("first", {-0.4f, 0, 0}, 0.3f);
  first.setUseGravity(false);
  Log(first.gameObject());
  Rigidbody& second = Ball("second", {0.6f, 0, 0}, 0.2f);
  second.setUseGravity(false);
  Log(second.gameObject());
  Step(5);
  EXPECT_EQ(fire.fired, 1);
  EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();
}

TEST_F(TriggerEventsTest, AVolumeOnABodyIsASensorOfItsOwnObjectOnly) {
  // A car body with a trigger on a child; the player volume stands still.
  GameObject& car = Make("car", {0, 0, 0});
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.setUseGravity(false);
  Log(car, "car");
  GameObject& sensor = Make("sensor", {0, 0, 2}, &car.transform());
  AddBox(sensor, {1, 1, 1}, true);
  Log(sensor, "sensor");
  GameObject& hull = Make("hull", {}, &car.transform());
  AddBox(hull, {1, 1, 3});
  GameObject& player = Make("Player", {0, 0, 2.2f});
  AddSphere(player, 0.3f, true);
  Log(player);
  Step(2);
  EXPECT_EQ(Pattern(journal, "sensor", "Player"), "enter stay*1");
  EXPECT_EQ(Pattern(journal, "Player", "sensor"), "enter stay*1");
  EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidbody(), &body);
  // The car's own object is not told what its sensor feels.
  EXPECT_EQ(Pattern(journal, "car", "Player"), "");
  // The player volume overlaps only the sensor, not the hull of the same body.
  EXPECT_EQ(Pattern(journal, "Player", "hull"), "");
}

TEST_F(TriggerEventsTest, ABodyHearsAVolumeOnceWhileAnyOfItsSolidShapesIsInside) {
  // A car of three boxes in a row drives through a mission point at 0.1 m a step.
  GameObject& car = Make("car", {-3, 0, 0});
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.setUseGravity(false);
  body.setVelocity({5, 0, 0});
  Log(car);
  for (const auto& [name, x] : {std::pair{"front", 0.8f}, std::pair{"middle", 0.0f}, std::pair{"back", -0.8f}}) {
    GameObject& box = Make(name, {x, 0, 0}, &car.transform());
    AddBox(box, {0.5f, 0.5f, 0.5f});
    Log(box);
  }
  GameObject& point = Make("point", {0, 0, 0});
  AddBox(point, {1, 2, 2}, true);
  Log(point);
  Step(60);
  // Each box overlaps while its centre is within 0.75 m of the point's: 15 steps.
  for (const char* box : {"front", "middle", "back"}) {
    SCOPED_TRACE(box);
    EXPECT_EQ(Pattern(journal, point.name(), box), "enter stay*14 exit");
    EXPECT_EQ(Pattern(journal, box, "point"), "enter stay*14 exit");
  }
  // The car: once, from the front's enter (car at x = -1.55) to the back's exit (1.55).
  EXPECT_EQ(Pattern(journal, "car", "point"), "enter stay*30 exit");
  const auto carLines = journal.With("car trigger-");
  const auto frontEnter = std::find(journal.lines.begin(), journal.lines.end(), "front trigger-enter point");
  const auto carEnter = std::find(journal.lines.begin(), journal.lines.end(), "car trigger-enter point");
  EXPECT_LT(frontEnter, carEnter) << "the shapes' events of a step come before the body's";
  EXPECT_EQ(carLines.size(), 32u);
}

TEST_F(TriggerEventsTest, FistsAndFeetOnTheBodyNeverReachItsRoot) {
  // A player: a capsule on the root's body, four strike volumes on child bones, standing
  // in a shop's volume.
  GameObject& player = Make("Player", {0, 0, 0});
  Rigidbody& body = player.AddComponent<Rigidbody>();
  body.setUseGravity(false);
  auto& capsule = player.AddComponent<CapsuleCollider>();
  capsule.setRadius(0.3f);
  capsule.setHeight(1.8f);
  capsule.setCenter({0, 0.9f, 0});
  Log(player);
  std::vector<GameObject*> organs;
  for (const auto& [name, at] : {std::pair{"LeftFist", Vec3{-0.4f, 1.0f, 0}}, std::pair{"RightFist", Vec3{0.4f, 1.0f, 0}},
                                 std::pair{"LeftFoot", Vec3{-0.15f, 0.1f, 0.1f}},
                                 std::pair{"RightFoot", Vec3{0.15f, 0.1f, 0.1f}}}) {
    GameObject& organ = Make(name, at, &player.transform());
    AddSphere(organ, 0.12f, true);
    Log(organ);
    organs.push_back(&organ);
  }
  GameObject& shop = Make("shop", {0, 1, 0});
  AddBox(shop, {3, 2.5f, 3}, true);
  Log(shop);
  Step(5);
  EXPECT_EQ(Pattern(journal, "Player", "shop"), "enter stay*4");
  EXPECT_EQ(Pattern(journal, "shop", "Player"), "enter stay*4");
  EXPECT_EQ(Pattern(journal, "LeftFist", "shop"), "enter stay*4");
  EXPECT_EQ(Pattern(journal, "shop", "RightFoot"), "enter stay*4");

  // A punch reaches out of the volume: the fist hears its exit, the root nothing.
  organs[1]->transform().setLocalPosition({3, 1, 0});
  Step(3);
  EXPECT_EQ(Pattern(journal, "RightFist", "shop"), "enter stay*4 exit");
  EXPECT_EQ(Pattern(journal, "Player", "shop"), "enter stay*7");

  // Walking out: one exit for the root, once the capsule has left.
  player.transform().setPosition({10, 0, 0});
  Step(2);
  EXPECT_EQ(Pattern(journal, "Player", "shop"), "enter stay*7 exit");
  EXPECT_EQ(journal.Count("Player trigger-exit shop"), 1);
}

TEST_F(TriggerEventsTest, ABodysPairEndsWithItsLastShapeInsideAndSilentlyWithTheBody) {
  struct Case {
    const char* how;
    void (*leave)(GameObject& car, GameObject& front, GameObject& back);
    const char* after;  // the car's events about the point
  };
  const Case cases[] = {
      {"one of two shapes disabled", [](GameObject&, GameObject& f, GameObject&) { f.GetComponent<Collider>()->setEnabled(false); },
       "enter stay*4"},
      {"both shapes disabled",
       [](GameObject&, GameObject& f, GameObject& b) {
         f.GetComponent<Collider>()->setEnabled(false);
         b.GetComponent<Collider>()->setEnabled(false);
       },
       "enter stay*2 exit"},
      {"the car hidden", [](GameObject& c, GameObject&, GameObject&) { c.SetActive(false); }, "enter stay*2"},
      {"the body disabled", [](GameObject& c, GameObject&, GameObject&) { c.GetComponent<Rigidbody>()->setEnabled(false); },
       "enter stay*2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    journal.lines.clear();
    GameObject& car = Make("car", {0, 0, 0});
    car.AddComponent<Rigidbody>().setUseGravity(false);
    Log(car);
    GameObject& front = Make("front", {0.5f, 0, 0}, &car.transform());
    AddBox(front, {0.5f, 0.5f, 0.5f});
    GameObject& back = Make("back", {-0.5f, 0, 0}, &car.transform());
    AddBox(back, {0.5f, 0.5f, 0.5f});
    GameObject& point = Make("point", {0, 0, 0});
    AddBox(point, {3, 3, 3}, true);
    Step(3);
    c.leave(car, front, back);
    Step(2);
    EXPECT_EQ(Pattern(journal, "car", "point"), c.after);
    scene->Destroy(car);
    scene->Destroy(point);
    Step();
  }
}

TEST_F(TriggerEventsTest, DisabledComponentsStillReceive) {
  GameObject& zone = Make("zone");
  AddBox(zone, {2, 2, 2}, true);
  EventLog& log = Log(zone);
  log.setEnabled(false);
  Rigidbody& ball = Ball("ball", {});
  ball.setUseGravity(false);
  Step(2);
  EXPECT_EQ(Pattern(journal, "zone", "ball"), "enter stay*1");
}

TEST_F(TriggerEventsTest, VolumeFollowsAKinematicBodyMovedByItsTransform) {
  // A camera volume on a kinematic rig placed by the game every step.
  GameObject& rig = Make("rig", {-3, 0, 0});
  rig.AddComponent<Rigidbody>().setIsKinematic(true);
  rig.AddComponent<Sweeper>(0.5f);
  AddSphere(rig, 0.5f, true);
  Log(rig);
  GameObject& post = Make("post", {0, 0, 0});
  AddBox(post, {0.2f, 3, 0.2f});
  Step(14);
  // Overlaps while |x| < 0.6: x = -3 + 0.5 s for s = 5..7.
  EXPECT_EQ(Pattern(journal, "rig", "post"), "enter stay*2 exit");
}

TEST_F(TriggerEventsTest, VolumesOnInterpolatedBodiesMeetWhatTheSimulationMeets) {
  // Two cars at 10 m/s towards two gates at 60 frames a second; one car is interpolated
  // (its transform trails by up to a step), yet its sensor passes its gate on the same step.
  for (float z : {0.0f, 10.0f}) {
    GameObject& car = Make(z == 0 ? "smooth" : "plain", {-5, 0, z});
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setInterpolate(z == 0);
    body.setVelocity({10, 0, 0});
    AddBox(Make("sensor", {1, 0, 0}, &car.transform()), {0.2f, 0.2f, 0.2f}, true);
    GameObject& gate = Make(z == 0 ? "gate-smooth" : "gate-plain", {2.19f, 0, z});
    AddBox(gate, {0.2f, 2, 2}, true);
    Log(gate);
  }
  int smoothStep = -1, plainStep = -1;
  for (int frame = 0; frame < 60 && (smoothStep < 0 || plainStep < 0); ++frame) {
    scene->Frame(1.0 / 60.0);
    if (smoothStep < 0 && journal.Count("gate-smooth trigger-enter sensor")) smoothStep = Time::physicsStepCount();
    if (plainStep < 0 && journal.Count("gate-plain trigger-enter sensor")) plainStep = Time::physicsStepCount();
  }
  EXPECT_GT(plainStep, 0);
  EXPECT_EQ(smoothStep, plainStep);
}

}  // namespace
}  // namespace sky::test
