/*
 * Holds the part of sound output that the backends share: handing out voice handles, checking and
 * clamping settings, and choosing a backend. A call on a voice first resolves its handle to a
 * slot, then stores the cleaned value, then tells the backend through a hook, so the hook finds
 * the new settings already in place. Queries pass no label to the lookup and so stay silent on
 * unknown voices, while changes other than destroying log a warning. Listener state takes the same
 * path without a handle.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/openal_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/log.h"

namespace sky {

namespace {

// Slot 3 at generation 2 gives the id (2 << 8) | 4 = 516. Storing slot + 1 keeps 0 free to mean no
// voice, and limits kMaxVoices to 255.
constexpr std::uint32_t kSlotBits = 8;  // low bits: slot + 1; high bits: generation

// Infinity becomes 0, not 1, and NaN is caught here because std::clamp would let it through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// One bad component zeroes the whole vector, not just that component.
Vec3 Finite(Vec3 v) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return v;
  log::Warning("audio: non-finite vector ignored, using zero");
  return Vec3::zero();
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Create(bool wantSound, const std::string& deviceName) {
  if (!wantSound) {
    log::Info("audio: sound off, using the silent backend");
    return CreateSilent();
  }
  if (auto device = CreateOpenALAudioDevice(deviceName)) return device;
  log::Info("audio: no sound device opened" +
            (deviceName.empty() ? std::string() : " ('" + deviceName + "')") +
            ", using the silent backend");
  return CreateSilent();
}

std::unique_ptr<AudioDevice> AudioDevice::CreateSilent() { return std::make_unique<SilentAudioDevice>(); }

AudioDevice::~AudioDevice() = default;

// Undoes the packing: 516 & 255 is 4, so slot 3, and 516 >> 8 is generation 2. An empty id gives
// slot -1 and fails the range test. The generation must match too, so an old handle does not reach
// a newer voice in the same slot.
int AudioDevice::Find(VoiceId id, const char* what) const {
  const int slot = int(id.value & ((1u << kSlotBits) - 1)) - 1;
  if (slot >= 0 && slot < kMaxVoices && slots_[size_t(slot)].alive &&
      slots_[size_t(slot)].generation == (id.value >> kSlotBits)) {
    return slot;
  }
  if (what != nullptr) log::Warning(std::string("audio: ") + what + " on an unknown voice, ignored");
  return -1;
}

VoiceId AudioDevice::CreateVoice() {
  for (int i = 0; i < kMaxVoices; ++i) {
    Slot& s = slots_[size_t(i)];
    if (s.alive) continue;
    // Reset before the backend hook, so the backend starts from default settings.
    s.settings = VoiceSettings{};
    if (!BackendCreateVoice(i)) {
      log::Warning("audio: the sound library refused a new voice");
      return {};
    }
    // Marked alive only after the backend agrees; a refusal leaves the slot free and its
    // generation unchanged.
    s.alive = true;
    // Masked to the 24 bits an id can carry, so that the comparison in Find still matches after a
    // wrap.
    s.generation = (s.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
    return VoiceId{(s.generation << kSlotBits) | std::uint32_t(i + 1)};
  }
  log::Warning("audio: all " + std::to_string(kMaxVoices) + " voices are in use, no new voice");
  return {};
}

void AudioDevice::DestroyVoice(VoiceId id) {
  const int slot = Find(id, nullptr);
  if (slot < 0) return;
  // The backend lets go first, while the slot still holds its clip; resetting the settings then
  // drops the slot's reference to it.
  BackendDestroyVoice(slot);
  slots_[size_t(slot)].alive = false;
  slots_[size_t(slot)].settings = VoiceSettings{};
}

bool AudioDevice::exists(VoiceId id) const { return Find(id, nullptr) >= 0; }

int AudioDevice::voiceCount() const {
  return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.alive; }));
}

void AudioDevice::SetClip(VoiceId id, AudioClipPtr clip) {
  const int slot = Find(id, "set clip");
  if (slot < 0) return;
  VoiceSettings& s = slots_[size_t(slot)].settings;
  // Compares pointers, so a different clip object with equal samples still counts as a change.
  if (s.clip == clip) return;
  s.clip = std::move(clip);
  BackendSetClip(slot);
}

void AudioDevice::Play(VoiceId id) {
  const int slot = Find(id, "play");
  if (slot < 0) return;
  const VoiceSettings& s = slots_[size_t(slot)].settings;
  if (!s.clip) {
    log::Warning("audio: play on a voice without a clip, ignored");
    return;
  }
  // A clip without samples has nothing to start, so the voice is stopped and the backend is not
  // asked to play it. Only the count is read, which does not make a deferred clip's samples.
  if (s.clip->sampleCount() == 0) {
    BackendStop(slot);
    return;
  }
  BackendPlay(slot);
}

void AudioDevice::PlayOneShot(VoiceId id, AudioClipPtr clip, float volumeScale) {
  const int slot = Find(id, "play one-shot");
  if (slot < 0) return;
  if (!clip) {
    log::Warning("audio: one-shot without a clip, ignored");
    return;
  }
  if (clip->sampleCount() == 0) return;
  // Only negative and non-finite scales are replaced; values above 1 pass through to the backend.
  if (!std::isfinite(volumeScale) || volumeScale < 0.0f) {
    log::Warning("audio: one-shot volume scale out of range, using 1");
    volumeScale = 1.0f;
  }
  BackendPlayOneShot(slot, clip, volumeScale);
}

void AudioDevice::Stop(VoiceId id) {
  const int slot = Find(id, "stop");
  if (slot >= 0) BackendStop(slot);
}

bool AudioDevice::isPlaying(VoiceId id) const {
  const int slot = Find(id, nullptr);
  return slot >= 0 && BackendIsPlaying(slot);
}

float AudioDevice::time(VoiceId id) const {
  const int slot = Find(id, nullptr);
  return slot >= 0 ? BackendTime(slot) : 0.0f;
}

void AudioDevice::SetVolume(VoiceId id, float volume) {
  const int slot = Find(id, "set volume");
  if (slot < 0) return;
  slots_[size_t(slot)].settings.volume = Clamp01(volume);
  BackendSettingsChanged(slot);
}

void AudioDevice::SetPitch(VoiceId id, float pitch) {
  const int slot = Find(id, "set pitch");
  if (slot < 0) return;
  // A bad pitch keeps the old one, unlike a bad volume, which becomes 0.
  if (!std::isfinite(pitch)) {
    log::Warning("audio: non-finite pitch ignored");
    return;
  }
  slots_[size_t(slot)].settings.pitch = std::clamp(pitch, 0.0f, 8.0f);
  BackendSettingsChanged(slot);
}

void AudioDevice::SetLoop(VoiceId id, bool loop) {
  const int slot = Find(id, "set loop");
  if (slot < 0) return;
  slots_[size_t(slot)].settings.loop = loop;
  BackendSettingsChanged(slot);
}

void AudioDevice::SetMute(VoiceId id, bool mute) {
  const int slot = Find(id, "set mute");
  if (slot < 0) return;
  slots_[size_t(slot)].settings.mute = mute;
  BackendSettingsChanged(slot);
}

void AudioDevice::SetPosition(VoiceId id, Vec3 position) {
  const int slot = Find(id, "set position");
  if (slot < 0) return;
  slots_[size_t(slot)].settings.position = Finite(position);
  BackendSettingsChanged(slot);
}

void AudioDevice::SetVelocity(VoiceId id, Vec3 velocity) {
  const int slot = Find(id, "set velocity");
  if (slot < 0) return;
  slots_[size_t(slot)].settings.velocity = Finite(velocity);
  BackendSettingsChanged(slot);
}

void AudioDevice::SetSpatial(VoiceId id, VoiceSpatial spatial) {
  const int slot = Find(id, "set 3-D settings");
  if (slot < 0) return;
  // Replaces NaN and infinity before std::max and std::clamp, whose comparisons can't be relied on
  // to remove NaN.
  auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
  spatial.spatialBlend = Clamp01(spatial.spatialBlend);
  spatial.minDistance = std::max(finiteOr(spatial.minDistance, 1.0f), 0.0f);
  // Needs minDistance already cleaned, since it is the lower bound here: a minimum of 10 with a
  // maximum of 5 gives a maximum of 10.
  spatial.maxDistance = std::max(finiteOr(spatial.maxDistance, 500.0f), spatial.minDistance);
  spatial.dopplerLevel = std::clamp(finiteOr(spatial.dopplerLevel, 1.0f), 0.0f, 10.0f);
  for (float& g : spatial.customCurve) g = Clamp01(g);
  if (spatial.rolloff == AudioRolloff::Custom && spatial.customCurve.empty()) {
    log::Warning("audio: custom roll-off without curve samples, the voice will not fade");
  }
  slots_[size_t(slot)].settings.spatial = std::move(spatial);
  BackendSettingsChanged(slot);
}

const VoiceSettings& AudioDevice::settings(VoiceId id) const {
  // Static so that the returned reference stays valid for an unknown id. For a live voice the
  // reference points into the slot, so it shows later changes and reads as defaults once the voice
  // is destroyed.
  static const VoiceSettings kDefaults;
  const int slot = Find(id, nullptr);
  return slot >= 0 ? slots_[size_t(slot)].settings : kDefaults;
}

// An unknown id is mixed with the default settings, so the result is that of a default voice and
// not necessarily silence.
VoiceMix AudioDevice::mix(VoiceId id) const { return ComputeVoiceMix(settings(id), listener_); }

void AudioDevice::SetListenerPosition(Vec3 position) {
  listener_.position = Finite(position);
  BackendListenerChanged();
}

void AudioDevice::SetListenerRotation(Quat rotation) {
  // Normalised first and tested afterwards, so a rotation that can't be normalised to finite
  // values is caught too. The previous rotation then stays.
  const Quat n = rotation.normalized();
  if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || !std::isfinite(n.w)) {
    log::Warning("audio: invalid listener rotation ignored");
    return;
  }
  listener_.rotation = n;
  BackendListenerChanged();
}

void AudioDevice::SetListenerVelocity(Vec3 velocity) {
  listener_.velocity = Finite(velocity);
  BackendListenerChanged();
}

void AudioDevice::SetMasterVolume(float volume) {
  listener_.masterVolume = Clamp01(volume);
  BackendListenerChanged();
}

void AudioDevice::Update(float dt) {
  // A step of 0 passes and still reaches the backend, so a paused frame can refresh gains and
  // directions.
  if (!std::isfinite(dt) || dt < 0.0f) {
    log::Warning("audio: update with a negative or non-finite time step ignored");
    return;
  }
  BackendUpdate(dt);
}

}  // namespace sky
