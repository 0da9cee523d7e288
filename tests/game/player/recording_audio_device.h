// A sound device for tests that remembers every one-shot it was asked to play, with the
// game time of the request, and otherwise behaves like a device where nothing sounds.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/time/time.h"

namespace sky::game::test {

class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Shot {
    std::string clip;
    double time = 0;  // game time of the request, seconds
    float volumeScale = 1;
  };
  std::vector<Shot> shots;

  std::string_view backendName() const override { return "recording"; }

 protected:
  bool BackendCreateVoice(int) override { return true; }
  void BackendDestroyVoice(int) override {}
  void BackendSetClip(int) override {}
  void BackendPlay(int) override {}
  void BackendPlayOneShot(int, const AudioClipPtr& clip, float volumeScale) override {
    shots.push_back({clip ? clip->name() : std::string(), Time::time(), volumeScale});
  }
  void BackendStop(int) override {}
  void BackendSettingsChanged(int) override {}
  void BackendListenerChanged() override {}
  bool BackendIsPlaying(int) const override { return false; }
  float BackendTime(int) const override { return 0; }
  void BackendUpdate(float) override {}
};

}  // namespace sky::game::test
