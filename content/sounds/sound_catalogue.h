// Every sound the game can ask the sound bank for, by name, with its recipe. Music
// loops declare their length so a change of tempo or bars is noticed. Any thread.
#pragma once

#include <span>
#include <string_view>

#include "content/sounds/sound_recipes.h"

namespace sky::content::sounds {

struct SoundRecipe {
  std::string_view name;   // the key SoundBank::Get takes
  SoundData (*build)();
  float loopSeconds = 0;   // music: the loop's declared length, seconds; 0 otherwise
};

std::span<const SoundRecipe> SoundCatalogue();

}  // namespace sky::content::sounds
