/*
 * Turns a voice's settings and the listener's state into the gain, direction and pitch factor to
 * play it with. ComputeVoiceMix measures the distance, gets the fully 3-D gain from RolloffGain
 * and blends each figure towards its 2-D value by spatialBlend. Neither function keeps state.
 */
#include "engine/audio/audio_spatial.h"

#include <algorithm>
#include <cmath>

namespace sky {

float RolloffGain(const VoiceSpatial& s, float distance) {
  // The floor keeps the divisions below away from zero, and maxD is never less than minD.
  const float minD = std::max(s.minDistance, 1e-3f);
  const float maxD = std::max(s.maxDistance, minD);
  const float d = std::clamp(distance, 0.0f, maxD);
  switch (s.rolloff) {
    case AudioRolloff::Logarithmic:
      // With minDistance 1, a voice 4 m away gets 0.25.
      return d <= minD ? 1.0f : minD / d;
    case AudioRolloff::Linear:
      if (d <= minD) return 1.0f;
      if (maxD <= minD) return 0.0f;
      return 1.0f - (d - minD) / (maxD - minD);
    case AudioRolloff::Custom: {
      const auto& c = s.customCurve;
      if (c.empty()) return 1.0f;
      if (c.size() == 1 || maxD <= 0.0f) return std::clamp(c.front(), 0.0f, 1.0f);
      // Five samples over 100 m at distance 30 give x = 1.2: 80% of c[1] plus 20% of c[2].
      const float x = d / maxD * float(c.size() - 1);
      // At maxD x is the last index, so i stops one earlier to keep c[i + 1] in range.
      const size_t i = std::min(size_t(x), c.size() - 2);
      const float f = x - float(i);
      return std::clamp(c[i] + (c[i + 1] - c[i]) * f, 0.0f, 1.0f);
    }
  }
  return 1.0f;
}

VoiceMix ComputeVoiceMix(const VoiceSettings& v, const ListenerState& l) {
  VoiceMix mix;
  const float blend = std::clamp(v.spatial.spatialBlend, 0.0f, 1.0f);
  const Vec3 toVoice = v.position - l.position;
  mix.distance = toVoice.magnitude();
  const float base = v.mute ? 0.0f : std::clamp(v.volume, 0.0f, 1.0f);
  const float roll = RolloffGain(v.spatial, mix.distance);
  // A roll-off of 0.2 at blend 0.5 gives 1 - 0.8 * 0.5 = 0.6 of the base gain.
  mix.gain = base * (1.0f + (roll - 1.0f) * blend);

  if (blend > 0.0f && mix.distance > 1e-4f) {
    // Direction in the listener's frame, pulled towards straight ahead (centred) as the
    // voice becomes less spatial.
    const Vec3 local = l.rotation.inverse() * (toVoice / mix.distance);
    const Vec3 ahead = Vec3::forward();
    const Vec3 d = ahead + (local - ahead) * blend;
    mix.direction = blend >= 1.0f ? local : d.normalized() * blend;

    // Doppler: velocities along the line from the voice to the listener, limited below
    // the speed of sound so the factor stays finite.
    const float level = std::max(v.spatial.dopplerLevel, 0.0f);
    if (level > 0.0f) {
      const Vec3 voiceToListener = (toVoice / mix.distance) * -1.0f;
      const float limit = kSpeedOfSound * 0.95f;
      const float vl = std::clamp(Dot(l.velocity, voiceToListener) * level, -limit, limit);
      const float vs = std::clamp(Dot(v.velocity, voiceToListener) * level, -limit, limit);
      // A voice nearing a still listener at 34.33 m/s gives 343.3 / 308.97, about 1.11, so it
      // sounds higher.
      const float shift = (kSpeedOfSound - vl) / (kSpeedOfSound - vs);
      mix.pitchFactor = std::clamp(1.0f + (shift - 1.0f) * blend, 0.25f, 4.0f);
    }
  }
  return mix;
}

}  // namespace sky
