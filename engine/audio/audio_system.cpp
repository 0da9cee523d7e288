/*
 * Owns the audio device and keeps the list of sources that have taken a voice from it. Each frame
 * it copies object positions to those voices and the listener, then advances the device. Sources
 * and the system point at each other, so each side unhooks itself when it is destroyed.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace sky {

AudioSystem* AudioSystem::active_ = nullptr;

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : AudioDevice::CreateSilent()) {
  active_ = this;
}

AudioSystem::~AudioSystem() {
  // Sources that outlive the system forget its device rather than reach into freed memory.
  for (AudioSource* s : sources_) {
    s->device_ = nullptr;
    s->voice_ = {};
  }
  // A system made later may already be the active one, and must stay so.
  if (active_ == this) active_ = nullptr;
}

AudioDevice& AudioSystem::CurrentDevice() {
  if (active_) return *active_->device_;
  static std::unique_ptr<AudioDevice> standIn = AudioDevice::CreateSilent();
  return *standIn;
}

void AudioSystem::Join(AudioSource* source) {
  // A source joins again each time it takes a new voice, so repeats are dropped.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Leave(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::OnEffects(float) {
  for (AudioSource* s : sources_)
    if (s->device_ == device_.get() && s->voice_) device_->SetPosition(s->voice_, s->transform().position());
  if (AudioListener* l = AudioListener::current()) {
    device_->SetListenerPosition(l->transform().position());
    device_->SetListenerRotation(l->transform().rotation());
  }
  // Comes last, so that the device works with this frame's positions.
  device_->Update(Time::unscaledDeltaTime());
}

}  // namespace sky
