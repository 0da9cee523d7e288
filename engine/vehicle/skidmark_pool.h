// The quads of every skid mark in the game, in one ring of fixed size: when it is full the
// oldest quads are laid anew, so memory stays bounded however long the game runs. The
// quads form one mesh (four vertices and two triangles each, vertex colour dark with the
// mark's opacity as alpha) that the renderer draws with a blended, unlit material.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace sky {

class SkidmarkPool {
 public:
  static constexpr size_t kMaxQuads = 2048;
  // Rubber on the road: near black; the alpha is the mark's opacity.
  static constexpr Colour kMarkColour{0.04f, 0.04f, 0.04f, 1.0f};

  explicit SkidmarkPool(size_t capacity = kMaxQuads);

  // One quad from a strip's last edge (fromLeft, fromRight) to its new one, facing
  // `normal` (world, unit), with `opacity` 0..1. Non-finite corners are dropped.
  void Add(Vec3 fromLeft, Vec3 fromRight, Vec3 toLeft, Vec3 toRight, Vec3 normal, float opacity);
  void Clear();

  size_t capacity() const { return capacity_; }
  size_t quadCount() const { return mesh_.vertices.size() / 4; }
  // Bumps on every change, so a drawn copy knows to follow.
  uint32_t version() const { return version_; }
  const MeshData& mesh() const { return mesh_; }

 private:
  size_t capacity_;
  size_t next_ = 0;  // the quad laid next once the ring is full
  uint32_t version_ = 0;
  MeshData mesh_;
};

}  // namespace sky
