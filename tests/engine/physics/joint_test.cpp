// Hinges and cone-twist joints: limits held, chains settling, and joints that come and go
// with their bodies.
#include <algorithm>
#include <cmath>

#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // A bar 1 m long standing along y with its middle at `position`: a dynamic body.
  Rigidbody& Bar(const std::string& name, Vec3 position, float mass = 1) {
    GameObject& o = Make(name, position);
    AddBox(o, {0.1f, 1, 0.1f});
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.setMass(mass);
    return body;
  }
  // The world point of a bar's local point.
  static Vec3 At(const Rigidbody& b, Vec3 local) { return b.transform().TransformPoint(local); }
};

TEST_F(JointTest, HingeSwingsWithinItsLimitsAndCountsItsAngleLikeAngleAxis) {
  // A bar hung from the world by its top end, swinging about z.
  Rigidbody& bar = Bar("bar", {0, 2, 0});
  auto& hinge = bar.gameObject().AddComponent<HingeJoint>();
  hinge.setAnchor({0, 0.5f, 0});
  hinge.setAxis({0, 0, 1});
  hinge.setUseLimits(true);
  hinge.setLimits(-30, 45);
  Step();
  ASSERT_TRUE(hinge.acting());
  EXPECT_NEAR(hinge.angle(), 0, 0.01f);
  bar.setVelocity({4, 0, 0});  // hard enough to swing far past both limits
  float lowest = 0, highest = 0, worstAngleError = 0, worstDrift = 0;
  for (int i = 0; i < 150; ++i) {
    Step();
    lowest = std::min(lowest, hinge.angle());
    highest = std::max(highest, hinge.angle());
    // The angle it reports is the bar's own turn about +z.
    const Quat expected = Quat::AngleAxis(hinge.angle(), {0, 0, 1});
    worstAngleError = std::max(worstAngleError, Angle(expected, bar.transform().rotation()));
    worstDrift = std::max(worstDrift, Distance(At(bar, {0, 0.5f, 0}), {0, 2.5f, 0}));
  }
  EXPECT_GT(highest, 40);  // it reached the upper limit ...
  EXPECT_LT(highest, 47);  // ... and stopped there (the limit gives a little when struck)
  EXPECT_LT(lowest, -25);
  EXPECT_GT(lowest, -32);
  EXPECT_LT(worstAngleError, 1.0f);
  EXPECT_LT(worstDrift, 0.04f);  // the top end stays on the anchor
}

TEST_F(JointTest, TheRestPoseCanBeTakenBeforeTheFirstStep) {
  GameObject& hook = Make("hook", {0, 3, 0});
  Rigidbody& hookBody = hook.AddComponent<Rigidbody>();
  hookBody.setIsKinematic(true);
  Rigidbody& bar = Bar("bar", {0, 2.5f, 0});
  bar.setUseGravity(false);
  auto& hinge = bar.gameObject().AddComponent<HingeJoint>();
  hinge.setAnchor({0, 0.5f, 0});
  hinge.setAxis({0, 0, 1});
  hinge.setConnectedBody(&hookBody);
  hinge.TakeRestPose();
  // Turned about the anchor before the physics sees it: the joint counts the turn.
  bar.transform().setRotation(Quat::AngleAxis(30, {0, 0, 1}));
  bar.transform().setPosition(Vec3{0, 3, 0} + Quat::AngleAxis(30, {0, 0, 1}) * Vec3{0, -0.5f, 0});
  Step();
  EXPECT_NEAR(hinge.angle(), 30, 0.1f);
}

TEST_F(JointTest, ConeTwistHoldsItsCone) {
  Rigidbody& bar = Bar("bar", {0, 2, 0});
  auto& cone = bar.gameObject().AddComponent<ConeTwistJoint>();
  cone.setAnchor({0, 0.5f, 0});
  cone.setAxis({0, -1, 0});  // twist along the bar
  cone.setSwingAxis({0, 0, 1});
  cone.setLimits(30, 20, 10);
  Step();
  ASSERT_TRUE(cone.acting());
  // Pushed diagonally: about z it may swing 30 degrees, about x 20.
  bar.setVelocity({5, 0, 5});
  float widest = 0, widestAboutZ = 0, widestAboutX = 0, worstDrift = 0;
  for (int i = 0; i < 150; ++i) {
    Step();
    widest = std::max(widest, cone.swingAngle());
    const Vec3 down = bar.transform().rotation() * Vec3{0, -1, 0};
    widestAboutZ = std::max(widestAboutZ, std::fabs(std::atan2(down.x, -down.y)) * 57.29578f);
    widestAboutX = std::max(widestAboutX, std::fabs(std::atan2(down.z, -down.y)) * 57.29578f);
    worstDrift = std::max(worstDrift, Distance(At(bar, {0, 0.5f, 0}), {0, 2.5f, 0}));
  }
  EXPECT_GT(widest, 18);
  EXPECT_LT(widest, 33);
  EXPECT_LT(widestAboutZ, 33);
  EXPECT_LT(widestAboutX, 23);
  EXPECT_LT(worstDrift, 0.02f);
}

