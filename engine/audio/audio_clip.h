// A sound clip: mono float PCM at a fixed sample rate, shared read-only by every voice
// that plays it. Clips are made by code (see the synth_* toolkit) and never change after
// creation, so they may be read from any thread; create them on the main thread.
//
// A clip may also be deferred: its rate and sample count are known at creation and its
// samples are made by a function the first time anything reads them (on whichever
// thread reads first; others wait). Length, rate and loop hint never make them, so the
// silent backend keeps time with clips that are never synthesised.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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
  // A clip of `sampleCount` samples whose samples `make` returns when first read. They
  // are checked as Create checks them; a result of another size is cut or padded with
  // silence to `sampleCount`, with a warning, so the clip's length never changes.
  using SampleMaker = std::function<std::vector<float>()>;
  static std::shared_ptr<const AudioClip> CreateDeferred(std::string name, int sampleCount, int sampleRate,
                                                         bool loopHint, SampleMaker make);

  const std::string& name() const { return name_; }
  // Makes a deferred clip's samples on first use.
  const std::vector<float>& samples() const;
  int sampleRate() const { return sampleRate_; }
  // Number of samples (one channel).
  int sampleCount() const { return sampleCount_; }
  // Duration, seconds.
  float length() const { return sampleRate_ > 0 ? float(sampleCount_) / float(sampleRate_) : 0.0f; }
  // True when the clip was made to loop seamlessly (music, engine loops); voices still
  // decide for themselves whether they loop.
  bool loopHint() const { return loopHint_; }
  // False while a deferred clip's samples are still to be made.
  bool samplesMade() const;

 private:
  AudioClip(std::string name, int sampleCount, int sampleRate, bool loopHint)
      : name_(std::move(name)), sampleCount_(sampleCount), sampleRate_(sampleRate), loopHint_(loopHint) {}

  std::string name_;
  int sampleCount_ = 0;
  int sampleRate_ = 44100;
  bool loopHint_ = false;
  mutable SampleMaker make_;  // empty once the samples are made
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
  mutable std::atomic<bool> ready_{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace sky
