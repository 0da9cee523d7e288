// The small scene behaviours: rotators and their frame-rate rules, timed removal,
// animation starts and the particle toggles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/core/game_control.h"
#include "game/effects/animation_starters.h"
#include "game/effects/particle_toggles.h"
#include "game/effects/rotators.h"
#include "game/effects/timed_removal.h"
#include "tests/support/log_guard.h"

namespace sky::game {

using sky::test::ExpectLog;
namespace {

// Steps a scene by hand-fed frame times and checks what small effect behaviours do to rotations,
// active flags and object lifetimes. A test builds objects in the fixture's scene, advances it
// with Run, YawAfterOneSecond or single frames, then reads the result. The clock and the
// flying-control flag are global, so the fixture resets both on the way in and on the way out; a
// value left over from one test would shift the timings of the next.
class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() {
    Time::Reset();
    GameControl::FlyinControlOn = false;
  }
  ~EffectsTest() override {
    scene.Clear();
    Time::Reset();
    GameControl::FlyinControlOn = false;
  }
  void Run(double seconds, int fps) {
    // Rounds to the nearest frame because a product such as 1.9 * 60 may land a hair under 114,
    // and a plain cast would then drop a frame.
    int frames = static_cast<int>(std::lround(seconds * fps));
    for (int i = 0; i < frames; ++i) scene.Frame(1.0 / fps);
  }
  // Degrees turned about y after one second at a frame rate, from a fresh clock.
  template <typename Spinner, typename Setup>
  float YawAfterOneSecond(int fps, Setup setup) {
    Time::Reset();
    GameObject& obj = scene.CreateObject("spinner");
    setup(obj.AddComponent<Spinner>());
    for (int i = 0; i < fps; ++i) scene.Frame(1.0 / fps);
    float yaw = obj.transform().eulerAngles().y;
    // The yaw is copied out first because obj lives in the scene. Clearing also keeps this spinner
    // from being stepped along with the next measurement.
    scene.Clear();
    return yaw;
  }
  Scene scene;
};

TEST_F(EffectsTest, FrameRateRotatorSpinsTwiceAsFastAtSixtyAsAtThirtyTheOthersDoNot) {
  // One degree per frame, whatever the frame lasts: 60 frames turn it 60 degrees and 30 frames
  // turn it 30.
  auto cs = [](csRotate& r) { r.YRotateSpeed = 1; };
  EXPECT_NEAR(YawAfterOneSecond<csRotate>(60, cs), 60, 1e-3);
  EXPECT_NEAR(YawAfterOneSecond<csRotate>(30, cs), 30, 1e-3);

  // The x and z speeds default to 20 and 80, so they are zeroed to keep the other axes from
  // disturbing the yaw that is read back.
  auto timed = [](RotationController& r) { r.speedX = 0, r.speedY = 40, r.speedZ = 0; };
  float at60 = YawAfterOneSecond<RotationController>(60, timed);
  float at30 = YawAfterOneSecond<RotationController>(30, timed);
  EXPECT_NEAR(at60, 40.0f, 1e-2);
  EXPECT_NEAR(at30, 40.0f, 1e-2);

  auto object = [](ObjectRotation& r) { r.Rotation = {0, 10, 0}, r.speed = 3; };
  EXPECT_NEAR(YawAfterOneSecond<ObjectRotation>(60, object), 30.0f, 1e-2);
}

TEST_F(EffectsTest, RotationControllerDefaultsAndTakesItsNodeOnCreation) {
  auto& r = scene.CreateObject("wheel").AddComponent<RotationController>();
  EXPECT_EQ(r.speedX, 20);
  EXPECT_EQ(r.speedY, 40);
  EXPECT_EQ(r.speedZ, 80);
  // No frame has run yet, so the node must already be taken when the component is added.
  EXPECT_EQ(r.tr, &r.transform());
}

TEST_F(EffectsTest, TimedRemovalDestroysTheObjectAfterItsTime) {
  GameObject& a = scene.CreateObject("smoke");
  a.AddComponent<DestroyTimed>().time = 0.5f;
  GameObject& b = scene.CreateObject("sparks");
  EXPECT_EQ(b.AddComponent<DestroyObject>().time, 5);
  Ref<GameObject> ra(&a), rb(&b);
  // 27 frames reach 0.45 s, short of the 0.5 s limit; the six after them reach 0.55 s. The other
  // object waits 5 s and outlives the test.
  Run(0.45, 60);
  EXPECT_TRUE(ra);
  Run(0.1, 60);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
}

TEST_F(EffectsTest, AnimationStartsPartWayOrFromTheBeginning) {
  ExpectLog(LogLevel::Warning, "AnimationPlay on \"no player\" has no clip player");
  auto clip = std::make_shared<AnimationClip>();
  clip->loop = true;
  // x climbs from 0 to 10 over 10 s, so the position in x equals the clip time in seconds.
  clip->keys = {{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {10, {10, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
  GameObject& delayed = scene.CreateObject("delayed");
  auto& p1 = delayed.AddComponent<ClipPlayer>();
  p1.clip = clip;
  delayed.AddComponent<AnimationDelay>().delay = 34;  // loops of 10 s: 4 s in
  GameObject& played = scene.CreateObject("played");
  auto& p2 = played.AddComponent<ClipPlayer>();
  p2.clip = clip;
  played.AddComponent<AnimationPlay>();
  scene.Frame(1.0 / 60);
  EXPECT_NEAR(p1.time(), 4.0f, 1e-4);
  EXPECT_NEAR(delayed.transform().localPosition().x, 4.0f, 1e-4);
  // The delayed object is posed at its offset, but its player is not left running.
  EXPECT_FALSE(p1.isPlaying());
  EXPECT_TRUE(p2.isPlaying());
  Run(1, 60);
  EXPECT_NEAR(played.transform().localPosition().x, 1.0f, 0.05f);

  GameObject& bare = scene.CreateObject("no player");
  bare.AddComponent<AnimationPlay>();
  scene.Frame(1.0 / 60);  // logs a warning, no crash
}

TEST_F(EffectsTest, FlyingCarSwitchedBackWithinTwoSecondsNeverShowsItsFlames) {
  GameObject& car = scene.CreateObject("car");
  GameObject& left = scene.CreateObject("flameL", &car.transform());
  GameObject& right = scene.CreateObject("flameR", &car.transform());
  left.SetActive(false);
  right.SetActive(false);
  auto& flames = car.AddComponent<ParticilController>();
  flames.fireparticleLeft = &left;
  flames.fireparticlRight = &right;
  scene.Frame(1.0 / 60);

  GameControl::FlyinControlOn = true;
  Run(1.5, 60);
  GameControl::FlyinControlOn = false;
  // By now 3 s have passed since the switch-on, beyond the two seconds after which the flames
  // would have lit.
  Run(1.5, 60);
  EXPECT_FALSE(left.activeSelf());
  EXPECT_FALSE(right.activeSelf());

  GameControl::FlyinControlOn = true;
  // The wait starts again from zero: still dark at 1.9 s, lit by 2.1 s.
  Run(1.9, 60);
  EXPECT_FALSE(left.activeSelf());
  Run(0.2, 60);
  EXPECT_TRUE(left.activeSelf());
  EXPECT_TRUE(right.activeSelf());
  GameControl::FlyinControlOn = false;
  // Three frames are enough, since hiding has no two-second wait.
  Run(0.05, 60);
  EXPECT_FALSE(left.activeSelf());
}

TEST_F(EffectsTest, WingParticlesShowASecondAfterEachEnableAndHideAtOnce) {
  GameObject& menu = scene.CreateObject("wings");
  GameObject& p1 = scene.CreateObject("p1");
  GameObject& p2 = scene.CreateObject("p2");
  p1.SetActive(false);
  p2.SetActive(false);
  auto& wings = menu.AddComponent<WingsMenuParticleController>();
  wings.particle1 = &p1;
  wings.particle2 = &p2;
  Run(0.9, 60);
  EXPECT_FALSE(p1.activeSelf());
  Run(0.2, 60);
  EXPECT_TRUE(p1.activeSelf());
  EXPECT_TRUE(p2.activeSelf());

  wings.setEnabled(false);
  // No frame runs in between, so the hiding happens inside setEnabled itself.
  EXPECT_FALSE(p1.activeSelf());
  wings.setEnabled(true);
  Run(0.5, 60);
  wings.setEnabled(false);  // disabled before its second: the pending show is dropped
  Run(1.0, 60);
  EXPECT_FALSE(p1.activeSelf());
  EXPECT_FALSE(p2.activeSelf());
}

}  // namespace
}  // namespace sky::game
