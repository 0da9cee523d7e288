// OpenAL does the mixing, resampling and panning; distance fading and Doppler are ours
// (audio_spatial.h), so both backends agree. Every source is listener-relative: its
// position is the direction computed in the listener's frame, converted from our
// left-handed space to OpenAL's right-handed one by negating z. The library's distance
// model and Doppler are switched off.
#include "engine/audio/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace sky {

namespace {

// Library sources shared by every voice's one-shots.
constexpr int kOneShotPool = 32;

// Each voice owns one library source, found by its slot, for its own clip; one-shots borrow
// sources from a shared pool and carry the slot of the voice that started them. Sample data is
// uploaded once per clip and shared through buffers_. Settings reach the library through Apply,
// which handles a voice together with its one-shots.
class OpenALAudioDevice final : public AudioDevice {
 public:
  // Takes over both handles; the destructor destroys the context and closes the device.
  OpenALAudioDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  ~OpenALAudioDevice() override;

  bool Init();
  std::string_view backendName() const override { return "openal"; }

 protected:
  bool BackendCreateVoice(int slot) override;
  void BackendDestroyVoice(int slot) override;
  void BackendSetClip(int slot) override;
  void BackendPlay(int slot) override;
  void BackendPlayOneShot(int slot, const AudioClipPtr& clip, float volumeScale) override;
  void BackendStop(int slot) override;
  void BackendSettingsChanged(int slot) override;
  void BackendListenerChanged() override;
  bool BackendIsPlaying(int slot) const override;
  float BackendTime(int slot) const override;
  void BackendUpdate(float dt) override;

 private:
  struct OneShotSource {
    ALuint source = 0;
    int owner = -1;           // voice slot, -1 = free
    AudioClipPtr clip;        // keeps the buffer's clip alive while it plays
    float volumeScale = 1.0f;
    std::uint64_t started = 0;  // order of starting, to find the oldest
  };
  struct CachedBuffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  void MakeCurrent() const;
  void CheckError(const char* what) const;
  ALuint BufferFor(const AudioClipPtr& clip);
  void Apply(int slot);  // gains, pitch and direction of the voice and its one-shots
  void ApplyTo(ALuint source, const VoiceMix& mix, float pitch, float volumeScale);
  bool SourcePlaying(ALuint source) const;
  void Release(OneShotSource& shot);
  void PurgeBuffers();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  // Indexed by voice slot; 0 means the slot has no source.
  std::array<ALuint, kMaxVoices> voiceSources_{};
  std::vector<OneShotSource> oneShots_;
  // Keyed by the clip's address, which can be reused after a clip is gone; the weak pointer in the
  // entry tells the old clip from a new one.
  std::unordered_map<const AudioClip*, CachedBuffer> buffers_;
  std::uint64_t oneShotCounter_ = 0;
  mutable bool reportedError_ = false;
};

// Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached to a
// source. The context must stop being current before it is destroyed, and the device can close
// only after its context is gone.
OpenALAudioDevice::~OpenALAudioDevice() {
  MakeCurrent();
  for (ALuint& s : voiceSources_) {
    if (s != 0) {
      alSourceStop(s);
      alDeleteSources(1, &s);
    }
  }
  for (OneShotSource& o : oneShots_) {
    alSourceStop(o.source);
    alDeleteSources(1, &o.source);
  }
  for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenALAudioDevice::Init() {
  MakeCurrent();
  alDistanceModel(AL_NONE);
  alDopplerFactor(0.0f);
  alListenerf(AL_GAIN, 1.0f);
  for (int i = 0; i < kOneShotPool; ++i) {
    OneShotSource o;
    alGenSources(1, &o.source);
    // The library may offer fewer sources than kOneShotPool; the pool then works with those it
    // got, and Init fails only if there are none.
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(o.source, AL_SOURCE_RELATIVE, AL_TRUE);
    oneShots_.push_back(o);
  }
  if (oneShots_.empty()) return false;
  const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  log::Info(std::string("audio: OpenAL device '") + (name ? name : "?") + "'");
  return true;
}

// The current context is shared by the whole process, so each backend entry point selects its own
// before making library calls.
void OpenALAudioDevice::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// alGetError also clears the error, so one left by an earlier unchecked call is reported under the
// name given here.
void OpenALAudioDevice::CheckError(const char* what) const {
  const ALenum err = alGetError();
  if (err != AL_NO_ERROR && !reportedError_) {
    reportedError_ = true;  // once: a broken device would otherwise flood the log
    const ALchar* text = alGetString(err);
    log::Warning(std::string("audio: OpenAL error in ") + what + ": " + (text ? text : "?"));
  }
}

// Returns the clip's buffer, uploading the samples on first use. The clip must not be null.
ALuint OpenALAudioDevice::BufferFor(const AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // An expired entry locks to null, which never equals the clip asked for, so a stale buffer is
    // not handed out.
    if (it->second.clip.lock() == clip) return it->second.buffer;
    // A new clip at the address of one that is gone: its buffer is free (nothing plays
    // a clip nobody holds).
    alDeleteBuffers(1, &it->second.buffer);
    buffers_.erase(it);
  }
  std::vector<std::int16_t> pcm(clip->samples().size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Clamping first keeps the value within 16 bits: 0.5 becomes 16383, and 1.7 is held at 32767.
    pcm[i] = std::int16_t(std::clamp(clip->samples()[i], -1.0f, 1.0f) * 32767.0f);
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // OpenAL copies the data, so pcm may go when the function returns. The size is in bytes, two per
  // sample.
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)),
               ALsizei(clip->sampleRate()));
  CheckError("buffer upload");
  buffers_[clip.get()] = CachedBuffer{clip, buffer};
  return buffer;
}

