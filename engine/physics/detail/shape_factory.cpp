/*
 * Turns a collider's description and scale into a BuiltShape. BuildShape checks the scale, runs
 * the builder for the kind and then sets the centre; the builders fill in the shape, its volume
 * and, for meshes, the arrays Bullet reads in place. They share one `bad` flag, which a repair
 * sets before the work goes on, so several faults in one collider end in a single shared warning.
 */
#include "engine/physics/detail/shape_factory.h"

#include <bullet/btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace sky::physics_detail {

// Mesh positions are stored as float and handed to Bullet as btScalar without conversion.
static_assert(sizeof(btScalar) == sizeof(float), "the physics layer expects single-precision Bullet");

// Defined here, where the Bullet classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete one.
BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() = default;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinSize = 0.001f;  // metres: smaller (or bad) sizes are raised to this
constexpr float kBoxMargin = 0.04f;

// Leaves `bad` alone when the value is fine, so one flag can gather the outcome of many calls.
float AtLeast(float v, float least, bool& bad) {
  if (!(v >= least)) {  // also catches NaN
    bad = true;
    return least;
  }
  return v;
}

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxAxis(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

void BuildBox(const ShapeDescription& d, Vec3 scale, BuiltShape& out, bool& bad) {
  Vec3 s = Scale(d.size, scale);
  Vec3 half{AtLeast(std::fabs(s.x), kMinSize, bad) * 0.5f, AtLeast(std::fabs(s.y), kMinSize, bad) * 0.5f,
            AtLeast(std::fabs(s.z), kMinSize, bad) * 0.5f};
  // The fabs above hides a negative size: (-2,1,1) builds a box 2 m wide, and only this check gets
  // it reported.
  if (!(d.size.x > 0 && d.size.y > 0 && d.size.z > 0)) bad = true;
  auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  // Bullet rounds box corners by the margin; small boxes need a smaller one.
  box->setMargin(std::min(kBoxMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
  out.volume = 8.0f * half.x * half.y * half.z;
  out.shape = std::move(box);
}

void BuildSphere(const ShapeDescription& d, Vec3 scale, BuiltShape& out, bool& bad) {
  // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1,2,3) becomes
  // 1.5.
  float r = AtLeast(d.radius * MaxAxis(Abs(scale)), kMinSize, bad);
  if (!(d.radius > 0)) bad = true;
  out.volume = 4.0f / 3.0f * kPi * r * r * r;
  out.shape = std::make_unique<btSphereShape>(r);
}

void BuildCapsule(const ShapeDescription& d, Vec3 scale, BuiltShape& out, bool& bad) {
  int axis = d.direction;
  if (axis < 0 || axis > 2) {
    bad = true;
    axis = 1;
  }
  Vec3 a = Abs(scale);
  float along = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
  // The cross-section must stay round, so the larger of the two scales across the axis sets the
  // radius.
  float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
  float r = AtLeast(d.radius * across, kMinSize, bad);
  if (!(d.radius > 0) || !(d.height >= 0)) bad = true;
  float total = d.height >= 0 ? d.height * along : 0.0f;
  // The description's height includes both round ends, while Bullet wants only the straight part.
  // Radius 0.5 and height 2 leave 1; a height below the diameter leaves 0, which makes a sphere.
  float cylinder = std::max(0.0f, total - 2.0f * r);
  out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
  if (axis == 0)
    out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (axis == 1)
    out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  else
    out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
}

// Fills vertexData first, for both kinds of mesh, then builds either a hull from the points alone
// or a triangle mesh from the indices as well. Missing vertex or index lists count as empty.
void BuildMesh(const ShapeDescription& d, Vec3 scale, BuiltShape& out, bool& bad, const std::string& owner) {
  static const std::vector<Vec3> kNoVertices;
  static const std::vector<int> kNoIndices;
  const std::vector<Vec3>& vertices = d.vertices ? *d.vertices : kNoVertices;
  const std::vector<int>& indices = d.indices ? *d.indices : kNoIndices;
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  out.vertexData.reserve(vertices.size() * 3);
  for (Vec3 v : vertices) {
    Vec3 p = Scale(v, scale);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      bad = true;
      // A broken vertex is moved to the origin, not dropped, so that the indices after it still
      // point at the right positions.
      p = {};
    }
    out.vertexData.insert(out.vertexData.end(), {p.x, p.y, p.z});
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  if (d.convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once for all points.
    for (size_t i = 0; i + 2 < out.vertexData.size(); i += 3)
      hull->addPoint(btVector3(out.vertexData[i], out.vertexData[i + 1], out.vertexData[i + 2]), false);
    hull->recalcLocalAabb();
    if (vertices.empty()) {
      log::Warning("MeshCollider on \"" + owner + "\": no vertices, the shape is empty");
      out.shape = std::make_unique<btEmptyShape>();
      return;
    }
    Vec3 size = hi - lo;
    // An estimate: half the volume of the bounding box, so a hull spanning 2 x 1 x 1 m counts as
    // 1. The minimum keeps a flat hull from having no volume.
    out.volume = 0.5f * std::max(size.x, kMinSize) * std::max(size.y, kMinSize) * std::max(size.z, kMinSize);
    out.shape = std::move(hull);
    return;
  }
  // A mirrored scale turns the faces inside out: swap the winding back.
  const bool mirrored = scale.x * scale.y * scale.z < 0;
  const int count = static_cast<int>(vertices.size());
  if (indices.size() % 3 != 0) bad = true;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      bad = true;
      continue;
    }
    // With scale (-1,1,1) the triangle (0,1,2) is stored as (0,2,1). Two mirrored axes cancel out
    // and need no swap.
    if (mirrored) std::swap(b, c);
    out.indexData.insert(out.indexData.end(), {a, b, c});
  }
  if (out.indexData.empty()) {
    log::Warning("MeshCollider on \"" + owner + "\": no valid triangles, the shape is empty");
    out.shape = std::make_unique<btEmptyShape>();
    return;
  }
  // Bullet keeps pointers into both arrays instead of copying them, so neither may grow or be
  // freed while the shape lives. That is why they belong to `out` and are complete before this
  // point.
  out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(out.indexData.size() / 3), out.indexData.data(), static_cast<int>(3 * sizeof(int)), count,
      out.vertexData.data(), static_cast<int>(3 * sizeof(float)));
  // The flags ask for a quantized tree, built right away. `volume` stays 0 on this path.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true, true);
  out.concave = true;
}

}  // namespace

