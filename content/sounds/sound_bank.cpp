#include "content/sounds/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "content/sounds/sound_catalogue.h"
#include "engine/core/log.h"

namespace sky::content {

SoundBank::SoundBank() {
  // Recipes are independent pure functions that do not log: a few workers build them
  // side by side. Clips are made afterwards on this thread, since making a clip may log.
  const auto catalogue = sounds::SoundCatalogue();
  std::vector<sounds::SoundData> built(catalogue.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < catalogue.size(); i = next++) built[i] = catalogue[i].build();
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();

  for (size_t i = 0; i < catalogue.size(); ++i) {
    std::string name(catalogue[i].name);
    clips_[name] = AudioClip::Create(name, std::move(built[i].samples), built[i].sampleRate, built[i].loop);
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
