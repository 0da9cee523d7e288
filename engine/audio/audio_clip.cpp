#include "engine/audio/audio_clip.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace sky {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                                   int sampleRate, bool loopHint) {
  if (sampleRate < 8000 || sampleRate > 192000) {
    log::Warning("audio clip '" + name + "': sample rate " + std::to_string(sampleRate) +
                 " Hz is out of range, using 44100");
    sampleRate = 44100;
  }
  int bad = 0, clamped = 0;
  for (float& s : samples) {
    if (!std::isfinite(s)) {
      s = 0.0f;
      ++bad;
    } else if (s > 1.0f || s < -1.0f) {
      s = s > 1.0f ? 1.0f : -1.0f;
      ++clamped;
    }
  }
  if (bad > 0) log::Warning("audio clip '" + name + "': " + std::to_string(bad) + " non-finite samples set to 0");
  if (clamped > 0) log::Warning("audio clip '" + name + "': " + std::to_string(clamped) + " samples clamped to -1..1");
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), sampleRate, loopHint));
}

}  // namespace sky