std::unique_ptr<BuiltShape> BuildShape(const ShapeDescription& d, Vec3 scale, const std::string& owner) {
  auto out = std::make_unique<BuiltShape>();
  bool bad = false;
  if (!std::isfinite(scale.x) || !std::isfinite(scale.y) || !std::isfinite(scale.z)) {
    bad = true;
    scale = Vec3::one();
  }
  switch (d.kind) {
    case ShapeDescription::Kind::Box: BuildBox(d, scale, *out, bad); break;
    case ShapeDescription::Kind::Sphere: BuildSphere(d, scale, *out, bad); break;
    case ShapeDescription::Kind::Capsule: BuildCapsule(d, scale, *out, bad); break;
    case ShapeDescription::Kind::Mesh: BuildMesh(d, scale, *out, bad, owner); break;
  }
  // The centre keeps the sign of the scale, unlike the sizes: x = 1 at scale -2 lands at -2, on
  // the mirrored side.
  out->center = Scale(d.center, scale);
  if (!std::isfinite(out->center.x) || !std::isfinite(out->center.y) || !std::isfinite(out->center.z)) {
    bad = true;
    out->center = {};
  }
  if (bad) log::Warning("collider on \"" + owner + "\": bad size, centre or triangles; using safe values");
  return out;
}

}  // namespace sky::physics_detail
