// The OpenAL backend, run on OpenAL Soft's "wave" driver so no sound card is needed:
// the driver mixes in real time into a WAV file, which the tests read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio_device.h"
#include "log_capture.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// OpenAL Soft reads its drivers and configuration once, at first use: set them before
// any test runs.
struct WaveDriver {
  fs::path dir = fs::temp_directory_path() / ("skyline_audio_test_" + std::to_string(::getpid()));
  fs::path output = dir / "out.wav";
  WaveDriver() {
    fs::create_directories(dir);
    const fs::path conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 22050\n"
                        << "[wave]\nfile = " << output.string() << "\n";
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
  }
  ~WaveDriver() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};
const WaveDriver g_driver;

// Stereo frames of the file the driver wrote (read after the device has closed).
struct Recording {
  std::vector<float> left, right;
  float Peak() const {
    float p = 0;
    for (size_t i = 0; i < left.size(); ++i) p = std::max({p, std::fabs(left[i]), std::fabs(right[i])});
    return p;
  }
  static float Energy(const std::vector<float>& c) {
    double e = 0;
    for (float v : c) e += double(v) * v;
    return float(e);
  }
};

Recording ReadRecording(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Recording r;
  // Find the data chunk; the driver writes 16-bit stereo as asked in the configuration.
  for (size_t i = 12; i + 8 <= bytes.size();) {
    std::uint32_t size = 0;
    std::memcpy(&size, &bytes[i + 4], 4);
    if (std::memcmp(&bytes[i], "data", 4) == 0) {
      for (size_t p = i + 8; p + 4 <= bytes.size(); p += 4) {
        std::int16_t l = 0, rr = 0;
        std::memcpy(&l, &bytes[p], 2);
        std::memcpy(&rr, &bytes[p + 2], 2);
        r.left.push_back(float(l) / 32768.0f);
        r.right.push_back(float(rr) / 32768.0f);
      }
      break;
    }
    i += 8 + size;
  }
  return r;
}

AudioClipPtr Tone(float seconds, float amplitude = 0.8f) {
  std::vector<float> s(size_t(seconds * 22050.0f));
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(6.2831853f * 440.0f * float(i) / 22050.0f);
  return AudioClip::Create("tone", std::move(s), 22050);
}

// Polls (updating the device) until the voice is silent; false after `limit` seconds.
bool WaitUntilSilent(AudioDevice& device, VoiceId v, float limit) {
  const auto start = std::chrono::steady_clock::now();
  while (device.isPlaying(v)) {
    if (std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device.Update(0.01f);
  }
  return true;
}

std::unique_ptr<AudioDevice> OpenWaveDevice() {
  auto device = AudioDevice::Create(true);
  EXPECT_EQ(device->backendName(), "openal");
  return device;
}

TEST(AudioDeviceCreateTest, FallsBackToSilentWithAnInfoLine) {
  test::LogCapture logs;
  EXPECT_EQ(AudioDevice::Create(true, "no such sound device")->backendName(), "silent");
  EXPECT_EQ(logs.Count("info: audio: no sound device opened"), 1);
  EXPECT_EQ(AudioDevice::Create(false)->backendName(), "silent");
}

TEST(OpenALDeviceTest, ClipAndOneShotPlayThenStop) {
  test::LogCapture logs;
  auto device = OpenWaveDevice();
  const VoiceId v = device->CreateVoice();
  ASSERT_TRUE(v);
  device->SetClip(v, Tone(0.15f));
  device->Play(v);
  EXPECT_TRUE(device->isPlaying(v));
  EXPECT_TRUE(WaitUntilSilent(*device, v, 3.0f));

  // A one-shot on a voice without a clip plays, leaves the clip alone, and stops.
  const VoiceId w = device->CreateVoice();
  device->PlayOneShot(w, Tone(0.1f));
  EXPECT_TRUE(device->isPlaying(w));
  EXPECT_EQ(device->settings(w).clip, nullptr);
  EXPECT_TRUE(WaitUntilSilent(*device, w, 3.0f));

  // Stop ends a looping clip and its one-shots at once.
  device->SetClip(v, Tone(0.05f));
  device->SetLoop(v, true);
  device->Play(v);
  device->PlayOneShot(v, Tone(2.0f));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  device->Update(0.2f);
  EXPECT_TRUE(device->isPlaying(v));  // looped several times over
  device->SetPitch(v, 0.0f);           // frozen, yet still playing
  device->SetPitch(v, 8.0f);
  device->Stop(v);
  EXPECT_FALSE(device->isPlaying(v));
  device->DestroyVoice(v);
  device->DestroyVoice(w);
  EXPECT_EQ(logs.Count("warning:"), 0) << logs.lines.front();  // no OpenAL error on the way
}

TEST(OpenALDeviceTest, ManyOneShotsStayWithinThePool) {
  auto device = OpenWaveDevice();
  std::vector<VoiceId> voices;
  for (int i = 0; i < 16; ++i) voices.push_back(device->CreateVoice());
  const AudioClipPtr tone = Tone(0.5f);
  for (int round = 0; round < 6; ++round) {
    for (VoiceId v : voices) device->PlayOneShot(v, tone);
  }
  for (VoiceId v : voices) EXPECT_TRUE(device->isPlaying(v));
  device->Update(0.0f);
}

// Plays a tone through a fresh device and returns what reached the speakers.
template <class Setup>
Recording Record(Setup&& setup) {
  {
    auto device = OpenWaveDevice();
    const VoiceId v = device->CreateVoice();
    device->SetClip(v, Tone(0.25f));
    setup(*device, v);
    device->Play(v);
    EXPECT_TRUE(WaitUntilSilent(*device, v, 3.0f));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }  // closing the device finishes the file
  return ReadRecording(g_driver.output);
}

TEST(OpenALDeviceTest, MasterVolumeZeroSilencesOutput) {
  const Recording loud = Record([](AudioDevice&, VoiceId) {});
  const Recording quiet = Record([](AudioDevice& d, VoiceId) { d.SetMasterVolume(0.0f); });
  ASSERT_GT(loud.left.size(), 1000u);
  EXPECT_GT(loud.Peak(), 0.1f);
  EXPECT_LT(quiet.Peak(), 1e-3f);
}

// Left-handed space reaches OpenAL the right way round: a listener facing +x hears a
// voice at +z on its left.
TEST(OpenALDeviceTest, PansInTheGamesSpace) {
  const Recording r = Record([](AudioDevice& d, VoiceId v) {
    VoiceSpatial s;
    s.spatialBlend = 1.0f;
    d.SetSpatial(v, s);
    d.SetListenerRotation(Quat::LookRotation({1, 0, 0}));
    d.SetPosition(v, {0, 0, 5});
  });
  EXPECT_GT(Recording::Energy(r.left), 2.0f * Recording::Energy(r.right));
}

}  // namespace
}  // namespace sky
