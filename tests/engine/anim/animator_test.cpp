// The animation controller: parameters, transitions by conditions and exit times, the
// normalized time of the current state and what Play does to it, events by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

// Grounded <-> Airborne by "OnGround"; Punch from anywhere by the "isPunch" trigger, back
// to Grounded at its end; "Open" (0.5 s, one play) then "Sit" by "CarStatus" == 2.
AnimatorControllerPtr TestController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "test";
  c->AddParameter("OnGround", AnimatorParameterType::Bool, 1)
      .AddParameter("Forward", AnimatorParameterType::Float)
      .AddParameter("CarStatus", AnimatorParameterType::Float)
      .AddParameter("isPunch", AnimatorParameterType::Trigger);
  c->AddState({.name = "Grounded", .length = 1.0f, .loop = true})
      .AddState({.name = "Airborne", .length = 1.0f, .loop = true})
      .AddState({.name = "Punch", .length = 0.5f, .loop = false})
      .AddState({.name = "Open", .length = 0.5f, .loop = false})
      .AddState({.name = "Sit", .length = 2.0f, .loop = false})
      .AddState({.name = "Gait", .length = 1.0f, .loop = true, .speedParameter = "Forward", .speedParameterScale = 1});
  c->AddTransition({.to = "Punch", .conditions = {When("isPunch")}})
      .AddTransition({.from = "Grounded", .to = "Airborne", .conditions = {WhenNot("OnGround")}})
      .AddTransition({.from = "Airborne", .to = "Grounded", .conditions = {When("OnGround")}})
      .AddTransition({.from = "Punch", .to = "Grounded", .hasExitTime = true, .exitTime = 1})
      .AddTransition({.from = "Open", .to = "Sit", .conditions = {Equal("CarStatus", 2)}});
  c->defaultState = "Grounded";
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    Time::Reset();
    previousSink = log::SetSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    GameObject& o = scene.CreateObject("hero");
    animator = &o.AddComponent<Animator>();
    animator->SetController(TestController());
  }
  ~AnimatorTest() override {
    scene.Clear();
    log::SetSink(previousSink);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.0 / 50);
  }

  log::Sink previousSink;
  std::vector<std::string> warnings;
  Scene scene;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndDefaults) {
  ExpectLog(LogLevel::Warning, "has no parameter \"Lives\"; added");
  ExpectLog(LogLevel::Warning, "has no parameter \"isDance\"; added");
  ExpectLog(LogLevel::Warning, "SetFloat(\"Forward\") got a value that is not a number");
  EXPECT_TRUE(animator->GetBool("OnGround"));  // declared default
  animator->SetFloat("Forward", 0.75f);
  animator->SetInteger("Lives", 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.75f);
  EXPECT_EQ(animator->GetInteger("Lives"), 3);
  EXPECT_FALSE(animator->GetBool("nothing"));
  EXPECT_FLOAT_EQ(animator->GetFloat("nothing"), 0);
  // Undeclared names are added with one warning each, however often they are set.
  animator->SetBool("isDance", true);
  animator->SetBool("isDance", true);
  EXPECT_TRUE(animator->GetBool("isDance"));
  EXPECT_EQ(warnings.size(), 2u);  // "Lives" and "isDance"
  // Not-a-number keeps the old value.
  animator->SetFloat("Forward", std::nanf(""));
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.75f);
}

TEST_F(AnimatorTest, DampedFloatFollowsSmoothlyAndArrives) {
  animator->SetFloat("Forward", 0);
  animator->SetFloat("Forward", 1, 0.1f, 0.02f);
  const float first = animator->GetFloat("Forward");
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 0.5f);
  for (int i = 0; i < 100; ++i) animator->SetFloat("Forward", 1, 0.1f, 0.02f);
  EXPECT_NEAR(animator->GetFloat("Forward"), 1, 1e-3);
}

TEST_F(AnimatorTest, TransitionsFollowConditionsOnePerFrame) {
  Frames(1);
  EXPECT_TRUE(animator->IsName("Grounded"));
  animator->SetBool("OnGround", false);
  Frames(1);
  EXPECT_TRUE(animator->IsName("Airborne"));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);  // a new state starts at 0
  // Trigger: taken from any state, consumed by the transition; back at Punch's end.
  animator->SetBool("OnGround", true);
  animator->SetTrigger("isPunch");
  Frames(1);
  EXPECT_TRUE(animator->IsName("Punch"));
  EXPECT_FALSE(animator->GetTrigger("isPunch"));
  EXPECT_EQ(animator->previousStateName(), "Airborne");
  Frames(24);  // 0.48 s of a 0.5 s play
  EXPECT_TRUE(animator->IsName("Punch"));
  Frames(1);
  EXPECT_TRUE(animator->IsName("Grounded"));
  // A reset trigger fires nothing.
  animator->SetTrigger("isPunch");
  animator->ResetTrigger("isPunch");
  Frames(1);
  EXPECT_TRUE(animator->IsName("Grounded"));
}

TEST_F(AnimatorTest, AConditionOnAParameterAddedLaterOrOnANewControllerIsHeard) {
  ExpectLog(LogLevel::Warning, "has no parameter \"isDance\"; added");
  auto c = std::make_shared<AnimatorController>();
  c->name = "late";
  c->AddParameter("OnGround", AnimatorParameterType::Bool, 1);
  c->AddState({.name = "Grounded"}).AddState({.name = "Dance"});
  // "isDance" is not declared: the transition waits for it to be set.
  c->AddTransition({.from = "Grounded", .to = "Dance", .conditions = {When("OnGround"), When("isDance")}});
  c->defaultState = "Grounded";
  animator->SetController(c);
  Frames(2);
  EXPECT_TRUE(animator->IsName("Grounded"));
  animator->SetBool("isDance", true);
  Frames(1);
  EXPECT_TRUE(animator->IsName("Dance"));
  // Back to the first controller: its own conditions, on its own parameters.
  animator->SetController(TestController());
  Frames(1);
  animator->SetBool("OnGround", false);
  Frames(1);
  EXPECT_TRUE(animator->IsName("Airborne"));
}

