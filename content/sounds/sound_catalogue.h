// Every sound the game can ask the sound bank for, by name, with its recipe and the
// shape of what the recipe makes (rate, sample count, loop), so a clip's length is known
// before it is synthesised: silent runs keep sound timing without making any clip. Music
// loops also declare their length in bars so a change of tempo or bars is noticed. Any
// thread.
#pragma once

#include <span>
#include <string_view>

#include "content/sounds/sound_recipes.h"

namespace sky::content::sounds {

struct SoundRecipe {
  std::string_view name;   // the key SoundBank::Get takes
  SoundData (*build)();
  int sampleRate = 0;      // what build() returns, checked by the tests
  int sampleCount = 0;
  bool loop = false;
  float loopSeconds = 0;   // music: the loop's declared length, seconds; 0 otherwise
};

std::span<const SoundRecipe> SoundCatalogue();

}  // namespace sky::content::sounds
