#include "content/scenes/game_sounds.h"

#include <filesystem>
#include <string>

#include "content/sounds/sound_bank.h"
#include "engine/prefs/preference_store.h"

namespace sky::content {

namespace {

// Beside the saved data, like the navigation cache; none without a store.
std::string CacheDir() {
  const std::string& store = PreferenceStore::Instance().path();
  return store.empty() ? std::string() : std::filesystem::path(store).parent_path().string();
}

SoundBank& Bank() {
  static SoundBank bank(CacheDir());
  return bank;
}

}  // namespace

const SoundBank& GameSounds() { return Bank(); }

void MakeGameSoundsInBackground() { Bank().MakeAllInBackground(); }

}  // namespace sky::content
