/*
 * Keeps a source's settings in its own fields and mirrors them onto a device voice taken at the
 * first play. Setters store the value and forward it only while a voice is held; values set
 * earlier reach the device through PushSettings when Voice() makes one. Taking a voice also joins
 * the active AudioSystem, which then moves the voice each frame and clears device_ and voice_ when
 * it is destroyed. The listeners form one list in enabling order, whose front is the current one.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/game_object.h"

#include <algorithm>
#include <vector>

namespace sky {

AudioSource::~AudioSource() {
  if (device_ && voice_) device_->DestroyVoice(voice_);
  if (AudioSystem::active()) AudioSystem::active()->Leave(this);
}

// Makes a new voice when the current device is not the one used last time, or when the device no
// longer knows the id. Callers test the id before playing on it.
VoiceId AudioSource::Voice() {
  AudioDevice& device = AudioSystem::CurrentDevice();
  if (device_ != &device || !device.exists(voice_)) {
    device_ = &device;
    voice_ = device.CreateVoice();
    PushSettings();
    if (AudioSystem::active()) AudioSystem::active()->Join(this);
  }
  return voice_;
}

// The position goes along with the settings so that a first sound starts at the object without
// waiting for the next OnEffects.
void AudioSource::PushSettings() {
  if (!device_ || !voice_) return;
  device_->SetClip(voice_, clip_);
  device_->SetVolume(voice_, volume_);
  device_->SetPitch(voice_, pitch_);
  device_->SetLoop(voice_, loop_);
  device_->SetMute(voice_, mute_);
  device_->SetSpatial(voice_, spatial_);
  device_->SetPosition(voice_, transform().position());
}

void AudioSource::setClip(AudioClipPtr clip) {
  clip_ = std::move(clip);
  if (device_ && voice_) device_->SetClip(voice_, clip_);
}

void AudioSource::setVolume(float volume) {
  volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  if (device_ && voice_) device_->SetVolume(voice_, volume_);
}

void AudioSource::setPitch(float pitch) {
  pitch_ = pitch < 0 ? 0 : (pitch > 8 ? 8 : pitch);
  if (device_ && voice_) device_->SetPitch(voice_, pitch_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (device_ && voice_) device_->SetLoop(voice_, loop_);
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  if (device_ && voice_) device_->SetMute(voice_, mute_);
}

void AudioSource::setSpatial(VoiceSpatial spatial) {
  spatial_ = std::move(spatial);
  if (device_ && voice_) device_->SetSpatial(voice_, spatial_);
}

void AudioSource::Play() {
  VoiceId v = Voice();
  if (v) device_->Play(v);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) return;
  VoiceId v = Voice();
  if (v) device_->PlayOneShot(v, std::move(clip), volumeScale);
}

void AudioSource::Stop() {
  if (device_ && device_->exists(voice_)) device_->Stop(voice_);
}

// The source stays in the system's list, where OnEffects skips it because its id is empty; Join
// ignores the repeat when a voice is taken again.
void AudioSource::Release() {
  if (device_ && device_->exists(voice_)) device_->DestroyVoice(voice_);
  voice_ = {};
}

bool AudioSource::hasVoice() const { return device_ && device_->exists(voice_); }

bool AudioSource::isPlaying() const { return device_ && device_->exists(voice_) && device_->isPlaying(voice_); }

float AudioSource::time() const { return device_ && device_->exists(voice_) ? device_->time(voice_) : 0.0f; }

void AudioSource::Start() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (device_ && device_->exists(voice_)) device_->DestroyVoice(voice_);
  // The empty id keeps the destructor from destroying the same voice a second time.
  voice_ = {};
  if (AudioSystem::active()) AudioSystem::active()->Leave(this);
}

namespace {
std::vector<AudioListener*>& Listeners() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}
}  // namespace

AudioListener* AudioListener::current() { return Listeners().empty() ? nullptr : Listeners().front(); }
void AudioListener::OnEnable() { Listeners().push_back(this); }
void AudioListener::OnDisable() {
  auto& l = Listeners();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace sky
