// Punches and kicks: the hit window opens with the strike and closes at its scheduled
// stop, one strike at a time, the strike sounds at their moments, and the turn to the
// camera heading.
#include "game/player/fight_controller.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/player/recording_audio_device.h"

namespace sky::game::test {
namespace {

constexpr double kFrameSlack = 1.0 / 60.0 + 1e-6;

AudioClipPtr Clip(const char* name) { return AudioClip::Create(name, std::vector<float>(2205, 0.1f), 22050); }

class FightControllerTest : public PlayerTest {
 protected:
  FightControllerTest() : audio(std::make_unique<RecordingAudioDevice>()) {
    scene->AddSystem(&audio);
    recorder = static_cast<RecordingAudioDevice*>(&audio.device());
  }
  ~FightControllerTest() override {
    scene.reset();
  }

  FightController& MakeFighter(ControlMode mode) {
    MakeHub(mode);
    camera = &MakeMainCamera({0, 2, -3}, {10, 30, 0});
    GameObject& player = scene->CreateObject("Player");
    player.setTag("Player");
    animator = &player.AddComponent<Animator>();
    player.AddComponent<AudioSource>();
    FightController& fight = player.AddComponent<FightController>();
    fight.punchSound = {Clip("punch")};
    fight.kickSound = {Clip("kick")};
    Frames(1);
    return fight;
  }

  // Holds a key (keyboard scheme) or presses a button (touch scheme) for one frame that
  // has a physics step (a press in a frame without one is not seen), then lets go.
  // Returns the game time of that frame.
  double Strike(ControlMode mode, KeyCode key, const char* button) {
    for (;;) {
      if (mode == ControlMode::simple) {
        Input::SetKey(key, true);
      } else {
        Input::SetButton(button, true);
      }
      const int64_t steps = Time::physicsStepCount();
      Frames(1);
      const bool stepped = Time::physicsStepCount() != steps;
      const double started = Time::time();
      if (mode == ControlMode::simple) {
        Input::SetKey(key, false);
      } else {
        Input::SetButton(button, false);
      }
      Frames(1);
      if (stepped) return started;
    }
  }

  // Game time from `from` until the hit window closes, measured frame by frame.
  double WindowLength(double from) {
    while (GlobalConstant::isAttack && Time::time() < from + 5) Frames(1);
    return Time::time() - from;
  }

