// The character motor on a headless physics world: walking and running distances, jumps
// that leave the ground and land, turning towards a sideways move, crouching under a low
// ceiling, foot plants, and a character missing its body.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/motor/third_person_character.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

// The states and parameters the motor drives.
AnimatorControllerPtr MotorController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "motor test";
  c->AddParameter("Forward", AnimatorParameterType::Float)
      .AddParameter("Turn", AnimatorParameterType::Float)
      .AddParameter("Jump", AnimatorParameterType::Float)
      .AddParameter("JumpLeg", AnimatorParameterType::Float)
      .AddParameter("OnGround", AnimatorParameterType::Bool, 1)
      .AddParameter("Crouch", AnimatorParameterType::Bool);
  c->AddState({.name = "Grounded", .length = 1.1f, .loop = true, .speed = 0.8f, .speedParameter = "Forward",
               .speedParameterScale = 0.8f});
  c->AddState({.name = "Airborne", .length = 1.0f, .loop = true});
  c->AddTransition({.from = "Grounded", .to = "Airborne", .conditions = {WhenNot("OnGround")}});
  c->AddTransition({.from = "Airborne", .to = "Grounded", .conditions = {When("OnGround")}});
  return c;
}

// Feeds the motor once per physics step, as the player's input does.
class Driver : public Component {
 public:
  ThirdPersonCharacter* motor = nullptr;
  Vec3 move;
  bool crouch = false;
  bool jump = false;  // one step's request
  void FixedUpdate() override {
    motor->Move(move, crouch, jump);
    jump = false;
  }
};

class MotorTest : public ::testing::Test {
 protected:
  MotorTest() {
    Time::Reset();
    scene.AddSystem(&physics);
    GameObject& ground = scene.CreateObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({200, 1, 200});
  }
  ~MotorTest() override {
    scene.Clear();
    scene.RemoveSystem(&physics);
  }

  // A 1.8 m person standing at `at`, facing +z.
  ThirdPersonCharacter& MakeCharacter(Vec3 at = {}) {
    GameObject& o = scene.CreateObject("player");
    o.transform().setPosition(at);
    animator = &o.AddComponent<Animator>();
    animator->SetController(MotorController());
    motor = &AddThirdPersonCharacter(o);
    body = o.GetComponent<Rigidbody>();
    capsule = o.GetComponent<CapsuleCollider>();
    driver = &o.AddComponent<Driver>();
    driver->motor = motor;
    return *motor;
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) scene.Frame(1.0 / 60);
  }
  Vec3 Position() const { return motor->transform().position(); }

  Scene scene;
  PhysicsSystem physics;
  Rigidbody* body = nullptr;
  CapsuleCollider* capsule = nullptr;
  Animator* animator = nullptr;
  ThirdPersonCharacter* motor = nullptr;
  Driver* driver = nullptr;
};

TEST_F(MotorTest, RunsAtFullMoveAndWalksAtHalf) {
  MakeCharacter();
  Seconds(0.3f);  // settle on the ground
  ASSERT_TRUE(motor->isGrounded());
  const Vec3 start = Position();
  driver->move = Vec3::forward();
  Seconds(2);
  const float run = Position().z - start.z;
  EXPECT_GE(run, 3.0f);
  EXPECT_NEAR(Position().x, start.x, 0.05f);
  EXPECT_NEAR(Position().y, start.y, 0.05f);  // stays on the flat ground
  EXPECT_GT(animator->GetFloat("Forward"), 0.9f);

  const Vec3 mid = Position();
  driver->move = Vec3::forward() * 0.5f;
  Seconds(2);
  const float walk = Position().z - mid.z;
  EXPECT_LT(walk, run * 0.7f);
  EXPECT_GT(walk, run * 0.35f);
  EXPECT_NEAR(animator->GetFloat("Forward"), 0.5f, 0.05f);

  // The sprint multiplier speeds the run up.
  motor->moveSpeedMultiplier = 1.8f;
  driver->move = Vec3::forward();
  const Vec3 before = Position();
  Seconds(1);
  EXPECT_GT(Position().z - before.z, run / 2 * 1.6f);
}

