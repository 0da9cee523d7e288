/*
 * Merges meshes by copying vertices and triangles from one into another under a placement matrix,
 * and checks the result. Append moves positions by the whole matrix, but normals by a matrix
 * derived from its 3x3 part. Indices are shifted to follow the vertices already there. Validate is
 * a separate step: Append does not check the indices it copies.
 */
#include "engine/render/mesh.h"

#include <string>

#include "engine/core/log.h"

namespace sky {

// Grows a default box over the vertices, including those no triangle uses; with no vertices the
// default box comes back.
Aabb MeshData::bounds() const {
  Aabb b;
  for (const MeshVertex& v : vertices) b.Encapsulate(v.position);
  return b;
}

namespace {

// The 3x3 inverse transpose of the linear part, for normals.
struct NormalMatrix {
  float n[3][3];
  explicit NormalMatrix(const Mat4& m) {
    float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
    float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
    float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
    // Cofactor matrix equals det * inverse transpose; the scale drops out on normalising.
    n[0][0] = e * i - f * h; n[0][1] = -(d * i - f * g); n[0][2] = d * h - e * g;
    n[1][0] = -(b * i - c * h); n[1][1] = a * i - c * g; n[1][2] = -(a * h - b * g);
    n[2][0] = b * f - c * e; n[2][1] = -(a * f - c * d); n[2][2] = a * e - b * d;
    float det = a * n[0][0] + b * n[0][1] + c * n[0][2];
    // With a negative determinant the cofactors point opposite to the inverse transpose. Scale
    // (-1, 1, 1) gives the diagonal (1, -1, -1) and det -1; negated it is (-1, 1, 1), so an up
    // normal stays up.
    if (det < 0)
      for (auto& row : n)
        for (float& x : row) x = -x;
  }
  // Row r of the cofactor matrix dotted with v gives component r of the normal.
  Vec3 Apply(Vec3 v) const {
    return Vec3{n[0][0] * v.x + n[0][1] * v.y + n[0][2] * v.z, n[1][0] * v.x + n[1][1] * v.y + n[1][2] * v.z,
                n[2][0] * v.x + n[2][1] * v.y + n[2][2] * v.z}
        .normalized();
  }
};

float Determinant3(const Mat4& m) {
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
         m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
         m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

}  // namespace

void MeshData::Append(const MeshData& other, const Mat4& placement, Colour colour) {
  NormalMatrix nm(placement);
  // Must be taken before the vertices are added: appended to a 24-vertex mesh, index 0 becomes 24.
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const MeshVertex& v : other.vertices) {
    MeshVertex out;
    out.position = placement.MultiplyPoint3x4(v.position);
    out.normal = nm.Apply(v.normal);
    out.colour = {v.colour.r * colour.r, v.colour.g * colour.g, v.colour.b * colour.b, v.colour.a * colour.a};
    vertices.push_back(out);
  }
  // A mirroring placement turns the winding inside out; flip it back.
  bool mirrored = Determinant3(placement) < 0;
  indices.reserve(indices.size() + other.indices.size());
  // Leftover indices are dropped: of 7, two triangles are copied and the last index is ignored.
  for (size_t t = 0; t + 2 < other.indices.size(); t += 3) {
    uint32_t a = other.indices[t], b = other.indices[t + 1], c = other.indices[t + 2];
    if (mirrored) std::swap(b, c);
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
  }
}

void MeshData::SetColour(Colour colour) {
  for (MeshVertex& v : vertices) v.colour = colour;
}

// Stops at the first fault, so one error is logged per call. An empty mesh passes.
bool MeshData::Validate(const char* what) const {
  if (indices.size() % 3 != 0) {
    log::Error(std::string("mesh '") + what + "': index count " + std::to_string(indices.size()) +
               " is not whole triangles");
    return false;
  }
  for (uint32_t i : indices)
    if (i >= vertices.size()) {
      log::Error(std::string("mesh '") + what + "': index " + std::to_string(i) + " past " +
                 std::to_string(vertices.size()) + " vertices");
      return false;
    }
  return true;
}

}  // namespace sky
