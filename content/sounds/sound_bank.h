// The game's sounds, synthesised once at start and handed out by name ("gun_pistol",
// "music_menu" ...; sound_catalogue.cpp lists them all, README.md says what each is
// made of). Building takes a fraction of a second; the clips are shared and read-only.
// Create and query on the main thread.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sky::content {

class SoundBank {
 public:
  // Synthesises every clip of the catalogue, on up to 8 worker threads (recipes are pure
  // and do not log; the tests check the bank builds without a warning). The result is
  // the same on every run. Takes well under 0.1 s on a desktop in a Release build.
  SoundBank();

  // The clip called `name`, or an empty pointer with a warning for an unknown name.
  AudioClipPtr Get(std::string_view name) const;
  bool Has(std::string_view name) const;
  // Every name, in catalogue order.
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::vector<std::string> names_;
};

}  // namespace sky::content
