// The navigation cache file: any bytes load as a mesh or are refused, never reaching
// Detour with a damaged tile, and a loaded mesh answers queries. Inputs whose first byte is odd are the file as it stands,
// loaded with the key its header carries; even ones are a payload that this target seals
// with a true header and hash, so the fuzzer gets past the hash to the tiles.
#include <recastnavigation/DetourNavMesh.h>

#include <cstring>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "fuzz/fuzz_support.h"

namespace {

uint64_t Fnv1a(const uint8_t* data, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

constexpr uint64_t kKey = 0x5eed;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLogs();
  if (size == 0) return 0;
  std::vector<uint8_t> file;
  uint64_t key = kKey;
  if (data[0] & 1) {
    file.assign(data + 1, data + size);
    if (file.size() >= 24) std::memcpy(&key, file.data() + 16, sizeof key);
  } else {
    const uint8_t* payload = data + 1;
    const size_t payloadSize = size - 1;
    file = {'S', 'K', 'N', 'V'};
    Put(file, uint32_t{1});
    Put(file, static_cast<uint32_t>(DT_NAVMESH_VERSION));
    Put(file, uint32_t{0});
    Put(file, kKey);
    Put(file, static_cast<uint64_t>(payloadSize));
    Put(file, Fnv1a(payload, payloadSize));
    file.insert(file.end(), payload, payload + payloadSize);
  }
  const std::filesystem::path path = sky::fuzz::ScratchDir() / "nav.bin";
  sky::fuzz::WriteFile(path, file.data(), file.size());
  sky::NavMesh mesh;
  if (!mesh.Load(path.string(), key)) return 0;
  SKY_FUZZ_CHECK(mesh.built());
  // A loaded mesh must also hold up to the queries the game makes of it.
  mesh.SamplePosition({0, 0, 0}, 50);
  mesh.FindPath({-8, 0, -8}, {8, 0, 8});
  mesh.Raycast({-8, 0, 0}, {8, 0, 0});
  return 0;
}
