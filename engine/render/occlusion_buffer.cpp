#include "engine/render/occlusion_buffer.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

float Cross2(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of `p`, counter-clockwise (monotone chain); `p` is reordered.
void ConvexHull(std::vector<Vec2>& p, std::vector<Vec2>& hull) {
  hull.clear();
  if (p.size() < 3) return;
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  hull.resize(p.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross2(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  hull.resize(k > 1 ? k - 1 : 0);
}

}  // namespace

void OcclusionBuffer::Begin(const Mat4& viewProjection, float nearClip, Vec3 cameraPosition) {
  viewProjection_ = viewProjection;
  camera_ = cameraPosition;
  nearClip_ = std::max(nearClip, 1e-4f);
  occluders_ = 0;
  std::fill(nearness_.begin(), nearness_.end(), 0.0f);
}

OcclusionBuffer::ClipPoint OcclusionBuffer::ToClip(Vec3 p) const {
  const auto& m = viewProjection_.m;
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2], m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3]};
}

void OcclusionBuffer::AddOccluder(const Mat4& world, const Aabb& box) {
  if (box.empty()) return;
  // From inside a box (a doorway, a room) it hides nothing that matters.
  const Vec3 eye = world.inverse().MultiplyPoint3x4(camera_);
  const Vec3 slack = Vec3::one() * nearClip_;
  if (eye.x > box.min.x - slack.x && eye.x < box.max.x + slack.x && eye.y > box.min.y - slack.y &&
      eye.y < box.max.y + slack.y && eye.z > box.min.z - slack.z && eye.z < box.max.z + slack.z)
    return;
  ClipPoint c[8];
  for (int i = 0; i < 8; ++i) {
    Vec3 local{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z};
    c[i] = ToClip(world.MultiplyPoint3x4(local));
  }
  // The outline of the whole box at the depth of its farthest point fills the cells along
  // its corners, which no single face covers wholly...
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  points_.clear();
  float farthest = 0;
  for (const ClipPoint& p : c) {
    if (p.w < nearClip_) continue;
    points_.push_back(ToCells(p));
    farthest = std::max(farthest, p.w);
  }
  if (points_.empty()) return;  // wholly behind the camera
  for (const auto& e : kEdges) {
    const ClipPoint &a = c[e[0]], &b = c[e[1]];
    if ((a.w >= nearClip_) != (b.w >= nearClip_)) points_.push_back(ToCells(AtNearPlane(a, b)));
  }
  ++occluders_;
  FillConvex(points_, {0, 0, 1.0f / farthest});
  // ...and each face, cut at the near plane, gives its own depth inside it.
  // Faces -x, +x, -y, +y, -z, +z; only those turned to the camera can be nearest.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  const bool facing[6] = {eye.x < box.min.x, eye.x > box.max.x, eye.y < box.min.y,
                          eye.y > box.max.y, eye.z < box.min.z, eye.z > box.max.z};
  for (int face = 0; face < 6; ++face) {
    if (!facing[face]) continue;
    const auto& f = kFaces[face];
    points_.clear();
    for (int i = 0; i < 4; ++i) {
      const ClipPoint &a = c[f[i]], &b = c[f[(i + 1) % 4]];
      if (a.w >= nearClip_) points_.push_back(ToCells(a));
      if ((a.w >= nearClip_) != (b.w >= nearClip_)) points_.push_back(ToCells(AtNearPlane(a, b)));
    }
    if (points_.size() < 3) continue;
    // Nearness is affine on the screen over a flat face: fit it through three corners.
    const CellPoint &p0 = points_[0], &p1 = points_[1], &p2 = points_[2];
    const float det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::abs(det) < 1e-6f) continue;  // seen edge on
    const float a = ((p1.q - p0.q) * (p2.y - p0.y) - (p2.q - p0.q) * (p1.y - p0.y)) / det;
    const float b = ((p2.q - p0.q) * (p1.x - p0.x) - (p1.q - p0.q) * (p2.x - p0.x)) / det;
    FillConvex(points_, {a, b, p0.q - a * p0.x - b * p0.y});
  }
}

