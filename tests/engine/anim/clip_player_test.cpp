// The simple clip player: sampling between keys, one-off clips ending, loops wrapping,
// named clips, jumping in time.
#include <gtest/gtest.h>

#include "engine/anim/clip_player.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

// A two-second clip in two legs: from 0 to 1 s it slides 2 along x and turns to 90 degrees of yaw,
// from 1 to 2 s it rises 1 and doubles in scale. The expected numbers in the tests below come from
// these keys.
AnimationClipPtr Door(bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "door_cell_open";
  clip->loop = loop;
  clip->keys = {{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {1, {2, 0, 0}, {0, 90, 0}, {1, 1, 1}}, {2, {2, 1, 0}, {0, 90, 0}, {2, 2, 2}}};
  return clip;
}

TEST(AnimationClip, SamplesBetweenKeysAndHoldsAtTheEnds) {
  auto clip = Door(false);
  EXPECT_FLOAT_EQ(clip->length(), 2);
  // Halfway through the first leg: x is 1 of 2, yaw 45 of 90.
  PlacementKey mid = clip->Sample(0.5f);
  EXPECT_NEAR(mid.position.x, 1.0f, 1e-5);
  EXPECT_NEAR(mid.euler.y, 45.0f, 1e-3);
  EXPECT_NEAR(clip->Sample(1.5f).scale.x, 1.5f, 1e-5);
  // Times outside 0 to 2 s give the nearest end key, even when far out.
  EXPECT_NEAR(clip->Sample(-1).position.x, 0.0f, 1e-6);
  EXPECT_NEAR(clip->Sample(9).position.y, 1.0f, 1e-6);
}

class ClipPlayerTest : public ::testing::Test {
 protected:
  ClipPlayerTest() { Time::Reset(); }
  ~ClipPlayerTest() override { scene.Clear(); }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) scene.Frame(1.0 / 60);
  }
  Scene scene;
};

TEST_F(ClipPlayerTest, OneOffClipStopsAtItsEndLoopsWrap) {
  GameObject& door = scene.CreateObject("door");
  auto& player = door.AddComponent<ClipPlayer>();
  player.clip = Door(false);
  // Nothing calls Play here: the frames themselves must start the clip.
  player.playAutomatically = true;
  Seconds(3);
  EXPECT_FALSE(player.isPlaying());
  // The ended clip leaves the object at its last key.
  EXPECT_NEAR(door.transform().localPosition().y, 1.0f, 1e-5);

  GameObject& sign = scene.CreateObject("sign");
  auto& looping = sign.AddComponent<ClipPlayer>();
  looping.clip = Door(true);
  looping.Play();
  Seconds(2.5);
  EXPECT_TRUE(looping.isPlaying());
  // 2.5 s less one 2 s pass; the tolerance is three frames.
  EXPECT_NEAR(looping.time(), 0.5f, 0.05f);
}

TEST_F(ClipPlayerTest, NamedClipsAndJumps) {
  ExpectLog(LogLevel::Warning, "has no clip named \"no_such_clip\"");
  GameObject& cell = scene.CreateObject("cell");
  auto& player = cell.AddComponent<ClipPlayer>();
  player.clips = {Door(false)};
  EXPECT_FALSE(player.Play("no_such_clip"));
  EXPECT_TRUE(player.Play("door_cell_open"));
  player.Stop();
  player.clip = Door(false);
  // No frame runs after this, so the jump itself must pose the object, though playback is stopped.
  player.setTime(1.0f);
  EXPECT_NEAR(cell.transform().localEulerAngles().y, 90.0f, 1e-3);
}

}  // namespace
}  // namespace sky