TEST_F(AnimatorTest, NormalizedTimeRunsFromZeroToOneAndLoopsCountOn) {
  animator->Play("Sit");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
  Frames(50);  // 1 s of a 2 s play
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4);
  Frames(50);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4);
  animator->Play("Grounded", 0, 0.25f);
  Frames(100);
  EXPECT_NEAR(animator->normalizedTime(), 2.25f, 1e-3);
  // Speed multiplies every state; a speed parameter quickens its state.
  animator->speed = 2;
  animator->Play("Grounded");
  Frames(25);
  EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-3);
  animator->speed = 1;
  animator->SetFloat("Forward", 0.5f);
  animator->Play("Gait");
  Frames(50);
  EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-3);
}

// The vehicle machines: each frame they read t, and at t >= 1 change the status and
// restart the state; the frame after, the query must show the next state from its start.
class StatusMachine : public Component {
 public:
  Animator* animator = nullptr;
  std::vector<std::string> seen;  // state and whether t >= 1, per frame
  int restarts = 0;
  void Update() override {
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    seen.push_back(info.name + (info.normalizedTime >= 1 ? ":end" : ""));
    if (info.IsName("Open") && info.normalizedTime >= 1) {
      animator->SetFloat("CarStatus", 2);
      animator->Play(info.name, 0, 0);  // restart
      ++restarts;
    }
  }
};

TEST_F(AnimatorTest, PlayFromAFrameCallShowsTheNewStateNextFrameNeverAStaleEnd) {
  auto& machine = animator->gameObject().AddComponent<StatusMachine>();
  machine.animator = animator;
  Frames(1);
  animator->Play("Open", 0, 0);
  Frames(40);
  EXPECT_EQ(machine.restarts, 1);
  // Exactly one frame saw Open at its end; the next frames saw Sit, never a stale end.
  int ends = 0;
  size_t endAt = 0;
  for (size_t i = 0; i < machine.seen.size(); ++i)
    if (machine.seen[i] == "Open:end") {
      ++ends;
      endAt = i;
    }
  ASSERT_EQ(ends, 1);
  ASSERT_LT(endAt + 1, machine.seen.size());
  EXPECT_EQ(machine.seen[endAt + 1], "Sit");
  EXPECT_TRUE(animator->IsName("Sit"));
  EXPECT_LT(animator->normalizedTime(), 1);
}

TEST_F(AnimatorTest, BadPlaysChangeNothing) {
  ExpectLog(LogLevel::Warning, "has no state \"NoSuchState\" to play");
  ExpectLog(LogLevel::Warning, "has only layer 0; Play(\"Grounded\") on layer 1 ignored");
  animator->Play("Sit");
  Frames(5);
  const float t = animator->normalizedTime();
  animator->Play("NoSuchState");
  animator->Play("Grounded", 1);
  EXPECT_TRUE(animator->IsName("Sit"));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), t);
  EXPECT_EQ(warnings.size(), 2u);
  // A disabled animator stands still.
  animator->setEnabled(false);
  Frames(10);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), t);
}

// A component answering animation events by name.
class EventCounter : public Component {
 public:
  EventCounter() {
    OnMessage("PunchSoundPlay1", [this] { calls.push_back("PunchSoundPlay1@" + std::to_string(animator->normalizedTime())); });
    OnMessage("Step", [this] { ++steps; });
  }
  Animator* animator = nullptr;
  std::vector<std::string> calls;
  int steps = 0;
};

TEST_F(AnimatorTest, EventsCallHandlersByNameAtTheirTime) {
  auto& counter = animator->gameObject().AddComponent<EventCounter>();
  counter.animator = animator;
  int heard = 0;
  animator->AddEventListener("PunchSoundPlay1", [&] { ++heard; });
  animator->AddEvent("Punch", 0.5f, "PunchSoundPlay1");
  animator->AddEvent("Grounded", 0.0f, "Step");  // each loop, the first one included
  animator->AddEvent("Grounded", 0.5f, "Step");
  animator->Play("Punch");
  Frames(12);  // t = 0.48
  EXPECT_TRUE(counter.calls.empty());
  Frames(1);
  ASSERT_EQ(counter.calls.size(), 1u);
  EXPECT_EQ(heard, 1);
  Frames(20);  // Punch ends: back to Grounded
  EXPECT_TRUE(animator->IsName("Grounded"));
  counter.steps = 0;
  animator->Play("Grounded");
  Frames(101);  // just past two loops of 1 s: steps at 0, 0.5, 1, 1.5 and 2
  EXPECT_EQ(counter.steps, 5);
  EXPECT_EQ(counter.calls.size(), 1u);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenSwitchedOn) {
  auto c = std::make_shared<AnimatorController>(*TestController());
  c->states[4].rootVelocity = {0, 0, 1};  // "Sit" walks forward 1 m/s
  animator->SetController(c);
  animator->Play("Sit");
  Frames(50);
  EXPECT_FLOAT_EQ(animator->transform().position().z, 0);
  animator->applyRootMotion = true;
  Frames(50);
  EXPECT_NEAR(animator->transform().position().z, 1.0f, 1e-3);
}

}  // namespace
}  // namespace sky
