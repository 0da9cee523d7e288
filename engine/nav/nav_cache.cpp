// The navigation cache file: the built tiles of a mesh with the caller's layout key.
//
// Layout (native byte order, little-endian on every target we ship):
//   "SKNV", u32 format version, u32 Detour tile version, u32 zero,
//   u64 key, u64 payload size, u64 FNV-1a hash of the payload,
//   payload: the build settings, the tile grid (origin, tile size, tiles, polygons per
//   tile, tiles along x and z), u32 tile count, then per tile u32 size and Detour's data.
// Everything is checked before the mesh is touched: sizes, the hash, the settings, and
// each tile's header against its size, so a damaged file can never reach Detour.
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_impl.h"

namespace sky {

namespace {

constexpr char kMagic[4] = {'S', 'K', 'N', 'V'};
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 40;
constexpr uint64_t kMaxFileBytes = 1ull << 30;

uint64_t Fnv1a(const unsigned char* data, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

class Writer {
 public:
  template <typename T>
  void Put(T v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  void PutBytes(const unsigned char* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
  std::vector<unsigned char> bytes;
};

// Reads values from a byte range; once anything is out of range every read fails.
class Reader {
 public:
  Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
  template <typename T>
  bool Get(T& v) {
    if (!Take(sizeof v)) return false;
    std::memcpy(&v, data_ + pos_ - sizeof v, sizeof v);
    return true;
  }
  const unsigned char* Bytes(size_t n) { return Take(n) ? data_ + pos_ - n : nullptr; }
  bool atEnd() const { return ok_ && pos_ == size_; }

 private:
  bool Take(size_t n) {
    if (!ok_ || n > size_ - pos_) return ok_ = false;
    pos_ += n;
    return true;
  }
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

void PutSettings(Writer& w, const NavBuildSettings& s) {
  for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                  s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance,
                  s.detailSampleMaxError})
    w.Put(v);
  w.Put(static_cast<int32_t>(s.tileSize));
  w.Put(static_cast<int32_t>(s.partition));
  for (float c : s.areaCost) w.Put(c);
}

bool GetSettings(Reader& r, NavBuildSettings& s) {
  float* fields[] = {&s.cellSize,      &s.cellHeight,      &s.agentRadius,    &s.agentHeight,
                     &s.agentMaxClimb, &s.agentMaxSlope,   &s.minRegionArea,  &s.mergeRegionArea,
                     &s.maxEdgeLength, &s.maxEdgeError,    &s.detailSampleDistance, &s.detailSampleMaxError};
  for (float* f : fields)
    if (!r.Get(*f) || !std::isfinite(*f) || *f < 0) return false;
  int32_t tileSize = 0;
  if (!r.Get(tileSize) || tileSize < 16 || tileSize > 1024) return false;
  s.tileSize = tileSize;
  int32_t partition = 0;
  if (!r.Get(partition) || partition < 0 || partition > 1) return false;
  s.partition = static_cast<NavBuildSettings::Partition>(partition);
  for (float& c : s.areaCost)
    if (!r.Get(c) || !std::isfinite(c) || c < 0) return false;
  return s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius > 0 && s.agentHeight > 0;
}

// The size Detour's data layout gives a tile with this header; -1 when the counts are
// impossible.
int64_t ExpectedTileSize(const dtMeshHeader& h) {
  const int counts[] = {h.polyCount,   h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return -1;
  auto a4 = [](int64_t x) { return (x + 3) & ~int64_t{3}; };
  return a4(sizeof(dtMeshHeader)) + a4(int64_t{12} * h.vertCount) + a4(int64_t{sizeof(dtPoly)} * h.polyCount) +
         a4(int64_t{sizeof(dtLink)} * h.maxLinkCount) + a4(int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount) +
         a4(int64_t{12} * h.detailVertCount) + a4(int64_t{4} * h.detailTriCount) +
         a4(int64_t{sizeof(dtBVNode)} * h.bvNodeCount) +
         a4(int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
}

// A coordinate a mesh of ours can hold: finite and within a thousand kilometres. A NaN
// or an infinite vertex would make Detour's path costs NaN, and its search never ends.
bool Coordinate(float v) { return std::isfinite(v) && std::fabs(v) <= 1e6f; }

// `count` points (x, y, z) inside the tile's bounds, give or take a metre. Detour's
// nearest-point query finds nothing to measure on a polygon whose corners lie outside
// its tile, and then reads through a null pointer.
bool PointsInBounds(const unsigned char* data, size_t count, const dtMeshHeader& h) {
  constexpr float kSlack = 1.0f;
  for (size_t i = 0; i < count; ++i) {
    float p[3];
    std::memcpy(p, data + i * sizeof p, sizeof p);
    for (int k = 0; k < 3; ++k)
      if (!Coordinate(p[k]) || p[k] < h.bmin[k] - kSlack || p[k] > h.bmax[k] + kSlack) return false;
  }
  return true;
}

// Every polygon is convex seen from above (Recast makes no other kind) and shares each
// inner edge with the neighbour it names, that neighbour naming it back. Detour's ray
// walks from polygon to polygon through those edges, and on a tile where they disagree
// it can walk round for ever. Polygon and vertex indices are already checked.
bool PolygonShapesValid(const unsigned char* vertData, const dtMeshHeader& h, const std::vector<dtPoly>& polys) {
  std::vector<float> v(size_t{3} * static_cast<size_t>(h.vertCount));
  if (!v.empty()) std::memcpy(v.data(), vertData, v.size() * sizeof(float));
  for (size_t i = 0; i < polys.size(); ++i) {
    const dtPoly& p = polys[i];
    const int n = p.vertCount;
    bool left = false, right = false;
    for (int j = 0; j < n; ++j) {
      const float* a = &v[size_t{3} * p.verts[j]];
      const float* b = &v[size_t{3} * p.verts[(j + 1) % n]];
      const float* c = &v[size_t{3} * p.verts[(j + 2) % n]];
      const float turn = (b[0] - a[0]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[0] - b[0]);
      left = left || turn > 1e-4f;
      right = right || turn < -1e-4f;
      const unsigned short nei = p.neis[j];
      if (nei == 0 || (nei & DT_EXT_LINK)) continue;
      const dtPoly& q = polys[nei - 1u];
      bool shared = false;
      for (int k = 0; k < q.vertCount && !shared; ++k)
        shared = q.verts[k] == p.verts[(j + 1) % n] && q.verts[(k + 1) % q.vertCount] == p.verts[j] &&
                 q.neis[k] == i + 1;
      if (!shared) return false;
    }
    if (left && right) return false;
  }
  return true;
}

// Polygons, detail meshes and tree nodes index only what the tile holds, and every number
// Detour measures with is a sane coordinate (a file that passes the hash should always
// pass; this keeps even a crafted file away from Detour).
bool TileContentsValid(const unsigned char* data, const dtMeshHeader& h) {
  auto a4 = [](int64_t x) { return static_cast<size_t>((x + 3) & ~int64_t{3}); };
  for (float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor})
    if (!Coordinate(v) || v < 0) return false;
  for (int k = 0; k < 3; ++k)
    if (!Coordinate(h.bmin[k]) || !Coordinate(h.bmax[k]) || h.bmin[k] > h.bmax[k]) return false;
  if (!PointsInBounds(data + a4(sizeof(dtMeshHeader)), static_cast<size_t>(h.vertCount), h)) return false;
  size_t at = a4(sizeof(dtMeshHeader)) + a4(int64_t{12} * h.vertCount);
  std::vector<dtPoly> polys(static_cast<size_t>(h.polyCount));
  if (!polys.empty()) std::memcpy(polys.data(), data + at, polys.size() * sizeof(dtPoly));
  at += a4(int64_t{sizeof(dtPoly)} * h.polyCount) + a4(int64_t{sizeof(dtLink)} * h.maxLinkCount);
  std::vector<dtPolyDetail> details(static_cast<size_t>(h.detailMeshCount));
  if (!details.empty()) std::memcpy(details.data(), data + at, details.size() * sizeof(dtPolyDetail));
  at += a4(int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
  if (!PointsInBounds(data + at, static_cast<size_t>(h.detailVertCount), h)) return false;
  at += a4(int64_t{12} * h.detailVertCount);
  const unsigned char* tris = data + at;
  at += a4(int64_t{4} * h.detailTriCount);
  std::vector<dtBVNode> nodes(static_cast<size_t>(h.bvNodeCount));
  if (!nodes.empty()) std::memcpy(nodes.data(), data + at, nodes.size() * sizeof(dtBVNode));

  if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount || h.offMeshBase != h.polyCount) return false;
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[static_cast<size_t>(i)];
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) return false;
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return false;
      const unsigned short nei = p.neis[j];
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
    }
    const dtPolyDetail& d = details[static_cast<size_t>(i)];
    // Detour's nearest-point query reads the closest detail edge, so every polygon
    // needs a triangle.
    if (d.triCount == 0) return false;
    if (int64_t{d.vertBase} + d.vertCount > h.detailVertCount || int64_t{d.triBase} + d.triCount > h.detailTriCount)
      return false;
    // Three different corners each: Detour measures a triangle's inner edges only one
    // way round, by their corners' order, so a corner used twice can leave a polygon no
    // edge to find the nearest point on, and the query reads through a null pointer.
    for (int t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = tris + (d.triBase + t) * 4;
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= p.vertCount + d.vertCount) return false;
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) return false;
    }
  }
  for (const dtBVNode& n : nodes)
    if (n.i >= 0 ? n.i >= h.polyCount : -int64_t{n.i} > h.bvNodeCount) return false;
  return PolygonShapesValid(data + a4(sizeof(dtMeshHeader)), h, polys);
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out, std::string& reason) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return reason = "not found", false;
  if (size > kMaxFileBytes) return reason = "larger than 1 GiB", false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return reason = "cannot be opened", false;
  out.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size)))
    return reason = "cannot be read", false;
  return true;
}

}  // namespace

