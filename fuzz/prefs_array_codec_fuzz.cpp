// The stored form of integer arrays (a preference's Base64 text): any text decodes to an
// array or to nothing, and what decodes encodes back to the same array.
#include "fuzz/fuzz_support.h"
#include "game/base/prefs_array_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using sky::game::PrefsArrayCodec;
  sky::fuzz::QuietLogs();
  const std::vector<int32_t> values = PrefsArrayCodec::DecodeIntArray("fuzz", sky::fuzz::Text(data, size));
  SKY_FUZZ_CHECK(PrefsArrayCodec::DecodeIntArray("fuzz", PrefsArrayCodec::EncodeIntArray(values)) == values);
  return 0;
}
