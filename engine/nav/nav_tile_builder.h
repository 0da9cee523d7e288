// Inside the navigation layer only: turns build input into Detour tile data, one square
// tile at a time (Recast's voxel pipeline), so tiles can be built on several threads.
// PrepareTiles runs once on the calling thread; BuildTile may run on any thread at once
// for different tiles (the job is read-only).
#pragma once

#include <recastnavigation/Recast.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/nav_build_input.h"

namespace sky {

// Tile data made by Detour's builder (dtAlloc'd); freed unless handed over.
class NavTileData {
 public:
  NavTileData() = default;
  NavTileData(unsigned char* data, int size) : data_(data), size_(size) {}
  ~NavTileData();
  NavTileData(NavTileData&& o) noexcept : data_(o.data_), size_(o.size_) { o.data_ = nullptr; o.size_ = 0; }
  NavTileData& operator=(NavTileData&& o) noexcept;
  NavTileData(const NavTileData&) = delete;
  NavTileData& operator=(const NavTileData&) = delete;

  unsigned char* data() const { return data_; }
  int size() const { return size_; }
  bool empty() const { return data_ == nullptr; }
  // The caller owns the data from now on.
  unsigned char* Release();

 private:
  unsigned char* data_ = nullptr;
  int size_ = 0;
};

struct NavTileJob {
  std::vector<float> verts;           // x, y, z per vertex
  std::vector<int> tris;              // three vertex indices per kept triangle
  std::vector<unsigned char> areas;   // area id per kept triangle
  std::vector<std::vector<int>> trianglesOfTile;  // tile (x + z * tilesX) -> triangles
  rcConfig config{};                  // cell units, shared by every tile
  NavBuildSettings::Partition partition = NavBuildSettings::Partition::Watershed;
  float bmin[3] = {0, 0, 0};          // world bounds of the tile grid, metres
  float bmax[3] = {0, 0, 0};
  int tilesX = 0, tilesZ = 0;
  float tileWorldSize = 0;            // metres per tile side
  int skippedTriangles = 0;           // bad indices or positions
};

// Validates the input and sorts triangles into tiles. False with a reason when nothing
// can be built.
bool PrepareTiles(const NavBuildInput& input, NavTileJob& job, std::string& reason);
// Builds one tile; empty when the tile holds nothing navigable or its build failed (a
// warning says which).
NavTileData BuildTile(const NavTileJob& job, int tileX, int tileZ);

}  // namespace sky
