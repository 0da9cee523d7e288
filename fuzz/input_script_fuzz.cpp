// The input script reader (`--input FILE`): any text gives a script in time order or an
// error naming its line.
#include "engine/input/input_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLogs();
  std::string error;
  std::optional<sky::InputScript> script = sky::InputScript::Parse(sky::fuzz::Text(data, size), error);
  if (!script) {
    SKY_FUZZ_CHECK(error.rfind("line ", 0) == 0);
    return 0;
  }
  for (size_t i = 1; i < script->events.size(); ++i) SKY_FUZZ_CHECK(script->events[i - 1].time <= script->events[i].time);
  return 0;
}
