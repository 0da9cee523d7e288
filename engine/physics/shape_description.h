// The geometry a collider asks the physics world to build, in the collider's own local
// space before its object's scale. Filled by each collider kind; plain values.
#pragma once

#include <vector>

#include "engine/math/vec.h"

namespace sky {

struct ShapeDescription {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center;                  // local offset of the shape's centre, metres
  Vec3 size{1, 1, 1};           // box: full edge lengths, metres
  float radius = 0.5f;          // sphere and capsule, metres
  float height = 2.0f;          // capsule: full length including both caps, metres
  int direction = 1;            // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;  // mesh: local positions
  const std::vector<int>* indices = nullptr;    // mesh: three per triangle
  bool convex = false;          // mesh: use the convex hull (may join a moving body)
};

}  // namespace sky
