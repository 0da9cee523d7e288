/*
 * Holds a triangle mesh and tells the base collider whenever its data or convex flag changes.
 */
#include "engine/physics/mesh_collider.h"

namespace sky {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

void MeshCollider::setConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

void MeshCollider::Describe(ShapeDescription& out) const {
  out.kind = ShapeDescription::Kind::Mesh;
  // Points at the members themselves, so the description must not outlive this collider.
  out.vertices = &vertices_;
  out.indices = &indices_;
  out.convex = convex_;
}

}  // namespace sky