TEST_F(MotorTest, JumpLeavesTheGroundAndLandsAgain) {
  MakeCharacter();
  Seconds(0.3f);
  const float floor = Position().y;
  driver->jump = true;
  std::vector<bool> onGround;
  float highest = floor;
  for (int i = 0; i < 120; ++i) {
    Seconds(1.0f / 60);
    onGround.push_back(animator->GetBool("OnGround"));
    highest = std::max(highest, Position().y);
    if (i == 10) driver->jump = true;  // asked again in the air: no double jump
  }
  // Off the ground for a while, then back on it, once.
  int changes = 0;
  for (size_t i = 1; i < onGround.size(); ++i) changes += onGround[i] != onGround[i - 1];
  EXPECT_FALSE(onGround[5]);
  EXPECT_TRUE(onGround.back());
  EXPECT_EQ(changes, 2);
  EXPECT_GT(highest - floor, 0.5f);
  EXPECT_LT(highest - floor, 1.5f);
  EXPECT_NEAR(Position().y, floor, 0.05f);
  EXPECT_TRUE(animator->IsName("Grounded"));
}

TEST_F(MotorTest, TurnsTowardsASidewaysMoveThenWalksThatWay) {
  MakeCharacter();
  Seconds(0.3f);
  driver->move = Vec3::right();
  Seconds(0.1f);
  // Turning on the spot first: hardly any forward yet, a right turn under way.
  EXPECT_LT(motor->forwardAmount(), 0.5f);
  EXPECT_GT(animator->GetFloat("Turn"), 0.1f);
  Seconds(1.5f);
  const Vec3 f = motor->transform().forward();
  EXPECT_LT(Angle(f, Vec3::right()), 3.0f);
  EXPECT_GT(Position().x, 1.5f);
  // Upright all the while.
  EXPECT_NEAR(motor->transform().up().y, 1.0f, 1e-3f);
}

TEST_F(MotorTest, CrouchHalvesTheCapsuleAndStaysDownUnderACeiling) {
  MakeCharacter();
  // A low roof 1.2 m up over z 2..6.
  GameObject& roof = scene.CreateObject("roof");
  roof.transform().setPosition({0, 1.45f, 4});
  roof.AddComponent<BoxCollider>().setSize({4, 0.5f, 4});
  Seconds(0.3f);
  driver->crouch = true;
  Seconds(0.1f);
  EXPECT_TRUE(motor->isCrouching());
  EXPECT_FLOAT_EQ(capsule->height(), 0.9f);
  EXPECT_TRUE(animator->GetBool("Crouch"));
  driver->move = Vec3::forward() * 0.5f;
  Seconds(1.8f);  // under the roof now
  ASSERT_GT(Position().z, 2.5f);
  ASSERT_LT(Position().z, 5.0f);
  driver->move = {};
  driver->crouch = false;  // wants to stand: no room
  Seconds(0.5f);
  EXPECT_TRUE(motor->isCrouching());
  EXPECT_FLOAT_EQ(capsule->height(), 0.9f);
  // Out in the open it stands up again.
  driver->move = Vec3::forward() * 0.5f;
  Seconds(3);
  EXPECT_GT(Position().z, 6.5f);
  EXPECT_FALSE(motor->isCrouching());
  EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
}

TEST_F(MotorTest, FootPlantsAlternateWhileWalkingOnly) {
  MakeCharacter();
  std::vector<int> feet;
  motor->onFootstep = [&](const Footstep& s) { feet.push_back(s.foot); };
  Seconds(1);
  EXPECT_TRUE(feet.empty());  // standing still
  driver->move = Vec3::forward();
  Seconds(3);
  // A run cycle of about 0.7 s: two plants each.
  EXPECT_GE(feet.size(), 6u);
  EXPECT_LE(feet.size(), 12u);
  for (size_t i = 1; i < feet.size(); ++i) EXPECT_NE(feet[i], feet[i - 1]);
  const size_t ran = feet.size();
  driver->move = {};
  Seconds(1);
  EXPECT_LE(feet.size(), ran + 1);  // slowing down may finish one step
}

