// File layout (native byte order, little-endian on every target we ship):
//   "SKSD", u32 format version, u32 sample rate, u32 sample count, u64 key,
//   u64 FNV-1a hash of the payload, payload: the samples as 32-bit floats.
#include "content/sounds/sound_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "content/sounds/sound_recipes_hash.h"

namespace sky::content::sounds {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'S', 'K', 'S', 'D'};
constexpr std::uint32_t kFormatVersion = 1;

struct Header {
  char magic[4];
  std::uint32_t version;
  std::uint32_t sampleRate;
  std::uint32_t sampleCount;
  std::uint64_t key;
  std::uint64_t payloadHash;
};
// The struct is written to disk byte for byte, so it must have no padding: 4 x 4 + 2 x 8 = 32.
static_assert(sizeof(Header) == 32);

// Passing an earlier result as `h` continues that hash, as if the bytes had been joined. Changing
// either constant changes the keys and payload hashes, so existing files stop matching.
std::uint64_t Fnv1a(const void* data, size_t n, std::uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

std::uint64_t CacheKey(const SoundRecipe& recipe) {
  std::uint64_t h = Fnv1a(kSoundRecipesHash, std::strlen(kSoundRecipesHash));
  h = Fnv1a(recipe.name.data(), recipe.name.size(), h);
  // Fixed-width integers, with the flag widened to one, so no padding bytes enter the key.
  const std::int32_t shape[3] = {recipe.sampleRate, recipe.sampleCount, recipe.loop ? 1 : 0};
  return Fnv1a(shape, sizeof shape, h);
}

std::string CachePath(const std::string& dir, const SoundRecipe& recipe) {
  // Zero-padded to 16 hex digits, plus the terminator: 17 of the 20 bytes. RemoveStaleFiles counts
  // on that fixed width.
  char key[20];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(CacheKey(recipe)));
  return (std::filesystem::path(dir) / ("sound_" + std::string(recipe.name) + "_" + key + ".pcm")).string();
}

bool LoadCachedSamples(const std::string& path, const SoundRecipe& recipe, Samples& out) {
  std::ifstream in(path, std::ios::binary);
  Header h{};
  // A missing file ends here too, since reading from a stream that failed to open fails.
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  // The count must equal the recipe's before anything is allocated, so a damaged header cannot ask
  // for a huge buffer.
  if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kFormatVersion || h.key != CacheKey(recipe) ||
      h.sampleRate != std::uint32_t(recipe.sampleRate) || h.sampleCount != std::uint32_t(recipe.sampleCount))
    return false;
  Samples samples(h.sampleCount);
  const auto bytes = std::streamsize(samples.size() * sizeof(float));
  // A short payload fails the read and a long one fails the end-of-file test. `out` is untouched
  // until the hash has matched as well.
  if (!in.read(reinterpret_cast<char*>(samples.data()), bytes) || in.peek() != std::char_traits<char>::eof())
    return false;
  if (Fnv1a(samples.data(), size_t(bytes)) != h.payloadHash) return false;
  out = std::move(samples);
  return true;
}

namespace {

// Files of the same clip under other keys (an older recipe or synth) are never read
// again: they go when the clip is written anew.
void RemoveStaleFiles(const std::string& path, const SoundRecipe& recipe) {
  const fs::path kept(path);
  const std::string prefix = "sound_" + std::string(recipe.name) + "_";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kept.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    // For "kick" the prefix "sound_kick_" has 11 characters, so a match has 11 + 16 + 4 = 31, and
    // the first non-hex character after the prefix must be the dot at 27. This spares clips whose
    // names merely begin alike, and partial files, which do not end in ".pcm".
    const bool sameClip = name.size() == prefix.size() + 16 + 4 && name.starts_with(prefix) && name.ends_with(".pcm") &&
                          name.find_first_not_of("0123456789abcdef", prefix.size()) == prefix.size() + 16;
    if (sameClip && entry.path() != kept) fs::remove(entry.path(), error);
  }
}

}  // namespace

bool SaveCachedSamples(const std::string& path, const SoundRecipe& recipe, const Samples& samples) {
  // The header states the recipe's count, so a payload of another length would be rejected at
  // every load.
  if (samples.size() != size_t(recipe.sampleCount)) return false;
  Header h{};
  std::memcpy(h.magic, kMagic, 4);
  h.version = kFormatVersion;
  h.sampleRate = std::uint32_t(recipe.sampleRate);
  h.sampleCount = std::uint32_t(recipe.sampleCount);
  h.key = CacheKey(recipe);
  h.payloadHash = Fnv1a(samples.data(), samples.size() * sizeof(float));
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Each process and thread writes its own partial file: two games starting at once never mix.
  const std::string partial = path + ".partial" + std::to_string(getpid()) + "_" +
                              std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(&h), sizeof h);
    file.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    // Stream errors stick, so this one test covers a failed open, including a directory that could
    // not be created, and both writes.
    if (!file) {
      file.close();
      std::filesystem::remove(partial, error);
      return false;
    }
  }
  // The block above has closed the stream, so its buffer is flushed before the file takes its
  // final name. Old files go only once this has succeeded.
  std::filesystem::rename(partial, path, error);
  if (!error) {
    RemoveStaleFiles(path, recipe);
    return true;
  }
  std::filesystem::remove(partial, error);
  return false;
}

}  // namespace sky::content::sounds
