// The sound part of the frame: in the effects stage (after animation has posed this
// frame's bones) it moves every source's voice to its object, puts the listener on the first enabled AudioListener and advances the device by
// real frame time (sound goes on while the game is paused at time scale 0, as the menus'
// music must). Sources reach the device through AudioSystem::active(); with none, a
// process-wide silent device stands in. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/scene/scene_system.h"

namespace sky {

class AudioSource;

class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* active() { return active_; }
  // The device sources play on: the active system's, else the silent stand-in.
  static AudioDevice& CurrentDevice();

  AudioDevice& device() { return *device_; }
  // The listener's master volume, 0..1 (0 silences everything).
  void SetMasterVolume(float volume) { device_->SetMasterVolume(volume); }
  float masterVolume() const { return device_->listener().masterVolume; }

  void OnEffects(float deltaTime) override;

 private:
  friend class AudioSource;
  void Join(AudioSource* source);
  void Leave(AudioSource* source);

  static AudioSystem* active_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
};

}  // namespace sky