// Frees the buffers of clips that nobody holds any more. A sounding one-shot holds its clip in
// OneShotSource, so its buffer stays.
void OpenALAudioDevice::PurgeBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool OpenALAudioDevice::BackendCreateVoice(int slot) {
  MakeCurrent();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) return false;
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  voiceSources_[size_t(slot)] = s;
  // Gives the new source the slot's gain, pitch and direction before anything plays on it.
  Apply(slot);
  return true;
}

void OpenALAudioDevice::BackendDestroyVoice(int slot) {
  MakeCurrent();
  // Also returns the voice's one-shots to the pool; otherwise they would still carry this slot
  // number when another voice takes it.
  BackendStop(slot);
  ALuint& s = voiceSources_[size_t(slot)];
  alDeleteSources(1, &s);
  s = 0;
  CheckError("destroy voice");
}

// Only the voice's own source is stopped, so its one-shots go on. Detaching the buffer allows it
// to be deleted once the old clip is gone; the new clip is attached in BackendPlay.
void OpenALAudioDevice::BackendSetClip(int slot) {
  MakeCurrent();
  const ALuint s = voiceSources_[size_t(slot)];
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  CheckError("set clip");
}

void OpenALAudioDevice::BackendPlay(int slot) {
  MakeCurrent();
  const ALuint s = voiceSources_[size_t(slot)];
  // A source's buffer cannot be changed while it plays, and stopping also makes the next start
  // begin at the clip's beginning.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, ALint(BufferFor(slotSettings(slot).clip)));
  // Done before the start, so that the first samples already have the right gain and direction.
  Apply(slot);
  alSourcePlay(s);
  CheckError("play");
}

// One pass over the pool frees finished sources, remembers the first free one, counts this voice's
// one-shots and finds the oldest of its own and of all.
void OpenALAudioDevice::BackendPlayOneShot(int slot, const AudioClipPtr& clip, float volumeScale) {
  MakeCurrent();
  // A free pool source, else this voice's oldest if it has its fill, else the oldest.
  OneShotSource* pick = nullptr;
  OneShotSource* oldestOwn = nullptr;
  OneShotSource* oldest = nullptr;
  int own = 0;
  for (OneShotSource& o : oneShots_) {
    if (o.owner >= 0 && !SourcePlaying(o.source)) Release(o);
    if (o.owner < 0) {
      if (pick == nullptr) pick = &o;
      continue;
    }
    if (o.owner == slot) {
      ++own;
      if (oldestOwn == nullptr || o.started < oldestOwn->started) oldestOwn = &o;
    }
    if (oldest == nullptr || o.started < oldest->started) oldest = &o;
  }
  // The voice's limit comes first: even with a free source at hand, a voice that has its fill
  // replaces its own oldest one-shot.
  if (own >= kMaxOneShotsPerVoice) pick = oldestOwn;
  // With the pool used up, the oldest one-shot is cut off, whichever voice it belongs to.
  if (pick == nullptr) pick = oldest;
  if (pick == nullptr) return;
  Release(*pick);
  // Owner and volumeScale must be set before Apply below, which finds the voice's one-shots by
  // owner and scales their gain.
  pick->owner = slot;
  pick->clip = clip;
  pick->volumeScale = volumeScale;
  // A running count orders even one-shots started within the same frame.
  pick->started = ++oneShotCounter_;
  alSourcei(pick->source, AL_BUFFER, ALint(BufferFor(clip)));
  alSourcei(pick->source, AL_LOOPING, AL_FALSE);
  Apply(slot);
  alSourcePlay(pick->source);
  CheckError("play one-shot");
}

