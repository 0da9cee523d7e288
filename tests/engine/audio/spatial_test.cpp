/*
 * Checks the arithmetic that turns a voice's place and motion relative to a listener into a gain,
 * a direction and a pitch factor. RolloffGain is tested alone on a table of distances, then
 * ComputeVoiceMix on a fixture whose linear roll-off gives round numbers. Within a test the voice
 * and listener are changed step by step, so later checks depend on the earlier settings.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_spatial.h"

namespace sky {
namespace {

struct RolloffCase {
  AudioRolloff mode;
  float distance, expected;
};

TEST(RolloffTest, CurvesBetweenMinAndMaxDistance) {
  VoiceSpatial s;
  s.minDistance = 1.0f;
  s.maxDistance = 50.0f;
  // The curve's points are spread evenly from distance 0 to maxDistance, not from minDistance:
  // 12.5 / 50 = 0.25 lies halfway between the first two points, hence 0.75.
  s.customCurve = {1.0f, 0.5f, 0.0f};
  // Logarithmic gain is minDistance / distance with the distance held between 1 and 50, so 200
  // still gives 1/50. Linear gain at 25.5 is (50 - 25.5) / 49 = 0.5.
  const RolloffCase cases[] = {
      {AudioRolloff::Logarithmic, 0.5f, 1.0f}, {AudioRolloff::Logarithmic, 2.0f, 0.5f},
      {AudioRolloff::Logarithmic, 10.0f, 0.1f}, {AudioRolloff::Logarithmic, 200.0f, 1.0f / 50.0f},
      {AudioRolloff::Linear, 1.0f, 1.0f},      {AudioRolloff::Linear, 25.5f, 0.5f},
      {AudioRolloff::Linear, 80.0f, 0.0f},      {AudioRolloff::Custom, 12.5f, 0.75f},
      {AudioRolloff::Custom, 25.0f, 0.5f},      {AudioRolloff::Custom, 80.0f, 0.0f},
  };
  for (const auto& c : cases) {
    s.rolloff = c.mode;
    EXPECT_NEAR(RolloffGain(s, c.distance), c.expected, 1e-5f) << int(c.mode) << " at " << c.distance;
  }
}

class VoiceMixTest : public ::testing::Test {
 protected:
  VoiceMixTest() {
    voice.spatial.spatialBlend = 1.0f;
    voice.spatial.rolloff = AudioRolloff::Linear;
    voice.spatial.minDistance = 1.0f;
    voice.spatial.maxDistance = 21.0f;
  }
  VoiceSettings voice;
  ListenerState listener;
};

TEST_F(VoiceMixTest, TwoDVoiceIgnoresDistanceAndIsCentred) {
  voice.spatial.spatialBlend = 0.0f;
  voice.volume = 0.7f;
  // With full 3D blend this place would scale the gain by (21 - 15) / 20 = 0.3, and the velocity
  // would raise the pitch.
  voice.position = {15, 0, 0};
  voice.velocity = {-100, 0, 0};
  const VoiceMix m = ComputeVoiceMix(voice, listener);
  EXPECT_FLOAT_EQ(m.gain, 0.7f);
  EXPECT_EQ(m.direction, Vec3::zero());
  EXPECT_FLOAT_EQ(m.pitchFactor, 1.0f);
}

TEST_F(VoiceMixTest, BlendMixesTwoDAndThreeDGain) {
  voice.position = {0, 0, 11};  // linear roll-off: 0.5
  EXPECT_NEAR(ComputeVoiceMix(voice, listener).gain, 0.5f, 1e-5f);
  voice.spatial.spatialBlend = 0.5f;
  EXPECT_NEAR(ComputeVoiceMix(voice, listener).gain, 0.75f, 1e-5f);
  voice.mute = true;
  EXPECT_EQ(ComputeVoiceMix(voice, listener).gain, 0.0f);
}

TEST_F(VoiceMixTest, DirectionIsInTheListenersFrame) {
  voice.position = {5, 0, 0};  // to the right of a listener facing +z
  EXPECT_NEAR(ComputeVoiceMix(voice, listener).direction.x, 1.0f, 1e-5f);
  listener.rotation = Quat::LookRotation({1, 0, 0});  // now it faces the voice
  const Vec3 d = ComputeVoiceMix(voice, listener).direction;
  EXPECT_NEAR(d.z, 1.0f, 1e-5f);
  EXPECT_NEAR(d.x, 0.0f, 1e-5f);
  voice.position = {0, 0, 5};  // left-handed: facing +x, +z is on the left
  EXPECT_NEAR(ComputeVoiceMix(voice, listener).direction.x, -1.0f, 1e-5f);
}

TEST_F(VoiceMixTest, DopplerRaisesApproachingAndLowersReceding) {
  voice.position = {0, 0, 10};
  const float v = kSpeedOfSound * 0.1f;
  voice.velocity = {0, 0, -v};  // towards the listener
  // A moving source divides by 1 - v/c, giving 1 / 0.9 here; a moving listener multiplies by 1 +
  // v/c, hence 1.1 further down.
  EXPECT_NEAR(ComputeVoiceMix(voice, listener).pitchFactor, 1.0f / 0.9f, 1e-4f);
  voice.velocity = {0, 0, v};
  EXPECT_NEAR(ComputeVoiceMix(voice, listener).pitchFactor, 1.0f / 1.1f, 1e-4f);
  voice.velocity = {0, 0, 0};
  listener.velocity = {0, 0, v};  // listener driving towards it
  EXPECT_NEAR(ComputeVoiceMix(voice, listener).pitchFactor, 1.1f, 1e-4f);
  voice.spatial.dopplerLevel = 0.0f;
  EXPECT_FLOAT_EQ(ComputeVoiceMix(voice, listener).pitchFactor, 1.0f);
  // An exaggerated level stays finite even past the speed of sound.
  voice.spatial.dopplerLevel = 5.0f;
  listener.velocity = {};
  // At level 5 this counts as 10 times the speed of sound, where the plain formula 1 / (1 - 10)
  // would turn negative.
  voice.velocity = {0, 0, -2.0f * kSpeedOfSound};
  const float f = ComputeVoiceMix(voice, listener).pitchFactor;
  EXPECT_GT(f, 2.0f);
  EXPECT_LE(f, 4.0f);
}

}  // namespace
}  // namespace sky
