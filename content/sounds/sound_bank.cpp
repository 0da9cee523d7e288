/*
 * Turns the catalogue's recipes into named clips whose samples come later: the constructor records
 * each name, shape and a closure, and the first samples() call runs that closure. The closure
 * tries the disk cache, then builds and stores. MakeAll and MakeAllInBackground just call
 * samples() early, from several threads or one.
 */
#include "content/sounds/sound_bank.h"

#include <algorithm>

#include "content/sounds/sound_cache.h"
#include "content/sounds/sound_catalogue.h"
#include "engine/core/log.h"

namespace sky::content {

namespace {

// The recipe's samples: from the cache when it has them, else synthesised (and cached).
synth::Samples MakeSamples(const sounds::SoundRecipe& recipe, const std::string& cacheDir) {
  const std::string path = cacheDir.empty() ? std::string() : sounds::CachePath(cacheDir, recipe);
  synth::Samples samples;
  if (!path.empty() && sounds::LoadCachedSamples(path, recipe, samples)) return samples;
  sounds::SoundData made = recipe.build();
  if (made.sampleRate != recipe.sampleRate || made.loop != recipe.loop)
    log::Warning("sound bank: '" + std::string(recipe.name) + "' is not made the way the catalogue says");
  if (!path.empty() && !sounds::SaveCachedSamples(path, recipe, made.samples))
    log::Debug("sound bank: cannot cache '" + std::string(recipe.name) + "' in " + cacheDir);
  // A member of a local is not moved on return by itself; without std::move the whole buffer would
  // be copied.
  return std::move(made.samples);
}

}  // namespace

SoundBank::SoundBank(std::string cacheDir) {
  for (const sounds::SoundRecipe& recipe : sounds::SoundCatalogue()) {
    std::string name(recipe.name);
    // The closure outlives this loop and holds the recipe by reference, which works because the
    // catalogue's array is static.
    clips_[name] = AudioClip::CreateDeferred(name, recipe.sampleCount, recipe.sampleRate, recipe.loop,
                                             [&recipe, cacheDir] { return MakeSamples(recipe, cacheDir); });
    names_.push_back(std::move(name));
  }
}

SoundBank::~SoundBank() {
  // Set before the join, so the thread leaves after its current clip; destroying a joinable
  // std::thread would end the program.
  stop_ = true;
  if (background_.joinable()) background_.join();
}

AudioClipPtr SoundBank::Get(std::string_view name) const {
  const auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  log::Warning("sound bank: no sound called '" + std::string(name) + "'");
  return nullptr;
}

bool SoundBank::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

void SoundBank::MakeAll() const {
  std::vector<const AudioClip*> clips;
  for (const auto& [name, clip] : clips_) clips.push_back(clip.get());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < clips.size(); i = next++) clips[i]->samples();
  };
  // hardware_concurrency may report 0, which the clamp turns into 1: the caller then works alone.
  // With 8, seven threads start and the caller is the eighth.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
}

void SoundBank::MakeAllInBackground() {
  // A finished thread stays joinable until joined, so a second call returns here even after the
  // work is done.
  if (background_.joinable()) return;
  // Music first: a track is the longest to make and starts with the play.
  std::vector<AudioClipPtr> order;
  for (const std::string& name : names_)
    if (name.starts_with("music_")) order.push_back(clips_.find(name)->second);
  for (const std::string& name : names_)
    if (!name.starts_with("music_")) order.push_back(clips_.find(name)->second);
  background_ = std::thread([this, order = std::move(order)] {
    for (const AudioClipPtr& clip : order) {
      if (stop_) return;
      clip->samples();
    }
  });
}

int SoundBank::clipsMade() const {
  return int(std::count_if(clips_.begin(), clips_.end(), [](const auto& entry) { return entry.second->samplesMade(); }));
}

}  // namespace sky::content
