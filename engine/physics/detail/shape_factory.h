// Builds the Bullet shape for a collider's description at its object's scale: boxes,
// spheres, capsules along x, y or z, triangle meshes (with their vertex store) and convex
// hulls. Bad sizes are raised to a millimetre, bad mesh triangles dropped, with one log
// line naming the object. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/shape_description.h"

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace sky::physics_detail {

struct BuiltShape {
  BuiltShape();
  ~BuiltShape();
  BuiltShape(const BuiltShape&) = delete;
  BuiltShape& operator=(const BuiltShape&) = delete;

  std::vector<float> vertexData;  // mesh: scaled positions, three floats each
  std::vector<int> indexData;     // mesh: the valid triangles
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btCollisionShape> shape;  // declared last: goes first
  Vec3 center;          // the shape centre's offset in the object's frame, scaled, metres
  float volume = 0;     // cubic metres, for splitting a body's mass between its shapes
  bool concave = false; // a triangle mesh: static only
};

std::unique_ptr<BuiltShape> BuildShape(const ShapeDescription& d, Vec3 scale, const std::string& owner);

}  // namespace sky::physics_detail