OcclusionBuffer::CellPoint OcclusionBuffer::ToCells(const ClipPoint& p) {
  return {(p.x / p.w * 0.5f + 0.5f) * kWidth, (p.y / p.w * 0.5f + 0.5f) * kHeight, 1.0f / p.w};
}

OcclusionBuffer::ClipPoint OcclusionBuffer::AtNearPlane(const ClipPoint& a, const ClipPoint& b) const {
  const float t = (nearClip_ - a.w) / (b.w - a.w);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, nearClip_};
}

void OcclusionBuffer::FillConvex(std::vector<CellPoint>& points, const NearnessPlane& plane) {
  hullInput_.clear();
  for (const CellPoint& p : points) hullInput_.push_back({p.x, p.y});
  ConvexHull(hullInput_, hull_);
  if (hull_.size() < 3) return;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vec2 p : hull_) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(maxX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(maxY)));
  if (x0 > x1 || y0 > y1) return;
  // A cell lies wholly inside a counter-clockwise edge's half-plane when its centre is at
  // least half its extent (|a| + |b|) / 2 inside; its farthest point is as far below the
  // nearness at its centre.
  struct Edge {
    float a, b, c;
  };
  Edge edges[32];
  int count = 0;
  for (size_t i = 0; i < hull_.size() && count < 32; ++i) {
    const Vec2 p = hull_[i], q = hull_[(i + 1) % hull_.size()];
    const float a = -(q.y - p.y), b = q.x - p.x;
    edges[count++] = {a, b, -(a * p.x + b * p.y) - 0.5f * (std::abs(a) + std::abs(b))};
  }
  const float cellSlack = 0.5f * (std::abs(plane.a) + std::abs(plane.b));
  for (int y = y0; y <= y1; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    // Each edge bounds the row's cell centres from one side: the span is what all allow.
    float from = static_cast<float>(x0) + 0.5f, to = static_cast<float>(x1) + 0.5f;
    for (int e = 0; e < count && from <= to; ++e) {
      const float rest = edges[e].b * cy + edges[e].c;
      if (edges[e].a > 0) from = std::max(from, -rest / edges[e].a);
      else if (edges[e].a < 0) to = std::min(to, -rest / edges[e].a);
      else if (rest < 0) to = from - 1;
    }
    if (from > to) continue;
    float* row = &nearness_[static_cast<size_t>(y * kWidth)];
    const int first = std::max(x0, static_cast<int>(std::ceil(from - 0.5f)));
    const int last = std::min(x1, static_cast<int>(std::floor(to - 0.5f)));
    float q = plane.a * (static_cast<float>(first) + 0.5f) + plane.b * cy + plane.c - cellSlack;
    for (int x = first; x <= last; ++x, q += plane.a)
      if (q > row[x]) row[x] = q;
  }
}

bool OcclusionBuffer::IsHidden(const Aabb& box) const {
  if (occluders_ == 0 || box.empty()) return false;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, nearest = 1e30f;
  for (int i = 0; i < 8; ++i) {
    const ClipPoint p = ToClip({i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z});
    if (p.w < nearClip_) return false;  // reaches the camera
    const CellPoint cell = ToCells(p);
    const float sx = cell.x, sy = cell.y;
    minX = std::min(minX, sx), maxX = std::max(maxX, sx);
    minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    nearest = std::min(nearest, p.w);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(kWidth - 1, static_cast<int>(std::floor(maxX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(kHeight - 1, static_cast<int>(std::floor(maxY)));
  if (x0 > x1 || y0 > y1) return false;  // off the picture: for the view volume to decide
  const float itsNearness = 1.0f / nearest;
  for (int y = y0; y <= y1; ++y) {
    const float* row = &nearness_[static_cast<size_t>(y * kWidth)];
    for (int x = x0; x <= x1; ++x)
      if (row[x] <= itsNearness) return false;
  }
  return true;
}

}  // namespace sky
