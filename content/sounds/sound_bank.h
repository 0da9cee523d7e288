// The game's sounds, handed out by name ("gun_pistol", "music_menu" ...;
// sound_catalogue.cpp lists them all, README.md says what each is made of). Every clip
// is deferred: it knows its length at once and is synthesised (or read from the cache)
// the first time its samples are read, so a silent run makes none. MakeAll and
// MakeAllInBackground make them ahead of play. The clips are shared and read-only.
// Create and query on the main thread.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sky::content {

class SoundBank {
 public:
  // With `cacheDir`, a clip is read from its cache file there when one matches, and
  // written there once made; empty means no cache. The samples are the same either way.
  explicit SoundBank(std::string cacheDir = {});
  // Waits for the clip the background maker is on, if any; it makes no more.
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // The clip called `name`, or an empty pointer with a warning for an unknown name.
  AudioClipPtr Get(std::string_view name) const;
  bool Has(std::string_view name) const;
  // Every name, in catalogue order.
  const std::vector<std::string>& names() const { return names_; }

  // Makes every clip now on up to 8 worker threads (recipes are pure); returns when done.
  void MakeAll() const;
  // Makes every clip, music first, on one background thread, so a played clip is
  // usually ready when asked for. Calling it again does nothing.
  void MakeAllInBackground();
  // How many clips have their samples.
  int clipsMade() const;

 private:
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::vector<std::string> names_;
  std::thread background_;
  std::atomic<bool> stop_{false};
};

}  // namespace sky::content
