// The gain, Doppler pitch factor and direction of a voice as heard by the listener. Both
// backends work from these figures, so distance fading is ours and not the library's.
#pragma once

#include "engine/audio/audio_settings.h"

namespace sky {

struct VoiceMix {
  float gain = 1.0f;        // voice volume x mute x distance roll-off (master volume excluded)
  float pitchFactor = 1.0f; // Doppler shift to multiply the voice pitch by
  // Where the sound comes from in the listener's frame (left-handed: x right, y up,
  // z ahead), with length at most 1; zero = centred (a 2-D voice).
  Vec3 direction;
  float distance = 0.0f;    // metres from the listener
};

// Speed of sound used for Doppler, metres per second.
inline constexpr float kSpeedOfSound = 343.3f;

// Roll-off gain 0..1 at `distance` metres for a fully 3-D voice.
float RolloffGain(const VoiceSpatial& spatial, float distance);

VoiceMix ComputeVoiceMix(const VoiceSettings& voice, const ListenerState& listener);

}  // namespace sky
