/*
 * Exercises the silent audio device, which keeps time for its voices without a sound card. The
 * tests advance its clock by hand through Update and compare playing state, position and gain with
 * worked-out values. A clip and one-shots share a voice, which counts as playing while either
 * runs. Other tests cover volume and mute, stale voice handles, the limit on voices, and bad
 * input, which is logged and then ignored or repaired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "log_capture.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

AudioClipPtr Clip(float seconds, bool loop = false, int rate = 22050) {
  return AudioClip::Create("test", std::vector<float>(size_t(seconds * float(rate)), 0.1f), rate, loop);
}

class SilentDeviceTest : public ::testing::Test {
 protected:
  // Steps of `dt` until the voice stops; the elapsed time, or -1 past `limit`.
  float TimeUntilSilent(VoiceId v, float limit, float dt = 0.005f) {
    float t = 0;
    while (device->isPlaying(v)) {
      // The limit keeps a voice that never stops from hanging the test; -1 then fails the caller's
      // comparison.
      if (t > limit) return -1;
      device->Update(dt);
      t += dt;
    }
    return t;
  }
  // GoogleTest builds a new fixture for each test, so no voices carry over from one to the next.
  std::unique_ptr<AudioDevice> device = AudioDevice::CreateSilent();
};

struct TimingCase {
  float clipSeconds, pitch;
};

class SilentTimingTest : public SilentDeviceTest, public ::testing::WithParamInterface<TimingCase> {};

// A clip plays for its length divided by pitch, as a clip and as a one-shot alike.
TEST_P(SilentTimingTest, PlaysForLengthOverPitch) {
  const auto [seconds, pitch] = GetParam();
  const VoiceId v = device->CreateVoice();
  device->SetPitch(v, pitch);
  device->SetClip(v, Clip(seconds));
  device->Play(v);
  // Time is seen in steps of 0.005 s, so the measured end may be up to one step late; 0.006 allows
  // for that and rounding. A 0.3 s clip at pitch 1.5 ends after 0.2 s.
  EXPECT_NEAR(TimeUntilSilent(v, 20), seconds / pitch, 0.006f);

  const VoiceId w = device->CreateVoice();
  device->SetPitch(w, pitch);
  device->PlayOneShot(w, Clip(seconds));
  EXPECT_NEAR(TimeUntilSilent(w, 20), seconds / pitch, 0.006f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, SilentTimingTest,
                         ::testing::Values(TimingCase{1.0f, 1.0f}, TimingCase{1.0f, 2.0f}, TimingCase{0.5f, 0.5f},
                                           TimingCase{0.3f, 1.5f}),
                         [](const auto& info) {
                           // Test names should hold letters and digits only, so the values are
                           // written as whole numbers, such as Clip500msPitch50pc.
                           return "Clip" + std::to_string(int(info.param.clipSeconds * 1000)) + "msPitch" +
                                  std::to_string(int(info.param.pitch * 100)) + "pc";
                         });

TEST_F(SilentDeviceTest, OneShotKeepsVoicePlayingWithoutReplacingItsClip) {
  const VoiceId v = device->CreateVoice();
  const AudioClipPtr music = Clip(2.0f);
  device->SetClip(v, music);
  device->PlayOneShot(v, Clip(0.5f), 0.5f);
  EXPECT_TRUE(device->isPlaying(v));
  EXPECT_EQ(device->settings(v).clip, music);
  EXPECT_FLOAT_EQ(device->time(v), 0.0f);  // the clip itself is not playing
  device->Update(0.4f);
  EXPECT_TRUE(device->isPlaying(v));
  // 0.6 s in all, past the one-shot's 0.5 s; the clip that was set but not yet played does not
  // hold the voice.
  device->Update(0.2f);
  EXPECT_FALSE(device->isPlaying(v));

  // Over a playing clip: the clip goes on after the one-shot ends.
  device->Play(v);
  device->PlayOneShot(v, Clip(0.2f));
  device->Update(0.3f);
  EXPECT_TRUE(device->isPlaying(v));
  // The position is the clip's own: 0.3 s since Play, although the one-shot ended at 0.2 s.
  EXPECT_NEAR(device->time(v), 0.3f, 1e-4f);
}

TEST_F(SilentDeviceTest, StopEndsClipAndOneShots) {
  const VoiceId v = device->CreateVoice();
  device->SetClip(v, Clip(2.0f));
  device->Play(v);
  device->PlayOneShot(v, Clip(1.0f));
  device->PlayOneShot(v, Clip(1.5f));
  device->Update(0.1f);
  device->Stop(v);
  EXPECT_FALSE(device->isPlaying(v));
  EXPECT_FLOAT_EQ(device->time(v), 0.0f);
  device->Update(0.1f);
  EXPECT_FALSE(device->isPlaying(v));
}

TEST_F(SilentDeviceTest, LoopPlaysUntilStoppedAndEndsItsCycleWhenUnset) {
  const VoiceId v = device->CreateVoice();
  device->SetClip(v, Clip(1.0f, true));
  device->SetLoop(v, true);
  device->Play(v);
  for (int i = 0; i < 35; ++i) device->Update(0.1f);
  EXPECT_TRUE(device->isPlaying(v));
  // 35 steps of 0.1 s make 3.5 s, three full cycles and half of the fourth.
  EXPECT_NEAR(device->time(v), 0.5f, 1e-3f);
  device->SetLoop(v, false);
  // Unsetting the loop does not cut the sound: the remaining half of the 1 s cycle plays out.
  EXPECT_NEAR(TimeUntilSilent(v, 5), 0.5f, 0.006f);
}

TEST_F(SilentDeviceTest, PlayRestartsAndNewClipStopsTheOldOne) {
  const VoiceId v = device->CreateVoice();
  const AudioClipPtr clip = Clip(1.0f);
  device->SetClip(v, clip);
  device->Play(v);
  device->Update(0.6f);
  device->Play(v);  // from the start again
  EXPECT_FLOAT_EQ(device->time(v), 0.0f);
  device->Update(0.6f);
  // Without the restart 1.2 s would have passed and the 1 s clip would be over.
  EXPECT_TRUE(device->isPlaying(v));
  device->SetClip(v, clip);  // the same clip: nothing changes
  EXPECT_TRUE(device->isPlaying(v));
  // Equal length and content, but another object: clips are told apart by identity, so this one
  // counts as new.
  device->SetClip(v, Clip(1.0f));
  EXPECT_FALSE(device->isPlaying(v));
}

TEST_F(SilentDeviceTest, MasterVolumeZeroSilencesEveryVoiceWhileTimeGoesOn) {
  const VoiceId a = device->CreateVoice();
  const VoiceId b = device->CreateVoice();
  device->SetClip(a, Clip(1.0f));
  device->Play(a);
  device->SetVolume(b, 0.5f);
  device->PlayOneShot(b, Clip(1.0f));
  device->SetMasterVolume(0.0f);
  EXPECT_EQ(device->audibleGain(a), 0.0f);
  EXPECT_EQ(device->audibleGain(b), 0.0f);
  device->Update(0.5f);
  EXPECT_TRUE(device->isPlaying(a));
  EXPECT_NEAR(device->time(a), 0.5f, 1e-4f);
  // Each voice's own volume was kept while the master was 0, so a returns to 1 and b to 0.5.
  device->SetMasterVolume(1.0f);
  EXPECT_FLOAT_EQ(device->audibleGain(a), 1.0f);
  EXPECT_FLOAT_EQ(device->audibleGain(b), 0.5f);
}

TEST_F(SilentDeviceTest, MutedVoiceKeepsTime) {
  const VoiceId v = device->CreateVoice();
  device->SetClip(v, Clip(1.0f));
  device->SetMute(v, true);
  device->Play(v);
  EXPECT_EQ(device->audibleGain(v), 0.0f);
  EXPECT_NEAR(TimeUntilSilent(v, 5), 1.0f, 0.006f);
}

TEST_F(SilentDeviceTest, DestroyedVoiceHandleNeverReachesItsSuccessor) {
  ExpectLog(LogLevel::Warning, "audio: set volume on an unknown voice, ignored");
  test::LogCapture logs;
  const VoiceId old = device->CreateVoice();
  device->DestroyVoice(old);
  const VoiceId fresh = device->CreateVoice();  // reuses the slot
  EXPECT_NE(old, fresh);
  EXPECT_FALSE(device->exists(old));
  device->SetVolume(old, 0.1f);
  // The old handle must not touch the new voice in the same slot, whose volume stays at the
  // default 1.
  EXPECT_FLOAT_EQ(device->settings(fresh).volume, 1.0f);
  EXPECT_EQ(logs.Count("warning: audio: set volume on an unknown voice"), 1);
  EXPECT_FALSE(device->isPlaying(old));
}

TEST_F(SilentDeviceTest, VoicePoolIsBounded) {
  ExpectLog(LogLevel::Warning, "audio: all 64 voices are in use, no new voice");
  test::LogCapture logs;
  for (int i = 0; i < AudioDevice::kMaxVoices; ++i) ASSERT_TRUE(device->CreateVoice());
  // One more than the pool holds gives a handle that tests as false, and the count stays at the
  // limit.
  EXPECT_FALSE(device->CreateVoice());
  EXPECT_EQ(device->voiceCount(), AudioDevice::kMaxVoices);
  EXPECT_EQ(logs.Count("warning: audio: all"), 1);
}

TEST_F(SilentDeviceTest, BadInputIsLoggedAndIgnored) {
  ExpectLog(LogLevel::Warning, "audio: play on a voice without a clip, ignored");
  ExpectLog(LogLevel::Warning, "audio: non-finite pitch ignored");
  ExpectLog(LogLevel::Warning, "audio: update with a negative or non-finite time step ignored");
  ExpectLog(LogLevel::Warning, "audio: one-shot without a clip, ignored");
  test::LogCapture logs;
  const VoiceId v = device->CreateVoice();
  device->Play(v);  // no clip
  EXPECT_FALSE(device->isPlaying(v));
  device->SetPitch(v, std::nanf(""));
  EXPECT_FLOAT_EQ(device->settings(v).pitch, 1.0f);
  device->SetVolume(v, 3.0f);
  EXPECT_FLOAT_EQ(device->settings(v).volume, 1.0f);
  device->SetClip(v, Clip(1.0f));
  device->Play(v);
  device->Update(-1.0f);
  device->Update(std::nanf(""));
  EXPECT_FLOAT_EQ(device->time(v), 0.0f);
  device->PlayOneShot(v, nullptr);
  // Five calls must warn: play without a clip, the NaN pitch, two bad updates and the null
  // one-shot. The volume of 3 may warn as well, hence at least.
  EXPECT_GE(logs.Count("warning:"), 5);
}

TEST(AudioClipTest, RepairsBadSamplesAndRate) {
  ExpectLog(LogLevel::Warning, "sample rate 5 Hz is out of range, using 44100");
  ExpectLog(LogLevel::Warning, "1 non-finite samples set to 0");
  ExpectLog(LogLevel::Warning, "2 samples clamped to -1..1");
  test::LogCapture logs;
  const auto clip = AudioClip::Create("bad", {0.5f, std::nanf(""), 2.0f, -3.0f}, 5, false);
  EXPECT_EQ(clip->sampleRate(), 44100);
  EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f, 0.0f, 1.0f, -1.0f}));
  // One warning for each kind of repair: 2.0 and -3.0 share the clamping line.
  EXPECT_EQ(logs.Count("warning:"), 3);
  EXPECT_NEAR(AudioClip::Create("c", std::vector<float>(11025), 22050)->length(), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace sky
