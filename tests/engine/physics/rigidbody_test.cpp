// Bodies: force modes, explosions, teleports, locks, kinematic moves, drag, sleeping and
// interpolation.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

class RigidbodyTest : public PhysicsTest {
 protected:
  // A floating ball: no gravity, nothing near.
  Rigidbody& Floating(const std::string& name, Vec3 position, float mass = 1) {
    Rigidbody& b = Ball(name, position);
    b.setUseGravity(false);
    b.setAngularDrag(0);
    b.setMass(mass);
    return b;
  }
};

TEST_F(RigidbodyTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one step of a 10 N (or m/s^2, N s, m/s) push on 2 kg
  };
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody& b = Floating("b", {}, 2);
    Step();
    b.AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(b.velocity().x, c.expected, 1e-5f);
    // The same push given in the body's frame, turned 90 degrees about y, goes along -z.
    b.setVelocity({});
    b.transform().setRotation(Quat::Euler(0, -90, 0));
    Step();
    b.AddRelativeForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(b.velocity().z, c.expected, 1e-4f);
    EXPECT_NEAR(b.velocity().x, 0, 1e-4f);
    scene->Destroy(b.gameObject());
    Step();
  }
}

TEST_F(RigidbodyTest, TorqueAndPointForcesSpinTheBody) {
  Rigidbody& b = Floating("b", {});
  Step();
  b.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(b.angularVelocity().y, 2, 1e-5f);
  b.setAngularVelocity({});
  // A push along +z at the body's right side turns it about -y (x cross z = -y).
  b.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(b.velocity().z, 1, 1e-5f);
  EXPECT_LT(b.angularVelocity().y, -0.1f);
  const Vec3 w = b.angularVelocity();
  const Vec3 side = b.GetPointVelocity({0.5f, 0, 0});
  EXPECT_NEAR(side.z, 1 + (-w.y) * 0.5f, 1e-4f);
  EXPECT_NEAR(b.GetPointVelocity({0, 0, 0}).z, 1, 1e-5f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFallingOffWithDistance) {
  // Bodies at 1, 2 and 3 m along +x from the blast, one beyond its 4 m radius.
  Rigidbody& near = Floating("near", {1, 0, 0});
  Rigidbody& mid = Floating("mid", {2, 0, 0});
  Rigidbody& far = Floating("far", {3, 0, 0}, 2);
  Rigidbody& out = Floating("out", {5, 0, 0});
  Step();
  for (Rigidbody* b : {&near, &mid, &far, &out}) b->AddExplosionForce(8, {0, 0, 0}, 4, 0, ForceMode::Impulse);
  EXPECT_NEAR(near.velocity().x, 8 * 0.75f, 1e-4f);
  EXPECT_NEAR(mid.velocity().x, 8 * 0.5f, 1e-4f);
  EXPECT_NEAR(far.velocity().x, 8 * 0.25f / 2, 1e-4f);
  EXPECT_EQ(out.velocity(), Vec3{});
  EXPECT_NEAR(near.velocity().y, 0, 1e-5f);

  // The upward modifier lowers the centre for the direction only: the push lifts.
  Rigidbody& lifted = Floating("lifted", {0, 0, 2});
  Step();
  lifted.AddExplosionForce(10, {0, 0, 0}, 4, 2, ForceMode::VelocityChange);
  const Vec3 v = lifted.velocity();
  EXPECT_NEAR(v.magnitude(), 5, 1e-4f);                    // falloff from the true distance
  EXPECT_NEAR(v.y / v.z, 1, 1e-4f);                        // 45 degrees up
  // Radius 0: full force anywhere.
  Rigidbody& distant = Floating("distant", {0, 0, 50});
  Step();
  distant.AddExplosionForce(3, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);
  EXPECT_NEAR(distant.velocity().z, 3, 1e-5f);
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsAndKeepsVelocity) {
  Rigidbody& b = Floating("b", {});
  b.setVelocity({1, 0, 0});
  Step(5);
  EXPECT_NEAR(b.transform().position().x, 0.1f, 1e-5f);
  b.transform().setPosition({10, 2, 0});
  EXPECT_NEAR(b.position().x, 0.1f, 1e-5f);  // the world hears of it at the next step
  Step();
  EXPECT_NEAR(b.transform().position().x, 10.02f, 1e-5f);
  EXPECT_NEAR(b.transform().position().y, 2, 1e-5f);
  EXPECT_NEAR(b.position().x, 10.02f, 1e-5f);
  EXPECT_NEAR(b.velocity().x, 1, 1e-6f);
  // Rotation written the same way.
  b.transform().setRotation(Quat::Euler(0, 45, 0));
  Step();
  EXPECT_NEAR(Angle(b.rotation(), Quat::Euler(0, 45, 0)), 0, 0.01f);
  // A dynamic body's MovePosition teleports it too.
  b.MovePosition({0, 0, 0});
  Step();
  EXPECT_NEAR(b.transform().position().x, 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenRotationAxesAreTheBodysOwn) {
  // A bike frame yawed 90 degrees: its own z (roll) axis lies along world x.
  Rigidbody& bike = Floating("bike", {});
  bike.transform().setRotation(Quat::Euler(0, 90, 0));
  bike.setConstraints(RigidbodyConstraints::FreezeRotationZ);
  Step();
  bike.AddTorque({5, 0, 0}, ForceMode::Impulse);  // about world x = its roll axis
  Step(10);
  EXPECT_NEAR(bike.angularVelocity().magnitude(), 0, 1e-5f);
  EXPECT_NEAR(Angle(bike.rotation(), Quat::Euler(0, 90, 0)), 0, 0.01f);
  bike.setAngularVelocity({3, 0, 0});
  EXPECT_NEAR(bike.angularVelocity().magnitude(), 0, 1e-5f);
  bike.AddTorque({0, 0, 5}, ForceMode::Impulse);  // about its own x (pitch): free
  Step();
  EXPECT_GT(std::fabs(bike.angularVelocity().z), 1);

  // Freeze everything: a hit off-centre moves it without turning it.
  Rigidbody& crate = Floating("crate", {5, 0, 0});
  crate.setFreezeRotation(true);
  Step();
  crate.AddForceAtPosition({0, 0, 10}, {5.5f, 0.5f, 0}, ForceMode::Impulse);
  Step(5);
  EXPECT_EQ(crate.angularVelocity(), Vec3{});
  EXPECT_NEAR(crate.velocity().z, 10, 1e-4f);
  // Frozen position axes are world axes.
  crate.setConstraints(RigidbodyConstraints::FreezePositionZ);
  EXPECT_EQ(crate.velocity().z, 0);
  crate.AddForce({1, 0, 1}, ForceMode::VelocityChange);
  EXPECT_NEAR(crate.velocity().x, 1, 1e-5f);
  EXPECT_EQ(crate.velocity().z, 0);
}

TEST_F(RigidbodyTest, ABodyFrozenAboutItsRollAxisNeverRollsHoweverItPitchesAndYaws) {
  // A long narrow frame (unequal inertia, so a spin about two axes would pass some to the
  // third), turning about its own pitch and yaw axes at once for two seconds.
  GameObject& frame = Make("frame");
  AddBox(frame, {0.4f, 0.6f, 1.8f});
  Rigidbody& bike = frame.AddComponent<Rigidbody>();
  bike.setUseGravity(false);
  bike.setAngularDrag(0);
  bike.setMass(200);
  bike.setConstraints(RigidbodyConstraints::FreezeRotationZ);
  Step();
  bike.setAngularVelocity({2, 3, 0});
  for (int i = 0; i < 100; ++i) {
    Step();
    const Vec3 own = bike.rotation().inverse() * bike.angularVelocity();
    ASSERT_NEAR(own.z, 0, 1e-4f) << "step " << i;
  }
  EXPECT_GT(bike.angularVelocity().magnitude(), 1) << "still turning about the free axes";
}

TEST_F(RigidbodyTest, GravityDragAndMass) {
  ExpectLog(LogLevel::Warning, "mass must be above 0; using 0.0001 kg");
  Rigidbody& faller = Ball("faller", {0, 10, 0});
  Rigidbody& floater = Floating("floater", {5, 10, 0});
  Rigidbody& dragged = Floating("dragged", {10, 10, 0});
  dragged.setDrag(1);
  dragged.setVelocity({10, 0, 0});
  Step(10);
  EXPECT_NEAR(faller.velocity().y, -9.81f * 0.2f, 1e-4f);
  EXPECT_EQ(floater.velocity(), Vec3{});
  EXPECT_NEAR(dragged.velocity().x, 10 / std::pow(1.02f, 10.0f), 1e-3f);
  physics->setGravity({0, -1, 0});
  faller.setVelocity({});
  Step();
  EXPECT_NEAR(faller.velocity().y, -0.02f, 1e-5f);
  floater.setUseGravity(true);
  Step();
  EXPECT_NEAR(floater.velocity().y, -0.02f, 1e-5f);
  faller.setMass(-3);
  EXPECT_FLOAT_EQ(faller.mass(), 1e-4f);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(RigidbodyTest, KinematicBodiesFollowMovesWithAVelocity) {
  GameObject& lift = Make("lift", {0, 0, 0});
  AddBox(lift, {2, 0.2f, 2});
  Rigidbody& body = lift.AddComponent<Rigidbody>();
  body.setIsKinematic(true);
  Step();
  body.MovePosition({0, 0.1f, 0});
  EXPECT_EQ(lift.transform().position().y, 0);  // moved by the next step
  Step();
  EXPECT_NEAR(lift.transform().position().y, 0.1f, 1e-6f);
  EXPECT_NEAR(body.velocity().y, 5, 1e-3f);
  EXPECT_NEAR(body.GetPointVelocity({1, 0.1f, 0}).y, 5, 1e-3f);
  body.MoveRotation(Quat::Euler(0, 30, 0));
  Step();
  EXPECT_NEAR(Angle(lift.transform().rotation(), Quat::Euler(0, 30, 0)), 0, 0.01f);
  // A kinematic body ignores gravity and forces; switched to dynamic it falls.
  Step(5);
  EXPECT_NEAR(lift.transform().position().y, 0.1f, 1e-6f);
  body.AddForce({0, 100, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(lift.transform().position().y, 0.1f, 1e-6f);
  body.setIsKinematic(false);
  Step(10);
  EXPECT_LT(lift.transform().position().y, 0.05f);
}

TEST_F(RigidbodyTest, BrokenPlacementsAndValuesAreRefused) {
  ExpectLog(LogLevel::Warning, "velocity is not a number; ignored");
  ExpectLog(LogLevel::Warning, "Rigidbody on \"b\": placement is not a number; not moved");
  ExpectLog(LogLevel::Warning, "collider on \"fist\": placement is not a number");
  Rigidbody& b = Floating("b", {1, 2, 3});
  GameObject& fist = Make("fist", {0, 5, 0});
  AddSphere(fist, 0.2f, true);
  Step();
  const float nan = std::nanf("");
  b.transform().setPosition({nan, 0, 0});
  fist.transform().setPosition({0, nan, 0});
  b.setVelocity({nan, 0, 0});
  b.AddForce({0, nan, 0});
  b.MovePosition({nan, nan, nan});
  Step(3);
  EXPECT_EQ(b.transform().position(), (Vec3{1, 2, 3}));  // put back where it was
  EXPECT_EQ(b.velocity(), Vec3{});
  EXPECT_FALSE(warnings.empty());
  const size_t warned = warnings.size();
  Step(3);
  EXPECT_EQ(warnings.size(), warned);  // one line, not one a step
  EXPECT_TRUE(Physics::Raycast({-5, 2, 3}, {1, 0, 0}));
}

TEST_F(RigidbodyTest, SleepAndWake) {
  Ground();
  Rigidbody& ball = Ball("ball", {0, 0.5f, 0});
  Step();
  EXPECT_FALSE(ball.IsSleeping());
  ball.Sleep();
  EXPECT_TRUE(ball.IsSleeping());
  Step(3);
  EXPECT_TRUE(ball.IsSleeping());
  ball.WakeUp();
  EXPECT_FALSE(ball.IsSleeping());
  Step(150);
  EXPECT_TRUE(ball.IsSleeping());  // at rest for two seconds
  ball.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(ball.IsSleeping());
  Step();
  EXPECT_GT(ball.transform().position().y, 0.55f);
}

TEST_F(RigidbodyTest, InterpolationShowsTheBlendOfTheLastTwoSteps) {
  // At 60 frames a second against 50 steps, an interpolated body's transform trails the
  // simulation by up to one step and moves every frame; a plain one jumps step to step.
  Rigidbody& smooth = Floating("smooth", {0, 0, 0});
  smooth.setInterpolate(true);
  Rigidbody& plain = Floating("plain", {0, 0, 5});
  smooth.setVelocity({1, 0, 0});
  plain.setVelocity({1, 0, 0});
  double t = 0;
  float lastShown = 0;
  for (int frame = 1; frame <= 30; ++frame) {
    scene->Frame(1.0 / 60.0);
    t += 1.0 / 60.0;
    const int steps = static_cast<int>(Time::physicsStepCount());
    const float shown = smooth.transform().position().x;
    EXPECT_NEAR(shown, std::max(0.0, t - 0.02), 1e-4) << "frame " << frame;
    EXPECT_NEAR(smooth.position().x, steps * 0.02f, 1e-4f);
    EXPECT_NEAR(plain.transform().position().x, steps * 0.02f, 1e-4f);
    if (frame > 2) {
      EXPECT_GT(shown, lastShown);
    }
    lastShown = shown;
  }
  // Placing it by hand still teleports it.
  smooth.transform().setPosition({-3, 0, 0});
  scene->Frame(1.0 / 60.0);
  scene->Frame(1.0 / 60.0);
  EXPECT_NEAR(smooth.position().x, -3 + 0.02f * (Time::physicsStepCount() - 25), 0.03f);
  EXPECT_LT(smooth.transform().position().x, -2.9f);
}

}  // namespace
}  // namespace sky::test
