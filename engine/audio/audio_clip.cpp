/*
 * Builds sound clips whose samples are either given up front or made on first read. Both ways
 * repair the sample rate at creation and pass the samples through the same check before anyone can
 * read them. A once-flag guards the making, so concurrent first readers wait for one result and
 * later ones share it.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace sky {

namespace {

int CheckedRate(const std::string& name, int sampleRate) {
  if (sampleRate >= 8000 && sampleRate <= 192000) return sampleRate;
  log::Warning("audio clip '" + name + "': sample rate " + std::to_string(sampleRate) +
               " Hz is out of range, using 44100");
  return 44100;
}

void CheckSamples(const std::string& name, std::vector<float>& samples) {
  int bad = 0, clamped = 0;
  for (float& s : samples) {
    // Tested before the range, because NaN fails both comparisons and infinity would otherwise be
    // clamped to full volume instead of silenced.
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
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                                   int sampleRate, bool loopHint) {
  sampleRate = CheckedRate(name, sampleRate);
  CheckSamples(name, samples);
  const int count = static_cast<int>(samples.size());
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), count, sampleRate, loopHint));
  clip->samples_ = std::move(samples);
  // Uses up the once-flag. Otherwise the first samples() call would find no maker and replace
  // these samples with silence.
  std::call_once(clip->made_, [] {});
  clip->ready_ = true;
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(std::string name, int sampleCount, int sampleRate,
                                                           bool loopHint, SampleMaker make) {
  sampleRate = CheckedRate(name, sampleRate);
  if (sampleCount < 0) sampleCount = 0;
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), sampleCount, sampleRate, loopHint));
  clip->make_ = std::move(make);
  return clip;
}

const std::vector<float>& AudioClip::samples() const {
  std::call_once(made_, [this] {
    std::vector<float> made = make_ ? make_() : std::vector<float>();
    // Frees whatever the maker captured. If the maker throws, this is not reached and the
    // once-flag stays unset, so the next read tries again.
    make_ = nullptr;
    if (made.size() != size_t(sampleCount_)) {
      log::Warning("audio clip '" + name_ + "': made " + std::to_string(made.size()) + " samples, not " +
                   std::to_string(sampleCount_) + "; its length stays");
      // A maker that returns 900 samples for a clip of 1000 gets 100 zeros appended; one that
      // returns 1100 loses its last 100.
      made.resize(size_t(sampleCount_), 0.0f);
    }
    CheckSamples(name_, made);
    samples_ = std::move(made);
    ready_ = true;
  });
  return samples_;
}

bool AudioClip::samplesMade() const { return ready_; }

}  // namespace sky
