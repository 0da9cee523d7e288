/*
 * Checks clips whose samples come from a callback given at creation: the length is known from the
 * declared count and rate, while the callback runs when samples are first asked for. An atomic
 * counter inside the callback shows when and how often it ran, and captured log lines show how a
 * wrong count or bad values are repaired.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "log_capture.h"
#include "tests/support/log_guard.h"

namespace sky {
namespace {

// A deferred clip that counts how often its samples are made.
AudioClipPtr Counted(std::atomic<int>& made, size_t produced, int declared = 2205, int rate = 22050) {
  // The maker holds the counter by reference, so the counter must outlive every read of the
  // samples.
  return AudioClip::CreateDeferred("deferred", declared, rate, false, [&made, produced] {
    ++made;
    return std::vector<float>(produced, 0.25f);
  });
}

TEST(DeferredClipTest, SilentPlaybackKeepsTimeWithoutMakingTheSamples) {
  std::atomic<int> made{0};
  const AudioClipPtr clip = Counted(made, 2205);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  EXPECT_FALSE(clip->samplesMade());

  auto device = AudioDevice::CreateSilent();
  const VoiceId v = device->CreateVoice();
  device->SetClip(v, clip);
  device->Play(v);
  device->PlayOneShot(v, clip);
  // The clip lasts 2205 / 22050 = 0.1 s, so both playbacks are still running at 0.09 s and over at
  // 0.11 s.
  device->Update(0.09f);
  EXPECT_TRUE(device->isPlaying(v));
  device->Update(0.02f);
  EXPECT_FALSE(device->isPlaying(v));
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(clip->samplesMade());
}

TEST(DeferredClipTest, SamplesAreMadeOnceWhateverTheNumberOfReaders) {
  std::atomic<int> made{0};
  const AudioClipPtr clip = Counted(made, 2205);
  std::vector<std::thread> readers;
  std::atomic<int> right{0};
  // Four threads may ask at the same time; each must get the whole buffer, not a half-filled one.
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] { right += clip->samples() == std::vector<float>(2205, 0.25f) ? 1 : 0; });
  for (auto& t : readers) t.join();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(right, 4);
  EXPECT_TRUE(clip->samplesMade());
}

// The length is what the clip promised: a maker that gets it wrong is cut or padded.
TEST(DeferredClipTest, AMakerOfTheWrongLengthIsFittedWithAWarning) {
  test::ExpectLog(LogLevel::Warning, "audio clip 'deferred': made 100 samples, not 2205");
  test::ExpectLog(LogLevel::Warning, "audio clip 'deferred': made 5000 samples, not 2205");
  for (size_t produced : {size_t(100), size_t(5000)}) {
    test::LogCapture logs;
    std::atomic<int> made{0};
    const AudioClipPtr clip = Counted(made, produced, 2205);
    ASSERT_EQ(clip->samples().size(), 2205u) << produced;
    EXPECT_EQ(clip->samples().front(), 0.25f);
    // From 100 samples the last of 2205 is padding, 0; from 5000 the cut leaves a made sample,
    // 0.25.
    EXPECT_EQ(clip->samples().back(), produced < 2205 ? 0.0f : 0.25f);
    EXPECT_EQ(logs.Count("warning: audio clip 'deferred': made"), 1) << produced;
  }
}

TEST(DeferredClipTest, MadeSamplesAreRepairedLikeCreatedOnes) {
  test::ExpectLog(LogLevel::Warning, "audio clip 'bad': 1 non-finite samples set to 0");
  test::ExpectLog(LogLevel::Warning, "audio clip 'bad': 1 samples clamped to -1..1");
  test::LogCapture logs;
  const auto clip = AudioClip::CreateDeferred("bad", 3, 22050, true, [] {
    return std::vector<float>{std::nanf(""), 2.0f, -0.5f};
  });
  EXPECT_EQ(clip->samples(), (std::vector<float>{0.0f, 1.0f, -0.5f}));
  // One warning per kind of repair: the NaN becomes 0 and 2.0 becomes 1.
  EXPECT_EQ(logs.Count("warning:"), 2);
  EXPECT_TRUE(clip->loopHint());
}

}  // namespace
}  // namespace sky
