// The timeline player: plays from the start, pauses where it is, ends once, replays.
#include <gtest/gtest.h>

#include "engine/anim/timeline_player.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky {
namespace {

TEST(TimelinePlayer, PlaysPausesAndEndsOnce) {
  Time::Reset();
  Scene scene;
  auto& intro = scene.CreateObject("intro").AddComponent<TimelinePlayer>();
  intro.duration = 1.0f;
  int ends = 0;
  intro.onEnd = [&] { ++ends; };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.0 / 60);
  };
  frames(30);
  EXPECT_TRUE(intro.isPlaying());
  EXPECT_NEAR(intro.time(), 0.5f, 0.02f);
  intro.Pause();
  frames(30);
  EXPECT_NEAR(intro.time(), 0.5f, 0.02f);
  EXPECT_EQ(ends, 0);
  intro.Play();
  frames(40);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(intro.isPlaying());
  EXPECT_FLOAT_EQ(intro.time(), 1.0f);
  frames(10);
  EXPECT_EQ(ends, 1);
  intro.Play();  // after its end it plays again from the start
  frames(1);
  EXPECT_LT(intro.time(), 0.1f);
  scene.Clear();
}

}  // namespace
}  // namespace sky
