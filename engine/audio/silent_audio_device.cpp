/*
 * Imitates playback by counting seconds: starting a clip or one-shot sets its position to 0, and
 * BackendUpdate moves it on until the clip's length is reached. State lies in playback_ by voice
 * slot, and is reset when a voice is made or destroyed so that a reused slot starts empty.
 */
#include "engine/audio/silent_audio_device.h"

#include <cmath>

namespace sky {

bool SilentAudioDevice::BackendCreateVoice(int slot) {
  playback_[size_t(slot)] = Playback{};
  return true;
}

void SilentAudioDevice::BackendDestroyVoice(int slot) { playback_[size_t(slot)] = Playback{}; }

// The one-shots are left alone, so they go on when the clip changes.
void SilentAudioDevice::BackendSetClip(int slot) {
  playback_[size_t(slot)].playing = false;
  playback_[size_t(slot)].position = 0;
}

void SilentAudioDevice::BackendPlay(int slot) {
  playback_[size_t(slot)].playing = true;
  playback_[size_t(slot)].position = 0;
}

void SilentAudioDevice::BackendPlayOneShot(int slot, const AudioClipPtr& clip, float) {
  auto& shots = playback_[size_t(slot)].oneShots;
  if (int(shots.size()) >= kMaxOneShotsPerVoice) shots.erase(shots.begin());  // oldest goes
  shots.push_back(OneShot{clip, 0.0f});
}

void SilentAudioDevice::BackendStop(int slot) {
  Playback& p = playback_[size_t(slot)];
  p.playing = false;
  p.position = 0;
  p.oneShots.clear();
}

bool SilentAudioDevice::BackendIsPlaying(int slot) const {
  const Playback& p = playback_[size_t(slot)];
  return p.playing || !p.oneShots.empty();
}

float SilentAudioDevice::BackendTime(int slot) const {
  const Playback& p = playback_[size_t(slot)];
  return p.playing ? p.position : 0.0f;
}

void SilentAudioDevice::BackendUpdate(float dt) {
  for (int slot = 0; slot < kMaxVoices; ++slot) {
    if (!slotAlive(slot)) continue;
    const VoiceSettings& s = slotSettings(slot);
    Playback& p = playback_[size_t(slot)];
    // Pitch scales the clip time: 0.5 s at pitch 2 moves 1 s on, and at pitch 0 the position
    // stands still.
    const float advance = dt * s.pitch;
    if (p.playing && s.clip) {
      const float length = s.clip->length();
      p.position += advance;
      if (p.position >= length) {
        // A clip of length 0 ends even when looped, as fmod by zero gives no number.
        if (s.loop && length > 0.0f) {
          // Keeps the overshoot so loops stay in time: 2.3 s in a 2 s clip becomes 0.3 s.
          p.position = std::fmod(p.position, length);
        } else {
          p.playing = false;
          p.position = 0;
        }
      }
    }
    for (size_t i = 0; i < p.oneShots.size();) {
      OneShot& shot = p.oneShots[i];
      shot.position += advance;
      if (shot.position >= shot.clip->length()) {
        // The next one-shot moves into place i, so i is not advanced.
        p.oneShots.erase(p.oneShots.begin() + std::ptrdiff_t(i));
      } else {
        ++i;
      }
    }
  }
}

}  // namespace sky
