// A sound source on a scene object: a clip it plays (looped or not), one-shots over it,
// volume, pitch, and where it sounds from (its object's position, blended between 2-D
// and fully 3-D). It plays through the scene's AudioSystem. Main thread only.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace sky {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  AudioClipPtr clip() const { return clip_; }
  // Changing the clip stops the clip that was playing (one-shots go on).
  void setClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void setVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void setPitch(float pitch);    // 0..8
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool mute() const { return mute_; }
  void setMute(bool mute);
  const VoiceSpatial& spatial() const { return spatial_; }
  // Spatial blend, distances, roll-off and Doppler level.
  void setSpatial(VoiceSpatial spatial);

  // Starts the clip from its beginning when the object first runs.
  bool playOnAwake = false;

  void Play();
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  void Stop();
  // Stops and gives the voice back to the device (the mixer has few); the settings stay,
  // and the next Play or PlayOneShot takes a voice again.
  void Release();
  // True while the source holds a voice of the device.
  bool hasVoice() const;
  // True while the clip or a one-shot plays.
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  VoiceId Voice();  // made on first use
  void PushSettings();

  AudioDevice* device_ = nullptr;
  VoiceId voice_;
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  VoiceSpatial spatial_;
};

// Where the player hears from: the audio system puts the listener on the first enabled
// AudioListener (the main camera carries it).
class AudioListener : public Component {
 public:
  // The first enabled listener, or null.
  static AudioListener* current();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sky