// Dropping the clip reference and detaching the buffer together let PurgeBuffers delete the buffer
// if nothing else holds the clip.
void OpenALAudioDevice::Release(OneShotSource& shot) {
  alSourceStop(shot.source);
  alSourcei(shot.source, AL_BUFFER, 0);
  shot.owner = -1;
  shot.clip.reset();
}

void OpenALAudioDevice::BackendStop(int slot) {
  MakeCurrent();
  alSourceStop(voiceSources_[size_t(slot)]);
  for (OneShotSource& o : oneShots_) {
    if (o.owner == slot) Release(o);
  }
  CheckError("stop");
}

void OpenALAudioDevice::BackendSettingsChanged(int slot) {
  MakeCurrent();
  Apply(slot);
}

// Master volume goes on the library's listener gain, which is why VoiceMix leaves it out. Each
// live voice is computed again, because its direction and distance depend on the listener.
void OpenALAudioDevice::BackendListenerChanged() {
  MakeCurrent();
  alListenerf(AL_GAIN, listener().masterVolume);
  for (int slot = 0; slot < kMaxVoices; ++slot) {
    if (slotAlive(slot)) Apply(slot);
  }
}

bool OpenALAudioDevice::SourcePlaying(ALuint source) const {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool OpenALAudioDevice::BackendIsPlaying(int slot) const {
  MakeCurrent();
  if (SourcePlaying(voiceSources_[size_t(slot)])) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShotSource& o) { return o.owner == slot && SourcePlaying(o.source); });
}

// Follows the voice's own clip only: while just one-shots sound, the time is 0.
float OpenALAudioDevice::BackendTime(int slot) const {
  MakeCurrent();
  const ALuint s = voiceSources_[size_t(slot)];
  if (!SourcePlaying(s)) return 0.0f;
  ALfloat seconds = 0;
  alGetSourcef(s, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALAudioDevice::ApplyTo(ALuint source, const VoiceMix& mix, float pitch, float volumeScale) {
  // OpenAL rejects a negative gain, which a negative volumeScale would give.
  alSourcef(source, AL_GAIN, std::max(mix.gain * volumeScale, 0.0f));
  alSourcef(source, AL_PITCH, std::max(pitch * mix.pitchFactor, 0.0f));
  // A voice straight ahead, (0, 0, 1), becomes (0, 0, -1), OpenAL's forward. A centred voice lies
  // at the origin, on the listener itself.
  const ALfloat position[3] = {mix.direction.x, mix.direction.y, -mix.direction.z};
  alSourcefv(source, AL_POSITION, position);
}

// One mix serves the voice and its one-shots, so they share distance, direction and Doppler;
// one-shots add their own volumeScale. Looping is set on the voice's own source alone.
void OpenALAudioDevice::Apply(int slot) {
  const VoiceSettings& s = slotSettings(slot);
  const VoiceMix mix = ComputeVoiceMix(s, listener());
  const ALuint source = voiceSources_[size_t(slot)];
  ApplyTo(source, mix, s.pitch, 1.0f);
  alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  for (OneShotSource& o : oneShots_) {
    if (o.owner == slot) ApplyTo(o.source, mix, s.pitch, o.volumeScale);
  }
  CheckError("voice settings");
}

// The time step is unused, since the library plays on its own clock. The first pass returns
// finished one-shots to the pool and marks the slots still sounding; the second refreshes only
// sounding voices, as a silent one is brought up to date when it next plays.
void OpenALAudioDevice::BackendUpdate(float) {
  MakeCurrent();
  std::array<bool, kMaxVoices> sounding{};
  for (OneShotSource& o : oneShots_) {
    if (o.owner < 0) continue;
    if (SourcePlaying(o.source)) {
      sounding[size_t(o.owner)] = true;
    } else {
      Release(o);
    }
  }
  // Positions and velocities move every frame; refresh what is sounding.
  for (int slot = 0; slot < kMaxVoices; ++slot) {
    if (slotAlive(slot) && (sounding[size_t(slot)] || SourcePlaying(voiceSources_[size_t(slot)]))) Apply(slot);
  }
  // Runs after the releases above, so clips they let go of lose their buffers in the same update.
  PurgeBuffers();
}

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenALAudioDevice(const std::string& deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (device == nullptr) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr) {
    alcCloseDevice(device);
    return nullptr;
  }
  auto result = std::make_unique<OpenALAudioDevice>(device, context);
  // On failure the destructor of result closes the context and the device.
  if (!result->Init()) return nullptr;
  return result;
}

}  // namespace sky
