/*
 * Packs integer arrays into a type byte plus four bytes an element, and stores that block as
 * Base64 text in the preference store; reading runs the same steps backwards and checks the block
 * before using it. Booleans skip the block and are stored as plain integers.
 */
#include "game/base/prefs_array_codec.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/base/base64.h"

namespace sky::game {

std::string PrefsArrayCodec::EncodeIntArray(const std::vector<int32_t>& values) {
  std::vector<uint8_t> block;
  block.reserve(1 + 4 * values.size());
  block.push_back(kInt32TypeCode);
  for (int32_t v : values) {
    // Shifts on the unsigned value give the same byte order whatever the host's.
    const uint32_t u = static_cast<uint32_t>(v);
    // Lowest byte first: 258 is 0x00000102 and goes in as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<uint8_t>((u >> shift) & 0xFF));
  }
  return base64::Encode(block);
}

std::vector<int32_t> PrefsArrayCodec::DecodeIntArray(const std::string& key, const std::string& text) {
  auto block = base64::Decode(text);
  // Without the type byte the length must be a multiple of four: 9 bytes hold two elements, 1 byte
  // is a valid empty array, and 8 bytes are refused.
  if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
    log::Error("Corrupt preference file for " + key);
    return {};
  }
  if ((*block)[0] != kInt32TypeCode) {
    log::Error(key + " is not a " + "Int32" + " array");
    return {};
  }
  std::vector<int32_t> values;
  values.reserve((block->size() - 1) / 4);
  for (size_t i = 1; i + 4 <= block->size(); i += 4) {
    uint32_t u = 0;
    // Widened to unsigned before the shift, so a high byte of 0x80 or more does not shift into a
    // sign bit.
    for (int b = 0; b < 4; ++b) u |= uint32_t((*block)[i + b]) << (8 * b);
    values.push_back(static_cast<int32_t>(u));
  }
  return values;
}

bool PrefsArrayCodec::SetIntArray(const std::string& key, const std::vector<int32_t>& values) {
  PreferenceStore::Instance().SetString(key, EncodeIntArray(values));
  return true;
}

std::vector<int32_t> PrefsArrayCodec::GetIntArray(const std::string& key) {
  auto& store = PreferenceStore::Instance();
  if (!store.HasKey(key)) return {};
  return DecodeIntArray(key, store.GetString(key));
}

std::vector<int32_t> PrefsArrayCodec::GetIntArray(const std::string& key, int32_t defaultValue, int defaultSize) {
  if (!PreferenceStore::Instance().HasKey(key)) {
    // Tested before the cast, since a negative size would become a huge unsigned count.
    if (defaultSize < 1) return {};
    return std::vector<int32_t>(static_cast<size_t>(defaultSize), defaultValue);
  }
  return GetIntArray(key);
}

bool PrefsArrayCodec::SetBool(const std::string& key, bool value) {
  PreferenceStore::Instance().SetInt(key, value ? 1 : 0);
  return true;
}

bool PrefsArrayCodec::GetBool(const std::string& key) { return PreferenceStore::Instance().GetInt(key, 0) == 1; }

// The default counts only for an absent key; a stored 2 reads as false even when the default is
// true.
bool PrefsArrayCodec::GetBool(const std::string& key, bool defaultValue) {
  return PreferenceStore::Instance().GetInt(key, defaultValue ? 1 : 0) == 1;
}

}  // namespace sky::game