TEST_F(JointTest, AChainUnderGravitySettlesHangingStraightDown) {
  // Five bars laid out sideways, each hinged to the one before, the first to the world.
  std::vector<Rigidbody*> links;
  for (int i = 0; i < 5; ++i) {
    Rigidbody& link = Bar("link" + std::to_string(i), {0.5f + i, 5, 0});
    link.transform().setRotation(Quat::FromToRotation({0, -1, 0}, {-1, 0, 0}));
    link.setAngularDrag(1);
    link.setDrag(1);  // air enough to let it settle within the test
    auto& joint = link.gameObject().AddComponent<ConeTwistJoint>();
    joint.setAnchor({0, -0.5f, 0});  // the end towards the previous link
    joint.setAxis({0, 1, 0});
    // The first hangs from the world, so it must be free to swing a quarter turn down.
    joint.setLimits(links.empty() ? 120 : 60, links.empty() ? 120 : 60, 10);
    if (!links.empty()) joint.setConnectedBody(links.back());
    links.push_back(&link);
  }
  Step(600);
  float fastest = 0;
  for (Rigidbody* link : links) fastest = std::max(fastest, link->velocity().magnitude());
  EXPECT_LT(fastest, 0.05f);
  // Straight down from the world anchor, each end on the next.
  const Vec3 top{0, 5, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(At(*links[i], {0, -0.5f, 0}).x, top.x, 0.05f) << i;
    EXPECT_NEAR(At(*links[i], {0, -0.5f, 0}).y, top.y - i, 0.05f) << i;
    if (i > 0) {
      EXPECT_LT(Distance(At(*links[i], {0, -0.5f, 0}), At(*links[i - 1], {0, 0.5f, 0})), 0.02f) << i;
    }
  }
  for (Rigidbody* link : links) EXPECT_TRUE(std::isfinite(link->position().y));
}

TEST_F(JointTest, JoinedBodiesDoNotPushEachOtherApartUnlessAsked) {
  // Two boxes overlapping by half, joined: they stay as they are.
  GameObject& a = Make("a", {0, 3, 0});
  AddBox(a);
  Rigidbody& bodyA = a.AddComponent<Rigidbody>();
  bodyA.setIsKinematic(true);
  GameObject& b = Make("b", {0.5f, 3, 0});
  AddBox(b);
  Rigidbody& bodyB = b.AddComponent<Rigidbody>();
  bodyB.setUseGravity(false);
  auto& joint = b.AddComponent<HingeJoint>();
  joint.setAxis({0, 0, 1});
  joint.setConnectedBody(&bodyA);
  Log(b);
  Step(20);
  EXPECT_NEAR(b.transform().position().x, 0.5f, 1e-3f);
  EXPECT_EQ(journal.With("contact").size(), 0u);
  joint.setEnableCollision(true);
  Step(20);
  EXPECT_GT(journal.Count("b contact-enter a"), 0);
}

TEST_F(JointTest, JointsLeaveWithEitherBodyOrThemselvesAndSurviveKinematicSwitches) {
  // A bar hung under a kinematic hook.
  GameObject& hook = Make("hook", {0, 3, 0});
  AddBox(hook, {0.2f, 0.2f, 0.2f});
  Rigidbody& hookBody = hook.AddComponent<Rigidbody>();
  hookBody.setIsKinematic(true);
  Rigidbody& bar = Bar("bar", {0, 2.4f, 0});
  auto& joint = bar.gameObject().AddComponent<HingeJoint>();
  joint.setAnchor({0, 0.5f, 0});
  joint.setAxis({0, 0, 1});
  joint.setConnectedBody(&hookBody);
  Step(50);
  EXPECT_TRUE(joint.acting());
  EXPECT_NEAR(bar.transform().position().y, 2.4f, 0.01f);

  // Kinematic and back: still hung where it was joined (the rest pose is kept).
  bar.setIsKinematic(true);
  Step();
  EXPECT_FALSE(joint.acting());  // two kinematic bodies: nothing to hold
  bar.transform().setPosition({0, 2.3f, 0});
  Step();
  bar.setIsKinematic(false);
  Step(100);
  EXPECT_TRUE(joint.acting());
  EXPECT_NEAR(bar.transform().position().y, 2.4f, 0.02f);

  // The hook disabled: the bar falls; back again: held again.
  hookBody.setEnabled(false);
  Step(10);
  EXPECT_FALSE(joint.acting());
  EXPECT_LT(bar.transform().position().y, 2.3f);
  hookBody.setEnabled(true);
  Step();
  EXPECT_TRUE(joint.acting());

  // The hook destroyed: the joint goes inert (it does not pin the bar to the world).
  scene->Destroy(hook);
  Step();
  EXPECT_FALSE(joint.acting());
  // Free fall from here on: only gravity changes its speed.
  const Vec3 before = bar.velocity();
  Step(25);
  EXPECT_NEAR(bar.velocity().y, before.y - 9.81f * 0.5f, 0.05f);
  EXPECT_NEAR(bar.velocity().x, before.x, 0.05f);

  // A second bar hung from the world: destroying the joint lets it fall.
  Rigidbody& other = Bar("other", {3, 2, 0});
  auto& pin = other.gameObject().AddComponent<HingeJoint>();
  pin.setAnchor({0, 0.5f, 0});
  pin.setAxis({0, 0, 1});
  Step(25);
  EXPECT_NEAR(other.transform().position().y, 2, 0.01f);
  scene->Destroy(pin);
  Step(25);
  EXPECT_LT(other.transform().position().y, 1.5f);
  // And a body destroyed under a live joint leaves nothing behind in the world.
  Rigidbody& third = Bar("third", {6, 2, 0});
  auto& pin3 = third.gameObject().AddComponent<ConeTwistJoint>();
  pin3.setAnchor({0, 0.5f, 0});
  Step(2);
  scene->Destroy(third.gameObject());
  Step(5);
}

TEST_F(JointTest, AJointWithoutABodyOnItsObjectWarnsAndDoesNothing) {
  ExpectLog(LogLevel::Warning, "has no Rigidbody on its object");
  GameObject& o = Make("loose", {0, 1, 0});
  auto& joint = o.AddComponent<HingeJoint>();
  Step(3);
  EXPECT_FALSE(joint.acting());
}

}  // namespace
}  // namespace sky::test
