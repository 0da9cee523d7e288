// Contacts between solid shapes: a ball landing on a static box, resting, being lifted.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace sky::test {
namespace {

class ContactEventsTest : public PhysicsTest {};

TEST_F(ContactEventsTest, BallLandsRestsAndIsLifted) {
  GameObject& ground = Ground();
  Log(ground);
  Rigidbody& ball = Ball("ball", {0, 3, 0});
  EventLog& ballLog = Log(ball.gameObject());

  // Falls 2.5 m: the first contact comes with the impact speed.
  int enterStep = -1;
  for (int step = 1; step <= 60 && enterStep < 0; ++step) {
    Step();
    if (!journal.lines.empty()) enterStep = step;
  }
  ASSERT_GT(enterStep, 30);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ground contact-enter ball", "ball contact-enter ground"}));
  const float impact = std::sqrt(2 * 9.81f * 2.5f);
  EXPECT_NEAR(ballLog.lastEnter.relativeVelocity.y, impact, 0.4f);  // the ground comes up at the ball
  EXPECT_NEAR(ballLog.lastEnter.relativeVelocity.x, 0, 1e-3f);
  ASSERT_GE(ballLog.lastEnter.contactCount(), 1);
  const ContactPoint& p = ballLog.lastEnter.contacts[0];
  EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(p.point.y, 0, 0.2f);
  EXPECT_LT(p.separation, 0.01f);
  EXPECT_EQ(p.thisCollider, ball.GetComponent<Collider>());
  EXPECT_EQ(ballLog.lastEnter.collider, ground.GetComponent<Collider>());
  EXPECT_EQ(ballLog.lastEnter.rigidbody, nullptr);

  // Resting, asleep after a while, it stays every step on both sides.
  journal.lines.clear();
  Step(150);
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_EQ(journal.Count("ball contact-stay ground"), 150);
  EXPECT_EQ(journal.Count("ground contact-stay ball"), 150);
  EXPECT_EQ(journal.lines.size(), 300u);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(ballLog.enters, 1);

  // Lifted: one exit each, then nothing while it falls.
  journal.lines.clear();
  ball.transform().setPosition({0, 5, 0});
  Step(10);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ground contact-exit ball", "ball contact-exit ground"}));
  EXPECT_EQ(ballLog.lastExit.contactCount(), 0);
}

TEST_F(ContactEventsTest, BodyReceivesTheOtherBodysData) {
  Ground();
  Rigidbody& lower = Ball("lower", {0, 0.5f, 0});
  Rigidbody& upper = Ball("upper", {0, 1.6f, 0});
  upper.setMass(3);
  EventLog& upperLog = Log(upper.gameObject());
  Step(30);
  ASSERT_EQ(upperLog.enters, 1);
  EXPECT_EQ(upperLog.lastEnter.rigidbody, &lower);
  EXPECT_EQ(upperLog.lastEnter.gameObject, &lower.gameObject());
  EXPECT_EQ(upperLog.lastEnter.transform, &lower.transform());
  EXPECT_NEAR(upperLog.lastStay.contacts.at(0).normal.y, 1, 0.05f);
  EXPECT_NEAR(upper.transform().position().y, 1.5f, 0.05f);
}

TEST_F(ContactEventsTest, StaticAndKinematicShapesNeverReportContacts) {
  Ground();
  GameObject& wall = Make("wall", {0, 0, 0});
  AddBox(wall, {1, 3, 1});
  Log(wall);
  GameObject& lift = Make("lift", {0, 0.2f, 0});
  AddBox(lift, {2, 1, 2});
  lift.AddComponent<Rigidbody>().setIsKinematic(true);
  Log(lift);
  Step(20);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(ContactEventsTest, KinematicBodyPushesAndReportsContacts) {
  Ground();
  Rigidbody& box = Ball("box", {0, 0.5f, 0});
  GameObject& pusher = Make("pusher", {-2, 0.5f, 0});
  AddBox(pusher);
  Rigidbody& pushBody = pusher.AddComponent<Rigidbody>();
  pushBody.setIsKinematic(true);
  Log(pusher);
  Step();
  for (int i = 0; i < 40; ++i) {
    pushBody.MovePosition(pushBody.position() + Vec3{0.05f, 0, 0});
    Step();
  }
  // It moved at 2.5 m/s and the ball was shoved ahead of it.
  EXPECT_NEAR(pusher.transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(pushBody.velocity().x, 2.5f, 1e-3f);
  EXPECT_GT(box.transform().position().x, 0.9f);
  EXPECT_EQ(journal.Count("pusher contact-enter box"), 1);
}

}  // namespace
}  // namespace sky::test