  void CheckKickVariants(ControlMode mode, const std::map<int, std::vector<double>>& soundTimes) {
    FightController& fight = MakeFighter(mode);
    std::map<int, int> seen;
    for (int kick = 0; kick < 12 && seen.size() < 2; ++kick) {
      recorder->shots.clear();
      const double start = Strike(mode, KeyCode::Z, "kick");
      const int variant = fight.lastKickVariant();
      const char* parameter = variant == 0 ? "isKick" : "isKick2";
      SCOPED_TRACE(testing::Message() << "variant " << variant);
      EXPECT_TRUE(animator->GetBool(parameter));
      EXPECT_NEAR(WindowLength(start), 0.9, kFrameSlack);
      EXPECT_FALSE(animator->GetBool(parameter));
      RunFor(0.1);
      const std::vector<double>& want = soundTimes.at(variant);
      ASSERT_EQ(recorder->shots.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(recorder->shots[i].time - start, want[i], kFrameSlack);
      ++seen[variant];
    }
    EXPECT_EQ(seen.size(), 2u) << "both kick variants come up within 12 kicks";
  }

  AudioSystem audio;
  RecordingAudioDevice* recorder = nullptr;
  Camera* camera = nullptr;
  Animator* animator = nullptr;
};

TEST_F(FightControllerTest, PunchOpensTheHitWindowForOnePointFourSecondsWithTwoPunchSounds) {
  FightController& fight = MakeFighter(ControlMode::simple);
  const double start = Strike(ControlMode::simple, KeyCode::X, "punch");
  EXPECT_TRUE(GlobalConstant::isAttack);
  EXPECT_TRUE(fight.striking());
  EXPECT_TRUE(animator->GetBool("isPunch"));

  EXPECT_NEAR(WindowLength(start), 1.4, kFrameSlack);
  EXPECT_FALSE(fight.striking());
  EXPECT_FALSE(animator->GetBool("isPunch"));
  ASSERT_EQ(recorder->shots.size(), 2u);
  EXPECT_NEAR(recorder->shots[0].time - start, 0.6, kFrameSlack);
  EXPECT_NEAR(recorder->shots[1].time - start, 1.2, kFrameSlack);
  EXPECT_EQ(recorder->shots[0].clip, "punch");
  EXPECT_FLOAT_EQ(recorder->shots[0].volumeScale, 1.0f);
}

TEST_F(FightControllerTest, HoldingThePunchKeyStrikesAgainOnlyAfterTheWindowCloses) {
  FightController& fight = MakeFighter(ControlMode::simple);
  Input::SetKey(KeyCode::X, true);
  while (!fight.striking() && Time::time() < 1) Frames(1);
  ASSERT_TRUE(fight.striking());
  RunFor(1.3);
  EXPECT_EQ(recorder->shots.size(), 2u) << "the held key starts no second punch inside the first";
  RunFor(0.2);  // the first window closed at 1.4 s; the held key starts the next at once
  EXPECT_TRUE(GlobalConstant::isAttack);
  EXPECT_TRUE(animator->GetBool("isPunch"));
}

TEST_F(FightControllerTest, TouchKickDuringAPunchDoesNothingAndWorksOnceThePunchHasEnded) {
  FightController& fight = MakeFighter(ControlMode::touch);
  const double start = Strike(ControlMode::touch, KeyCode::None, "punch");
  ASSERT_TRUE(animator->GetBool("isPunch"));
  RunFor(0.5);
  Strike(ControlMode::touch, KeyCode::None, "kick");
  EXPECT_FALSE(animator->GetBool("isKick") || animator->GetBool("isKick2"));
  EXPECT_NEAR(WindowLength(start), 1.4, kFrameSlack) << "the kick did not extend the punch";

  Strike(ControlMode::touch, KeyCode::None, "kick");
  EXPECT_TRUE(fight.striking());
  EXPECT_TRUE(animator->GetBool("isKick") || animator->GetBool("isKick2"));
}

TEST_F(FightControllerTest, HeldTouchButtonStrikesOnlyOnItsPress) {
  MakeFighter(ControlMode::touch);
  Input::SetButton("punch", true);
  RunFor(2.0);  // held across the end of the first punch
  EXPECT_FALSE(GlobalConstant::isAttack);
  EXPECT_EQ(recorder->shots.size(), 2u);
}

// Kicks until both variants have come up: each one's window closes 0.9 s after it
// started and its sounds play at the scheme's moments (`soundTimes` per variant).
TEST_F(FightControllerTest, KeyboardKicksCloseAfterPointNineSecondsFirstVariantSoundingTwiceAtOnce) {
  // Variant 0: two at once, one at 0.6 s; variant 1: one at 0.6 s.
  CheckKickVariants(ControlMode::simple, {{0, {0.0, 0.0, 0.6}}, {1, {0.6}}});
}

TEST_F(FightControllerTest, TouchKicksCloseAfterPointNineSecondsWithOneSoundAtHalfASecond) {
  CheckKickVariants(ControlMode::touch, {{0, {0.5}}, {1, {0.5}}});
}

TEST_F(FightControllerTest, AStrikeTurnsThePlayerToTheCameraHeadingPlusTenDegrees) {
  MakeFighter(ControlMode::simple);
  GameObject* player = scene->FindWithTag("Player");
  player->transform().setEulerAngles({0, 200, 0});
  Strike(ControlMode::simple, KeyCode::X, "punch");
  EXPECT_NEAR(player->transform().eulerAngles().y, 40.0f, 1e-3f);
  EXPECT_NEAR(player->transform().eulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(FightControllerTest, StartClearsShallowWaterWalkingAndStrikesWorkWithoutSoundsOrCamera) {
  GlobalConstant::isWalkOnWater = true;
  GameObject& player = scene->CreateObject("Player");
  FightController& fight = player.AddComponent<FightController>();  // no animator, source, camera or hub
  Frames(1);
  EXPECT_FALSE(GlobalConstant::isWalkOnWater);
  Input::SetKey(KeyCode::Z, true);
  Frames(2);
  Input::SetKey(KeyCode::Z, false);
  EXPECT_TRUE(fight.striking());
  RunFor(1.0);
  EXPECT_FALSE(GlobalConstant::isAttack);
}

}  // namespace
}  // namespace sky::game::test
