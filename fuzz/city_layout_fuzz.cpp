// The city layout reader (content/city/layouts/city.json, SKYLINE_CITY_LAYOUT): any text
// gives a layout or an error line.
#include "content/city/city_layout.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLogs();
  std::string error;
  std::optional<sky::content::city::CityLayout> layout = sky::content::city::ParseLayout(sky::fuzz::Text(data, size), error);
  SKY_FUZZ_CHECK(layout.has_value() || !error.empty());
  return 0;
}
