// The stored form of integer arrays and booleans in the preference store.
//
// An integer array under key K is a string value: the Base64 text of a byte block whose
// byte 0 is the array type code (1 = 32-bit integers; the codes 0 float, 2 bool, 3 string,
// 4 two-vector, 5 three-vector, 6 rotation, 7 colour belong to the same family, but the game
// only stores integers) followed by each element as four bytes, little-endian on every
// host. A boolean is the integer 1 (true) or 0 (false).
//
// A damaged array value reads as empty with an error line and is left as it is until the
// next set overwrites it. Main thread only (it uses the process-wide store).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sky::game {

class PrefsArrayCodec {
 public:
  // Type code of 32-bit integer arrays, byte 0 of the stored block.
  static constexpr uint8_t kInt32TypeCode = 1;

  // Stores `values` under `key`; always true.
  static bool SetIntArray(const std::string& key, const std::vector<int32_t>& values);
  // The array under `key`; empty when absent, damaged or of another type.
  static std::vector<int32_t> GetIntArray(const std::string& key);
  // As above, but an absent key gives `defaultSize` copies of `defaultValue` (none when
  // `defaultSize` < 1). A present key is decoded even when it holds an empty array.
  static std::vector<int32_t> GetIntArray(const std::string& key, int32_t defaultValue, int defaultSize);

  // Stores 1 or 0; always true.
  static bool SetBool(const std::string& key, bool value);
  // True when the integer under `key` is exactly 1 (absent reads as `defaultValue`).
  static bool GetBool(const std::string& key);
  static bool GetBool(const std::string& key, bool defaultValue);

  // The stored text of an array, and its reading back (the same rules as the store
  // functions; `key` only names the value in error lines).
  static std::string EncodeIntArray(const std::vector<int32_t>& values);
  static std::vector<int32_t> DecodeIntArray(const std::string& key, const std::string& text);
};

}  // namespace sky::game
