#include "content/sounds/sound_bank.h"

#include <future>

#include "content/sounds/sound_catalogue.h"
#include "engine/core/log.h"

namespace sky::content {

SoundBank::SoundBank() {
  // Recipes are independent pure functions: build them side by side. Clips are made
  // here, on the calling thread, since making a clip may log.
  const auto catalogue = sounds::SoundCatalogue();
  std::vector<std::future<sounds::SoundData>> jobs;
  jobs.reserve(catalogue.size());
  for (const auto& recipe : catalogue) jobs.push_back(std::async(std::launch::async, recipe.build));
  for (size_t i = 0; i < catalogue.size(); ++i) {
    sounds::SoundData data = jobs[i].get();
    std::string name(catalogue[i].name);
    clips_[name] = AudioClip::Create(name, std::move(data.samples), data.sampleRate, data.loop);
    names_.push_back(std::move(name));
  }
}

AudioClipPtr SoundBank::Get(std::string_view name) const {
  const auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  log::Warning("sound bank: no sound called '" + std::string(name) + "'");
  return nullptr;
}

bool SoundBank::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

}  // namespace sky::content
