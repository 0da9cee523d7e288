// Meshes as plain CPU data: vertices with position, normal and colour, and a triangle
// index list. The renderer uploads them once they are registered (resource_libraries.h).
// Front faces: for a triangle (a, b, c), Cross(b - a, c - a) points out of the surface
// (clockwise as seen from the front in this left-handed space).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"
#include "engine/render/bounds.h"

namespace sky {

struct MeshVertex {
  Vec3 position;            // metres, model space
  Vec3 normal{0, 1, 0};     // unit length, model space
  Colour colour;            // multiplies the material colour
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  size_t triangleCount() const { return indices.size() / 3; }
  Aabb bounds() const;
  // Appends `other` placed by `placement` and tinted by `colour` (normals follow the
  // inverse transpose, so non-uniform scale keeps them right).
  void Append(const MeshData& other, const Mat4& placement, Colour colour = Colour::white());
  // Sets every vertex colour.
  void SetColour(Colour colour);
  // True when indices are in range and whole triangles; logs what is wrong otherwise.
  bool Validate(const char* what) const;
};

}  // namespace sky