// Standing where the ray straight down finds nothing although the capsule rests on
// something (the edges of a drain slot, two rails): the motor still counts it as ground and
// walks on, instead of hanging in the air for good.
TEST_F(MotorTest, RestingOverAGapStillWalks) {
  struct Case {
    const char* what;
    float gap;    // clear width between the two supports, metres
    float width;  // width of each support
  };
  const Case cases[] = {{"slot", 0.3f, 2.0f}, {"rails", 0.46f, 0.04f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene.Clear();
    GameObject& pit = scene.CreateObject("pit");  // the floor well below the supports
    pit.transform().setPosition({0, -3, 0});
    pit.AddComponent<BoxCollider>().setSize({20, 1, 20});
    for (int side = -1; side <= 1; side += 2) {
      GameObject& s = scene.CreateObject("support");
      s.transform().setPosition({side * (c.gap + c.width) * 0.5f, 0.5f, 0});
      s.AddComponent<BoxCollider>().setSize({c.width, 1, 20});
    }
    MakeCharacter({0, 1.1f, -5});
    Seconds(0.5f);
    ASSERT_GT(Position().y, 0.5f);  // resting on the supports, not fallen through
    const Vec3 start = Position();
    driver->move = Vec3::forward();
    Seconds(1.5f);
    EXPECT_TRUE(motor->isGrounded());
    EXPECT_GT(Position().z - start.z, 2.5f);
  }
}

// A thin pole met off-centre turns the walk aside round it, as a person steps round a lamp
// post; met dead on, it stops the walk.
TEST_F(MotorTest, SlidesRoundAThinPoleMetOffCentre) {
  struct Case {
    float offset;  // the pole's distance from the walk's line, metres
    bool passes;
  };
  const Case cases[] = {{0.05f, true}, {-0.08f, true}, {0.25f, true}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    scene.Clear();
    GameObject& ground = scene.CreateObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({200, 1, 200});
    GameObject& pole = scene.CreateObject("pole");
    pole.transform().setPosition({c.offset, 0, 3});
    auto& shape = pole.AddComponent<CapsuleCollider>();
    shape.setRadius(0.12f);
    shape.setHeight(5);
    shape.setCenter({0, 2.5f, 0});
    MakeCharacter();
    Seconds(0.3f);
    driver->move = Vec3::forward() * 0.5f;  // walking
    Seconds(3);
    if (c.passes) {
      EXPECT_GT(Position().z, 4.5f);
      EXPECT_LT(std::fabs(Position().x), 1.0f);  // round it, not far off the line
    } else {
      EXPECT_LT(Position().z, 3.0f);
    }
  }
}

TEST(MotorWithoutBody, LogsOnceAndDoesNothing) {
  ExpectLog(LogLevel::Warning, "ThirdPersonCharacter on \"statue\" needs a Rigidbody and a CapsuleCollider");
  Time::Reset();
  std::vector<std::string> warnings;
  auto previous = log::SetSink([&](LogLevel level, std::string_view text) {
    if (level >= LogLevel::Warning) warnings.emplace_back(text);
  });
  {
    Scene scene;
    GameObject& o = scene.CreateObject("statue");
    auto& motor = o.AddComponent<ThirdPersonCharacter>();
    scene.Frame(1.0 / 60);
    motor.Move(Vec3::forward(), false, true);
    motor.Move(Vec3::forward(), false, true);
    EXPECT_EQ(o.transform().position(), Vec3::zero());
    scene.Clear();
  }
  log::SetSink(previous);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Rigidbody"), std::string::npos);
}

}  // namespace
}  // namespace sky