bool NavMesh::Save(const std::string& path, uint64_t key) const {
  if (!built()) {
    log::Warning("nav cache " + path + ": nothing built to save");
    return false;
  }
  const dtNavMesh& mesh = *impl_->mesh;
  const dtNavMeshParams& params = *mesh.getParams();
  Writer payload;
  PutSettings(payload, impl_->settings);
  for (float v : {params.orig[0], params.orig[1], params.orig[2], params.tileWidth, params.tileHeight}) payload.Put(v);
  payload.Put(static_cast<int32_t>(params.maxTiles));
  payload.Put(static_cast<int32_t>(params.maxPolys));
  payload.Put(static_cast<int32_t>(impl_->stats.tilesX));
  payload.Put(static_cast<int32_t>(impl_->stats.tilesZ));
  std::vector<const dtMeshTile*> tiles;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header && tile->data && tile->dataSize > 0) tiles.push_back(tile);
  }
  payload.Put(static_cast<uint32_t>(tiles.size()));
  for (const dtMeshTile* tile : tiles) {
    payload.Put(static_cast<uint32_t>(tile->dataSize));
    payload.PutBytes(tile->data, static_cast<size_t>(tile->dataSize));
  }

  Writer file;
  file.PutBytes(reinterpret_cast<const unsigned char*>(kMagic), 4);
  file.Put(kFormatVersion);
  file.Put(static_cast<uint32_t>(DT_NAVMESH_VERSION));
  file.Put(uint32_t{0});
  file.Put(key);
  file.Put(static_cast<uint64_t>(payload.bytes.size()));
  file.Put(Fnv1a(payload.bytes.data(), payload.bytes.size()));
  file.PutBytes(payload.bytes.data(), payload.bytes.size());

  // Write beside the target and rename, so a crash never leaves half a cache.
  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()))) {
      log::Warning("nav cache " + path + ": cannot be written");
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    log::Warning("nav cache " + path + ": cannot be written (" + ec.message() + ")");
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool NavMesh::Load(const std::string& path, uint64_t key) {
  std::vector<unsigned char> bytes;
  std::string reason;
  auto refuse = [&](const std::string& why) {
    log::Warning("nav cache " + path + ": " + why + "; the mesh will be built");
    return false;
  };
  if (!ReadFile(path, bytes, reason)) {
    if (reason == "not found") {
      log::Info("nav cache " + path + ": not found; the mesh will be built");
      return false;
    }
    return refuse(reason);
  }

  Reader head(bytes.data(), bytes.size());
  const unsigned char* magic = head.Bytes(4);
  uint32_t version = 0, detourVersion = 0, zero = 0;
  uint64_t fileKey = 0, payloadSize = 0, checksum = 0;
  if (!magic || std::memcmp(magic, kMagic, 4) != 0) return refuse("not a navigation cache");
  if (!head.Get(version) || !head.Get(detourVersion) || !head.Get(zero) || !head.Get(fileKey) ||
      !head.Get(payloadSize) || !head.Get(checksum))
    return refuse("truncated header");
  if (zero != 0) return refuse("corrupt header");
  if (version != kFormatVersion)
    return refuse("format version " + std::to_string(version) + ", expected " + std::to_string(kFormatVersion));
  if (detourVersion != static_cast<uint32_t>(DT_NAVMESH_VERSION)) return refuse("made by another Detour version");
  if (fileKey != key) return refuse("made for another layout (key differs)");
  if (payloadSize != bytes.size() - kHeaderSize)
    return refuse("truncated or padded: " + std::to_string(bytes.size() - kHeaderSize) + " payload bytes, expected " +
                  std::to_string(payloadSize));
  const unsigned char* payloadStart = bytes.data() + kHeaderSize;
  if (Fnv1a(payloadStart, static_cast<size_t>(payloadSize)) != checksum) return refuse("corrupt (hash differs)");

  Reader r(payloadStart, static_cast<size_t>(payloadSize));
  NavBuildSettings settings;
  if (!GetSettings(r, settings)) return refuse("corrupt settings");
  dtNavMeshParams params{};
  int32_t maxTiles = 0, maxPolys = 0, tilesX = 0, tilesZ = 0;
  uint32_t tileCount = 0;
  for (float* f : {&params.orig[0], &params.orig[1], &params.orig[2], &params.tileWidth, &params.tileHeight})
    if (!r.Get(*f) || !std::isfinite(*f)) return refuse("corrupt tile grid");
  if (!r.Get(maxTiles) || !r.Get(maxPolys) || !r.Get(tilesX) || !r.Get(tilesZ) || !r.Get(tileCount))
    return refuse("corrupt tile grid");
  if (tilesX < 1 || tilesZ < 1 || int64_t{tilesX} * tilesZ != maxTiles || maxTiles > (1 << 14) || maxPolys < 1 ||
      static_cast<int64_t>(tileCount) > maxTiles || !(params.tileWidth > 0) || !(params.tileHeight > 0))
    return refuse("corrupt tile grid");
  params.maxTiles = maxTiles;
  params.maxPolys = maxPolys;
  DetourMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return refuse("corrupt tile grid");

  size_t bytesKept = 0;
  for (uint32_t i = 0; i < tileCount; ++i) {
    uint32_t size = 0;
    if (!r.Get(size) || size < sizeof(dtMeshHeader)) return refuse("corrupt tile " + std::to_string(i));
    const unsigned char* data = r.Bytes(size);
    if (!data) return refuse("truncated tile " + std::to_string(i));
    dtMeshHeader header;
    std::memcpy(&header, data, sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION || header.layer != 0 ||
        header.x < 0 || header.x >= tilesX || header.y < 0 || header.y >= tilesZ || header.polyCount > maxPolys ||
        ExpectedTileSize(header) != static_cast<int64_t>(size) || !TileContentsValid(data, header))
      return refuse("corrupt tile " + std::to_string(i));
    auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!copy) return refuse("out of memory");
    std::memcpy(copy, data, size);
    if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      return refuse("tile " + std::to_string(i) + " rejected");
    }
    bytesKept += size;
  }
  if (!r.atEnd()) return refuse("corrupt (bytes after the last tile)");
  if (tileCount == 0) return refuse("holds no tiles");
  if (!impl_->Adopt(std::move(mesh), settings)) return refuse("the query could not be made");
  impl_->stats = NavBuildStats{};
  impl_->stats.tilesX = tilesX;
  impl_->stats.tilesZ = tilesZ;
  impl_->stats.tilesWithPolygons = impl_->tiles;
  impl_->stats.polygons = impl_->polygons;
  impl_->stats.meshBytes = bytesKept;
  return true;
}

}  // namespace sky
