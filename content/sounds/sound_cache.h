// Synthesised clips kept on disk between runs, so a warm start reads them instead of
// making them again. One file per clip, named by the clip and a key that hashes the
// recipes' source files (fixed when the game is built), the clip's name and its shape:
// a changed recipe, a new build of the synth or another rate never reads an old file.
// Files are checked (magic, key, shape, payload hash) before use; a bad one is ignored
// and made again. Any thread; one writer per file at a time.
#pragma once

#include <cstdint>
#include <string>

#include "content/sounds/sound_catalogue.h"

namespace sky::content::sounds {

std::uint64_t CacheKey(const SoundRecipe& recipe);
// `dir`/sound_<name>_<key>.pcm
std::string CachePath(const std::string& dir, const SoundRecipe& recipe);
// The recipe's samples from `path`, or false when the file is missing or does not match.
bool LoadCachedSamples(const std::string& path, const SoundRecipe& recipe, Samples& out);
// Writes beside `path` and moves the file over it, so a reader never sees half of one;
// then removes the clip's files under other keys.
bool SaveCachedSamples(const std::string& path, const SoundRecipe& recipe, const Samples& samples);

}  // namespace sky::content::sounds
