// A sound clip: mono float PCM at a fixed sample rate, shared read-only by every voice
// that plays it. Clips are made by code (see the synth_* toolkit) and never change after
// creation, so they may be read from any thread; create them on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sky {

class AudioClip {
 public:
  // Builds a shared clip. Samples should lie in -1..1; NaN or infinite samples become 0
  // and values outside -1..1 are clamped, each with a warning. A sample rate outside
  // 8000..192000 Hz is replaced by 44100 with a warning.
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                 int sampleRate, bool loopHint = false);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  // Number of samples (one channel).
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  // Duration, seconds.
  float length() const { return sampleRate_ > 0 ? float(samples_.size()) / float(sampleRate_) : 0.0f; }
  // True when the clip was made to loop seamlessly (music, engine loops); voices still
  // decide for themselves whether they loop.
  bool loopHint() const { return loopHint_; }

 private:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate, bool loopHint)
      : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), loopHint_(loopHint) {}

  std::string name_;
  std::vector<float> samples_;
  int sampleRate_ = 44100;
  bool loopHint_ = false;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace sky
