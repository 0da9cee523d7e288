// The sound output: voices (sound sources) that play clips, and one listener. Two
// backends implement it: OpenAL Soft for real sound and a silent one that keeps the same
// timing without touching any sound library (tests, --headless, machines without a sound
// card). Every query answers the same on both: a voice is playing from Play() until its
// clip has run for length / pitch seconds of the time passed to Update(dt), or until
// Stop(); a looping clip plays until stopped; a one-shot keeps the voice playing while
// it sounds.
//
// Voices are addressed by VoiceId handles; a destroyed voice's handle reads as unknown
// (queries give defaults, changes are ignored with a warning), never as another voice.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_spatial.h"

namespace sky {

struct VoiceId {
  std::uint32_t value = 0;  // 0 = no voice
  explicit operator bool() const { return value != 0; }
  bool operator==(const VoiceId&) const = default;
};

class AudioDevice {
 public:
  // Voices alive at once; the OpenAL backend uses one library source per voice plus a
  // shared pool for one-shots, well inside OpenAL Soft's 256 sources.
  static constexpr int kMaxVoices = 64;
  // One-shots sounding at once on one voice; a further one replaces the oldest.
  static constexpr int kMaxOneShotsPerVoice = 4;

  // OpenAL when `wantSound` and a device opens (`deviceName` empty = the default
  // device), else the silent backend, with an info line saying why.
  static std::unique_ptr<AudioDevice> Create(bool wantSound, const std::string& deviceName = {});
  static std::unique_ptr<AudioDevice> CreateSilent();

  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // "openal" or "silent".
  virtual std::string_view backendName() const = 0;

  // A new voice with default settings (2-D, volume 1, pitch 1), or an empty id with a
  // warning when kMaxVoices are alive or the library refuses.
  VoiceId CreateVoice();
  // Stops and frees the voice; unknown ids are ignored.
  void DestroyVoice(VoiceId id);
  bool exists(VoiceId id) const;
  int voiceCount() const;

  // Changing the clip stops the clip that was playing (one-shots go on); setting the
  // clip it already has changes nothing.
  void SetClip(VoiceId id, AudioClipPtr clip);
  // Starts the clip from its beginning (restarts it if it was playing).
  void Play(VoiceId id);
  // Plays `clip` once over whatever the voice plays, at volume x volumeScale, without
  // changing the voice's clip; the voice's pitch, position and mute apply.
  void PlayOneShot(VoiceId id, AudioClipPtr clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot of the voice.
  void Stop(VoiceId id);
  // True while the clip or a one-shot of the voice plays (muted or not).
  bool isPlaying(VoiceId id) const;
  // Position in the voice's clip, seconds (0 when the clip is not playing).
  float time(VoiceId id) const;

  void SetVolume(VoiceId id, float volume);  // clamped to 0..1
  void SetPitch(VoiceId id, float pitch);    // clamped to 0..8
  void SetLoop(VoiceId id, bool loop);       // takes effect on the clip playing now too
  void SetMute(VoiceId id, bool mute);
  void SetPosition(VoiceId id, Vec3 position);
  void SetVelocity(VoiceId id, Vec3 velocity);
  // Spatial blend, distances, roll-off and Doppler level at once (values are clamped:
  // blend 0..1, distances >= 0 with max >= min, Doppler level 0..10).
  void SetSpatial(VoiceId id, VoiceSpatial spatial);
  // The voice's settings, or defaults for an unknown id.
  const VoiceSettings& settings(VoiceId id) const;
  // How the listener hears the voice now (gain without master volume).
  VoiceMix mix(VoiceId id) const;
  // The gain the voice reaches the speakers with: mix gain x master volume. One-shots
  // play at this x their volume scale.
  float audibleGain(VoiceId id) const { return mix(id).gain * listener_.masterVolume; }

  void SetListenerPosition(Vec3 position);
  void SetListenerRotation(Quat rotation);
  void SetListenerVelocity(Vec3 velocity);
  // Clamped to 0..1; 0 silences every voice (they keep playing and keep time).
  void SetMasterVolume(float volume);
  const ListenerState& listener() const { return listener_; }

  // Advances playback by `dt` seconds (the engine passes its frame time) and refreshes
  // gains, Doppler and directions. A negative or non-finite dt is ignored with a warning.
  void Update(float dt);

 protected:
  AudioDevice() = default;

  // Backend hooks; `slot` is 0..kMaxVoices-1 and always names a live voice.
  virtual bool BackendCreateVoice(int slot) = 0;
  virtual void BackendDestroyVoice(int slot) = 0;
  virtual void BackendSetClip(int slot) = 0;  // stop the clip playing, take the new one
  virtual void BackendPlay(int slot) = 0;
  virtual void BackendPlayOneShot(int slot, const AudioClipPtr& clip, float volumeScale) = 0;
  virtual void BackendStop(int slot) = 0;
  virtual void BackendSettingsChanged(int slot) = 0;  // volume, pitch, loop, mute, 3-D
  virtual void BackendListenerChanged() = 0;
  virtual bool BackendIsPlaying(int slot) const = 0;
  virtual float BackendTime(int slot) const = 0;
  virtual void BackendUpdate(float dt) = 0;

  const VoiceSettings& slotSettings(int slot) const { return slots_[size_t(slot)].settings; }
  bool slotAlive(int slot) const { return slots_[size_t(slot)].alive; }

 private:
  struct Slot {
    bool alive = false;
    std::uint32_t generation = 0;
    VoiceSettings settings;
  };
  // Slot of a live voice, or -1 (with a warning naming `what` when `what` is given).
  int Find(VoiceId id, const char* what) const;

  std::array<Slot, kMaxVoices> slots_{};
  ListenerState listener_;
};

}  // namespace sky
