// A triangle-mesh shape from local positions and indices (three per triangle, front faces
// wound so that Cross(b - a, c - a) points out). Meshes are static scenery: a mesh under
// a Rigidbody does not join it (it stays a static shape that follows its transform),
// unless `convex` is set, which uses the convex hull of the points instead. Ray casts
// see only the front faces. Main thread only.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace sky {

class MeshCollider : public Collider {
 public:
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  bool convex() const { return convex_; }
  void setConvex(bool convex);

  void Describe(ShapeDescription& out) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  bool convex_ = false;
};

}  // namespace sky
