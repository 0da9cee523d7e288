// The silent backend: keeps every voice's playback time from the time passed to
// Update(dt) and never touches a sound library. Used by tests, --headless runs and
// machines without a sound device. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_device.h"

namespace sky {

class SilentAudioDevice final : public AudioDevice {
 public:
  SilentAudioDevice() = default;
  std::string_view backendName() const override { return "silent"; }

 protected:
  bool BackendCreateVoice(int slot) override;
  void BackendDestroyVoice(int slot) override;
  void BackendSetClip(int slot) override;
  void BackendPlay(int slot) override;
  void BackendPlayOneShot(int slot, const AudioClipPtr& clip, float volumeScale) override;
  void BackendStop(int slot) override;
  void BackendSettingsChanged(int) override {}
  void BackendListenerChanged() override {}
  bool BackendIsPlaying(int slot) const override;
  float BackendTime(int slot) const override;
  void BackendUpdate(float dt) override;

 private:
  struct OneShot {
    AudioClipPtr clip;
    float position = 0;  // seconds into the clip
  };
  struct Playback {
    bool playing = false;   // the voice's own clip
    float position = 0;     // seconds into the voice's clip
    std::vector<OneShot> oneShots;
  };
  std::array<Playback, kMaxVoices> playback_{};
};

}  // namespace sky
