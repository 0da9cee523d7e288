/*
 * Drives an ArrowManager on a pivot object frame by frame and checks how it turns: not at all
 * without a target, at a bounded rate with one, and not while the time scale is zero. The fixture
 * hangs an inactive child under the pivot as the visible arrow; each test then sets the target
 * itself and compares the pivot's rotation or forward vector before and after running frames.
 */
#include "game/core/arrow_manager.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "tests/game/core/game_fixture.h"

namespace sky::game::test {
namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

class ArrowManagerTest : public GameTest {
 protected:
  ArrowManagerTest() {
    GameObject& pivot = scene->CreateObject("DirectionArrow");
    visual = &scene->CreateObject("Arrow", &pivot.transform());
    // Hidden here so that finding it active later proves the component showed it.
    visual->SetActive(false);
    arrow = &pivot.AddComponent<ArrowManager>();
    arrow->arrow = visual;
    arrow->speed = 1.0f;  // slow enough that the limit shows
  }
  Transform& pivot() { return arrow->transform(); }

  ArrowManager* arrow = nullptr;
  GameObject* visual = nullptr;
};

TEST_F(ArrowManagerTest, ShowsTheArrowAtStartAndKeepsItsRotationWithoutATarget) {
  pivot().setRotation(Quat::Euler(0, 30, 0));
  const Quat start = pivot().rotation();
  Frames(60);
  EXPECT_TRUE(visual->activeSelf());
  EXPECT_EQ(pivot().rotation(), start);
}

TEST_F(ArrowManagerTest, ATargetSetLaterTurnsItAtMostSpeedRadiansPerSecond) {
  Frames(10);
  GameObject& target = scene->CreateObject("Target");
  target.transform().setPosition({10, 3, 0});  // a quarter turn right and a little up
  arrow->target = &target;

  const float dt = 1.0f / 60.0f;
  // Angle works in degrees, speed in radians: 1 rad/s over 1/60 s is about 0.955 degrees per
  // frame.
  const float limitDeg = arrow->speed * dt * kRadToDeg;
  const Vec3 toTarget = target.transform().position() - pivot().position();
  float previousGap = Angle(pivot().forward(), toTarget);
  int frames = 0;
  // The cap of 200 ends the loop if the arrow never arrives; the upper bound on frames below then
  // fails.
  while (Angle(pivot().forward(), toTarget) > 1e-3f && frames < 200) {
    const Vec3 before = pivot().forward();
    Frames(1);
    ++frames;
    EXPECT_LE(Angle(before, pivot().forward()), limitDeg + 1e-3f) << "frame " << frames;
    const float gap = Angle(pivot().forward(), toTarget);
    EXPECT_LT(gap, previousGap) << "always towards the target";
    previousGap = gap;
  }
  // A turn of about 1.57 rad at 1 rad/s takes about 1.6 s, not less.
  const float turnRad = Angle(Vec3::forward(), toTarget) / kRadToDeg;
  // 1.5708 rad at 1/60 rad per frame is 94.2, cut to 94, so 94 to 96 frames pass.
  EXPECT_GE(frames, static_cast<int>(turnRad / dt));
  EXPECT_LE(frames, static_cast<int>(turnRad / dt) + 2);
  EXPECT_NEAR(pivot().forward().magnitude(), 1.0f, 1e-4f);
}

TEST_F(ArrowManagerTest, AFrozenPlayDoesNotTurnIt) {
  GameObject& target = scene->CreateObject("Target");
  target.transform().setPosition({-5, 0, 0});
  arrow->target = &target;
  Time::setTimeScale(0);
  Frames(30);
  EXPECT_EQ(pivot().rotation(), Quat::identity());
}

}  // namespace
}  // namespace sky::game::test
