// Plain settings of a voice (a sound source) and of the listener, shared by every audio
// backend. Space is the game's: left-handed, metres, x right, y up, z forward.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky {

// How a fully 3-D voice fades with distance between its min and max distance.
enum class AudioRolloff {
  Logarithmic,  // gain = minDistance / distance, held at its value beyond maxDistance
  Linear,       // 1 at minDistance falling straight to 0 at maxDistance
  Custom,       // curve samples, evenly spaced from distance 0 to maxDistance
};

// The 3-D part of a voice; the defaults are a 2-D voice.
struct VoiceSpatial {
  float spatialBlend = 0.0f;  // 0 = 2-D (no attenuation, centred), 1 = fully 3-D
  float minDistance = 1.0f;   // metres; closer than this the voice is at full gain
  float maxDistance = 500.0f; // metres; beyond this the roll-off stops changing
  AudioRolloff rolloff = AudioRolloff::Logarithmic;
  // Gains 0..1 for AudioRolloff::Custom, evenly spaced over 0..maxDistance; empty = 1.
  std::vector<float> customCurve;
  float dopplerLevel = 1.0f;  // 0 = no Doppler shift, 1 = physical, larger exaggerates
};

struct VoiceSettings {
  AudioClipPtr clip;          // the clip Play() starts; may be empty
  float volume = 1.0f;        // 0..1
  float pitch = 1.0f;         // playback speed factor, 0..8 (2 = an octave up, twice as fast)
  bool loop = false;          // the clip restarts at its end until stopped
  bool mute = false;          // plays on silently (time and is-playing go on)
  Vec3 position;              // world position, metres
  Vec3 velocity;              // metres per second, for Doppler
  VoiceSpatial spatial;
};

struct ListenerState {
  Vec3 position;                      // metres
  Quat rotation = Quat::identity();   // the listener faces rotation * forward
  Vec3 velocity;                      // metres per second, for Doppler
  float masterVolume = 1.0f;          // 0..1; 0 silences everything
};

}  // namespace sky
