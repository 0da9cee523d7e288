// Step participants (called inside each step, before the world steps, with forces they
// add acting in that step), and what the wheels use of bodies: the ray past one body and
// the force that holds a body up without keeping it awake.
#include "tests/engine/physics/physics_fixture.h"

namespace sky::test {
namespace {

// Pushes a body up with its weight every step and notes the steps it saw.
class Lifter : public PhysicsStepParticipant {
 public:
  explicit Lifter(Rigidbody* b = nullptr) : body(b) {}
  ~Lifter() = default;
  void BeforeWorldStep(float step) override {
    ++calls;
    lastStep = step;
    if (body) body->AddForce(Vec3{0, 9.81f, 0} * body->mass());
  }
  using PhysicsStepParticipant::JoinStep;
  using PhysicsStepParticipant::LeaveStep;
  Rigidbody* body;
  int calls = 0;
  float lastStep = 0;
};

TEST_F(PhysicsTest, ParticipantsActInsideTheStepAndLeaveCleanly) {
  Rigidbody& ball = Ball("ball", {0, 5, 0});
  Lifter lifter(&ball);
  lifter.JoinStep(*physics);
  Step(10);
  EXPECT_EQ(lifter.calls, 10);
  EXPECT_FLOAT_EQ(lifter.lastStep, Time::kPhysicsStep);
  // Its force held the ball against gravity in the very steps it was added in.
  EXPECT_NEAR(ball.velocity().y, 0, 1e-4f);
  lifter.LeaveStep();
  EXPECT_EQ(lifter.stepSystem(), nullptr);
  Step(5);
  EXPECT_EQ(lifter.calls, 10);
  EXPECT_LT(ball.velocity().y, -0.5f);

  // Gone first, a participant leaves its system; a system gone first lets go of it.
  {
    Lifter brief;
    brief.JoinStep(*physics);
  }
  Step();
  Lifter kept;
  kept.JoinStep(*physics);
  scene->RemoveSystem(physics.get());
  physics.reset();
  EXPECT_EQ(kept.stepSystem(), nullptr);
}

TEST_F(PhysicsTest, RayPastABodySkipsItsShapesAndTriggers) {
  // A long ground slab hit far from its centre, under a body with a second shape in the
  // ray's way and a trigger volume.
  GameObject& ground = Ground({20, 1, 2000}, {0, -0.5f, 900});
  GameObject& car = Make("car", {0, 1, 0});
  AddBox(car, {2, 0.5f, 4});
  GameObject& skirt = Make("skirt", {0, -0.6f, 0}, &car.transform());
  AddBox(skirt, {2, 0.1f, 4});
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.setUseGravity(false);
  GameObject& zone = Make("zone", {0, 0.2f, 0});
  AddBox(zone, {4, 0.2f, 4}, true);
  Step();
  auto hit = physics->RaycastPastBody(body, {0.3f, 1, 0.7f}, Vec3::down(), 5);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &ground);
  EXPECT_FLOAT_EQ(hit->distance, 1.0f);
  EXPECT_FLOAT_EQ(hit->normal.y, 1.0f);
  // The same ray without skipping the body stops at the skirt.
  auto plain = Physics::Raycast({0.3f, 1, 0.7f}, Vec3::down(), 5);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(&plain->collider->gameObject(), &skirt);
  // Too short, or pointing nowhere: nothing.
  EXPECT_FALSE(physics->RaycastPastBody(body, {0.3f, 1, 0.7f}, Vec3::down(), 0.5f));
  EXPECT_FALSE(physics->RaycastPastBody(body, {0.3f, 1, 0.7f}, Vec3::zero(), 5));
}

TEST_F(PhysicsTest, RestingForceHoldsABodyUpAndLetsItSleep) {
  // Held against gravity by a resting force every step, a still ball falls asleep in the
  // air (an ordinary force would keep it awake); asleep, the force neither wakes nor moves it.
  Rigidbody& ball = Ball("ball", {0, 5, 0});
  for (int i = 0; i < 150; ++i) {
    ball.AddRestingForceAtPosition(Vec3{0, 9.81f, 0} * ball.mass(), ball.worldCenterOfMass());
    Step();
  }
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_NEAR(ball.position().y, 5, 1e-3f);
  ball.AddRestingForceAtPosition({100, 0, 0}, ball.worldCenterOfMass());
  Step();
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_NEAR(ball.position().x, 0, 1e-6f);
}

}  // namespace
}  // namespace sky::test
