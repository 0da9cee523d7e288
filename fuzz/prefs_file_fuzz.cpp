// The raw store file: any bytes as `prefs.sqlite` open into a working store (the file
// itself, a fresh one beside the damaged file moved aside, or memory), never a crash, and
// a value set afterwards reads back.
#include "engine/prefs/preference_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLogs();
  sky::fuzz::ClearScratch();
  sky::fuzz::WriteFile(sky::fuzz::ScratchDir() / "prefs.sqlite", data, size);
  sky::PreferenceStore store;
  store.Open(sky::fuzz::ScratchDir().string());
  for (const sky::PreferenceEntry& entry : store.Entries()) store.HasKey(entry.key);
  store.GetInt("mission", 0);
  store.GetString("name", "");
  store.SetInt("fuzz.coins", 1234);
  SKY_FUZZ_CHECK(store.GetInt("fuzz.coins", 0) == 1234);
  store.Save();
  return 0;
}
