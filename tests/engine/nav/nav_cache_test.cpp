// The navigation cache file: a round trip gives the same mesh, and every damaged,
// foreign or stale file is refused with a log line, leaving the mesh as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/engine/nav/nav_test_world.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
// Saves the shared test world mesh, damages the saved bytes in known ways and checks what Load and
// LoadOrBuild make of the result. GoodCache hands out the intact bytes and Write puts altered ones
// back on disk, inside a directory that belongs to the running test. The tests rely on a 40-byte
// header before the payload, with the format version at byte 4, the Detour version at byte 8 and
// the payload hash at byte 32. LogCapture shows which check turned a file away, so a case proves
// its own reason and not merely a failure.
constexpr uint64_t kKey = 0x5eed'c17e'0000'0001ull;

class NavCacheTest : public ::testing::Test {
 protected:
  NavCacheTest() {
    // The process id separates test programs running at the same time, and the test name separates
    // tests within one program, so they do not overwrite each other's files.
    dir_ = fs::temp_directory_path() /
           ("skyline_nav_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  ~NavCacheTest() override {
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A cache of the test world, as bytes.
  std::vector<char> GoodCache() {
    const std::string path = Path("good.navcache");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. After a failed save the code carries on, so callers check the
    // bytes before indexing into them.
    EXPECT_TRUE(TestWorldMesh()->Save(path, kKey));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Write(const std::string& name, const std::vector<char>& bytes) {
    const std::string path = Path(name);
    // The stream is flushed and closed when this function returns, so the caller can load the path
    // at once.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

// Points that exercise both levels, the road and the edges of the world.
const Vec3 kProbes[] = {{5, 1, -2}, {0, 1, -1.5f}, {18, 3, 10}, {0, 0, -9}, {40, 0, 0}, {-23, 4, 14}, {29, 0, 19}};

TEST_F(NavCacheTest, RoundTripGivesTheSameMesh) {
  const NavMesh& built = *TestWorldMesh();
  const std::string path = Path("world.navcache");
  ASSERT_TRUE(built.Save(path, kKey));
  NavMesh loaded;
  ASSERT_TRUE(loaded.Load(path, kKey));
  EXPECT_EQ(loaded.polygonCount(), built.polygonCount());
  EXPECT_EQ(loaded.tileCount(), built.tileCount());
  EXPECT_EQ(loaded.settings().agentRadius, built.settings().agentRadius);
  EXPECT_EQ(loaded.areaCost(kRoadArea), 3.0f);
  for (Vec3 p : kProbes)
    for (NavAreaMask mask : {kAllAreas, kWalkableMask}) {
      const auto a = built.SamplePosition(p, 12, mask), b = loaded.SamplePosition(p, 12, mask);
      // This must stop the test on a mismatch, since b is dereferenced below whenever a holds a
      // point. Two empty results count as agreement.
      ASSERT_EQ(a.has_value(), b.has_value());
      if (!a) continue;
      EXPECT_EQ(Distance(a->position, b->position), 0.0f);
      EXPECT_EQ(a->area, b->area);
    }
  // The route starts south of the road and ends on the walkway, so it needs the road crossing, the
  // ramp and the links between tiles to survive the round trip.
  const NavPath pa = built.FindPath({-25, 0, -16}, {20, 2, 10}), pb = loaded.FindPath({-25, 0, -16}, {20, 2, 10});
  EXPECT_EQ(pa.status, pb.status);
  EXPECT_EQ(pa.corners.size(), pb.corners.size());
  EXPECT_FLOAT_EQ(pa.length(), pb.length());
}

TEST_F(NavCacheTest, LoadOrBuildBuildsOnceThenLoads) {
  ExpectLog(LogLevel::Warning, "made for another layout (key differs); the mesh will be built");
  const std::string path = Path("sub/dir/world.navcache");  // directories are made
  const NavBuildInput input = MakeTestWorld();
  const uint64_t key = input.ContentHash();
  {
    LogCapture log;
    NavMesh mesh;
    ASSERT_TRUE(mesh.LoadOrBuild(path, key, input));
    EXPECT_TRUE(log.Has("not found")) << log.All();
    EXPECT_TRUE(log.Has("navigation mesh built")) << log.All();
  }
  // The first capture ended with its block, so a "built" line found here could come only from this
  // second call.
  LogCapture log;
  NavMesh mesh;
  ASSERT_TRUE(mesh.LoadOrBuild(path, key, input));
  EXPECT_FALSE(log.Has("navigation mesh built")) << log.All();
  EXPECT_EQ(mesh.polygonCount(), TestWorldMesh()->polygonCount());
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // A changed layout hashes differently, so the old cache is refused and rebuilt.
  NavBuildInput changed = input;
  changed.AddBox({-8, 0, 14}, {-6, 2, 16});
  EXPECT_NE(changed.ContentHash(), key);
  // Here the triangles stay the same and one setting changes: a mesh made for another agent radius
  // must not be reused either.
  NavBuildInput otherSettings = input;
  otherSettings.settings.agentRadius = 0.6f;
  EXPECT_NE(otherSettings.ContentHash(), key);
  LogCapture relog;
  NavMesh rebuilt;
  ASSERT_TRUE(rebuilt.LoadOrBuild(path, changed.ContentHash(), changed));
  EXPECT_TRUE(relog.Has("key differs")) << relog.All();
  EXPECT_TRUE(relog.Has("navigation mesh built"));
}

TEST_F(NavCacheTest, BadFilesAreRefusedWithALogLine) {
  ExpectLog(LogLevel::Warning, "made for another layout (key differs)");
  ExpectLog(LogLevel::Warning, "format version 99, expected 1");
  ExpectLog(LogLevel::Warning, "made by another Detour version");
  ExpectLog(LogLevel::Warning, "truncated header");
  ExpectLog(LogLevel::Warning, "truncated or padded: 10233 payload bytes");
  ExpectLog(LogLevel::Warning, "truncated or padded: 10241 payload bytes");
  ExpectLog(LogLevel::Warning, "corrupt (hash differs)");
  ExpectLog(LogLevel::Warning, "not a navigation cache");
  const std::vector<char> good = GoodCache();
  ASSERT_GT(good.size(), 100u);
  // Works on a fresh copy, so the damage of one case does not leak into the next.
  auto with = [&](size_t offset, char value) {
    std::vector<char> b = good;
    b[offset] = value;
    return b;
  };
  struct Case {
    const char* name;
    std::vector<char> bytes;
    uint64_t key;
    const char* logged;
  };
  std::vector<char> random(good.size());
  std::mt19937 rng(3);
  for (char& c : random) c = static_cast<char>(rng());
  std::vector<char> padded = good;
  padded.push_back(0);
  // Each case gets past the checks before the one it names. The hash covers the payload alone, so
  // changing byte 4 or 8 reaches the version checks instead of "corrupt". Twenty bytes keep the
  // start of the file but not the full header. The intact payload is 10240 bytes, hence 10233
  // after cutting 7 and 10241 after adding one; a change to the test world that alters this size
  // must update the expected log lines above. Inverting a byte with ~ is certain to change it.
  const Case cases[] = {
      {"wrong key", good, kKey + 1, "key differs"},
      {"wrong format version", with(4, 99), kKey, "format version 99"},
      {"other Detour version", with(8, 1), kKey, "Detour version"},
      {"truncated header", std::vector<char>(good.begin(), good.begin() + 20), kKey, "truncated header"},
      {"truncated payload", std::vector<char>(good.begin(), good.end() - 7), kKey, "truncated"},
      {"one byte too many", padded, kKey, "truncated or padded"},
      {"payload byte flipped", with(good.size() / 2, static_cast<char>(~good[good.size() / 2])), kKey, "corrupt"},
      {"random bytes", random, kKey, "not a navigation cache"},
      {"empty file", {}, kKey, "not a navigation cache"},
  };
  for (const Case& c : cases) {
    NavMesh mesh;
    LogCapture log;
    EXPECT_FALSE(mesh.Load(Write("bad.navcache", c.bytes), c.key)) << c.name;
    EXPECT_FALSE(mesh.built()) << c.name;
    EXPECT_TRUE(log.Has(c.logged)) << c.name << "\n" << log.All();
    EXPECT_TRUE(log.Has("the mesh will be built")) << c.name;
  }
  LogCapture log;
  NavMesh mesh;
  EXPECT_FALSE(mesh.Load(Path("missing.navcache"), kKey));
  EXPECT_TRUE(log.Has("not found"));
  EXPECT_FALSE(mesh.Load(dir_.string(), kKey)) << "a directory is no cache";
}

// Recomputes the payload hash the way the file stores it, so a test can hand the loader
// a file whose damage the hash does not give away.
void Rehash(std::vector<char>& b) {
  // Start value, multiplier and the order of xor before multiply must match what the loader
  // computes, or the crafted files would be refused for their hash and the tile checks would go
  // untested. The unsigned char cast stops bytes from 0x80 up from being sign-extended into the
  // upper bits of h.
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 40; i < b.size(); ++i) h = (h ^ static_cast<unsigned char>(b[i])) * 1099511628211ull;
  std::memcpy(&b[32], &h, sizeof h);
}

// Returns the offset of the first tile header, or 0 if there is none; 0 cannot be a real result
// because the search starts after the file header.
size_t FirstTile(const std::vector<char>& b) {
  const char magic[4] = {'V', 'A', 'N', 'D'};  // Detour's tile magic, little-endian
  for (size_t i = 40; i + 4 <= b.size(); ++i)
    if (std::memcmp(&b[i], magic, 4) == 0) return i;
  return 0;
}

TEST_F(NavCacheTest, DamagedTilesAreRefusedEvenWithAMatchingHash) {
  ExpectLog(LogLevel::Warning, "corrupt tile 0; the mesh will be built");
  const std::vector<char> good = GoodCache();
  const size_t tile = FirstTile(good);
  ASSERT_GT(tile, 0u);
  int32_t vertCount = 0;
  // memcpy, because the offset in a byte buffer need not be aligned for an int32_t.
  std::memcpy(&vertCount, &good[tile + 28], 4);
  auto damaged = [&](size_t offset, const void* value, size_t n) {
    std::vector<char> b = good;
    std::memcpy(&b[offset], value, n);
    Rehash(b);
    return b;
  };
  const int32_t morePolys = 100000;
  const int32_t tileOutside = 7;
  const uint16_t farVertex = 0xfffe;
  // Vertices follow the tile header at 12 bytes each (three floats), and a polygon starts with a
  // 4-byte link field before its corner indices. With 10 vertices that gives tile + 100 + 120 + 4
  // = tile + 224.
  const size_t firstPolyVerts = tile + 100 + 12 * static_cast<size_t>(vertCount) + 4;  // header is 100 bytes
  const std::vector<char> cases[] = {
      damaged(tile + 24, &morePolys, 4),         // counts that do not fit the size
      damaged(tile + 8, &tileOutside, 4),        // a tile outside the grid
      damaged(firstPolyVerts, &farVertex, 2),    // a polygon corner past the vertices
  };
  for (const auto& bytes : cases) {
    NavMesh mesh;
    LogCapture log;
    EXPECT_FALSE(mesh.Load(Write("crafted.navcache", bytes), kKey));
    EXPECT_TRUE(log.Has("corrupt tile")) << log.All();
  }
  NavMesh mesh;
  // Writes the tile's own four bytes back, so only Rehash has run. Loading proves that its hash is
  // the right one, and thus that the cases above failed for their damage.
  EXPECT_TRUE(mesh.Load(Write("rehashed.navcache", damaged(tile, &good[tile], 4)), kKey)) << "rehashing alone is fine";
}

TEST_F(NavCacheTest, FuzzedFilesNeverLoadAndNeverHurtTheMesh) {
  ExpectLog(LogLevel::Warning, "/fuzz.navcache: ");
  const std::vector<char> good = GoodCache();
  NavMesh mesh;
  ASSERT_TRUE(mesh.Load(Write("good.navcache", good), kKey));
  const int polys = mesh.polygonCount();
  std::mt19937 rng(12345);
  LogCapture log;  // keeps the run quiet
  int tries = 0;
  for (int i = 0; i < 300; ++i) {
    std::vector<char> b = good;
    // Remainder 0 only shortens the file, 1 only flips bits and 2 does both. The new size is at
    // most one byte less than the original and may be 0, which is why flipping checks for an empty
    // buffer.
    if (i % 3 != 1) b.resize(std::uniform_int_distribution<size_t>(0, b.size() - 1)(rng));
    if (i % 3 != 0 && !b.empty()) {
      const int flips = std::uniform_int_distribution<int>(1, 8)(rng);
      for (int f = 0; f < flips; ++f) {
        const size_t at = std::uniform_int_distribution<size_t>(0, b.size() - 1)(rng);
        b[at] = static_cast<char>(b[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(rng)));
      }
    }
    // Two flips can hit the same bit and cancel out, leaving a valid file that would rightly load.
    if (b == good) continue;
    ++tries;
    EXPECT_FALSE(mesh.Load(Write("fuzz.navcache", b), kKey)) << "case " << i;
  }
  EXPECT_EQ(static_cast<int>(log.lines.size()), tries) << "one line per refused file";
  // The mesh loaded first still answers.
  EXPECT_EQ(mesh.polygonCount(), polys);
  EXPECT_TRUE(mesh.SamplePosition({5, 0, 5}, 1));
}

TEST_F(NavCacheTest, SavingNothingOrNowhereFails) {
  ExpectLog(LogLevel::Warning, "nothing built to save");
  ExpectLog(LogLevel::Warning, "cannot be written");
  LogCapture log;
  NavMesh empty;
  EXPECT_FALSE(empty.Save(Path("x.navcache"), kKey));
  EXPECT_TRUE(log.Has("nothing built"));
  // Directories cannot be created under /proc on Linux, so this fails even for a user with full
  // rights.
  EXPECT_FALSE(TestWorldMesh()->Save("/proc/skyline/x.navcache", kKey));
  EXPECT_TRUE(log.Has("cannot be written")) << log.All();
}

}  // namespace
}  // namespace sky::test
