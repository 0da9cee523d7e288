/*
 * Carries points between world, camera, clip and pixel space, and builds culling planes from the
 * same matrices. World points go through ViewMatrix and ProjectionMatrix to -1..1, then to 0..1 of
 * the viewport, then to pixels; ScreenPointToRay goes back through the inverse. Matrices are
 * stored column first, and clip depth runs from -w to w, which the ray and frustum code both rely
 * on.
 */
#include "engine/render/camera_math.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sky {

Vec3 CameraForward(const CameraView& c) { return c.rotation * Vec3::forward(); }
Vec3 CameraUp(const CameraView& c) { return c.rotation * Vec3::up(); }
Vec3 CameraRight(const CameraView& c) { return c.rotation * Vec3::right(); }

PixelRect ViewportPixels(const ViewportRect& v, int w, int h) {
  auto px = [](float f, int size) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * size)); };
  PixelRect r;
  r.x = px(v.x, w);
  r.y = px(v.y, h);
  // Subtracting rounded edges makes neighbouring viewports meet exactly. On 5 pixels, two halves
  // get 3 and 2; rounding each width alone would give 3 and 3.
  r.width = std::max(1, px(v.x + v.width, w) - r.x);
  r.height = std::max(1, px(v.y + v.height, h) - r.y);
  return r;
}

Mat4 ViewMatrix(const CameraView& c) {
  // The inverse of a rigid placement: transposed rotation, rotated negated position.
  Quat inv = c.rotation.normalized().inverse();
  Mat4 r = Mat4::TRS(Vec3::zero(), inv, Vec3::one());
  // An unrotated camera at z = -10 gives t.z = 10, so the world origin lies 10 metres in front.
  Vec3 t = inv * (-c.position);
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Mat4 ProjectionMatrix(const CameraView& c, float aspect) {
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
  // The near plane stays above zero and the far plane beyond it, or the projection would divide by
  // zero. A near of 0.3 forces far to at least 0.3003.
  float n = std::max(c.nearClip, 1e-4f);
  float f = std::max(c.farClip, n * 1.001f);
  if (c.orthographic) {
    float hh = std::max(c.orthographicSize, 1e-4f);
    return Mat4::Orthographic(-hh * aspect, hh * aspect, -hh, hh, n, f);
  }
  float fov = std::clamp(c.fieldOfView, 0.1f, 179.0f);
  return Mat4::Perspective(fov, aspect, n, f);
}

Mat4 ViewProjection(const CameraView& c, int w, int h) {
  PixelRect vp = ViewportPixels(c.viewport, w, h);
  // The aspect comes from the rounded pixel size, so it matches the area really covered.
  return ProjectionMatrix(c, static_cast<float>(vp.width) / static_cast<float>(vp.height)) * ViewMatrix(c);
}

Vec3 WorldToViewportPoint(const CameraView& c, int w, int h, Vec3 world) {
  Mat4 vp = ViewProjection(c, w, h);
  Vec3 ndc = vp.MultiplyPoint(world);
  // Depth is read in camera space because the projected z is not in metres. Behind a perspective
  // camera x and y come out mirrored, so check the sign of z before using them.
  Vec3 local = ViewMatrix(c).MultiplyPoint3x4(world);
  return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, local.z};
}

Vec3 WorldToScreenPoint(const CameraView& c, int w, int h, Vec3 world) {
  PixelRect r = ViewportPixels(c.viewport, w, h);
  Vec3 v = WorldToViewportPoint(c, w, h, world);
  return {static_cast<float>(r.x) + v.x * static_cast<float>(r.width),
          static_cast<float>(r.y) + v.y * static_cast<float>(r.height), v.z};
}

Ray ScreenPointToRay(const CameraView& c, int w, int h, Vec2 p) {
  PixelRect r = ViewportPixels(c.viewport, w, h);
  // With the viewport at x = 0 and 1280 wide, pixel 320 becomes 0.25 * 2 - 1 = -0.5.
  float nx = (p.x - static_cast<float>(r.x)) / static_cast<float>(r.width) * 2 - 1;
  float ny = (p.y - static_cast<float>(r.y)) / static_cast<float>(r.height) * 2 - 1;
  Mat4 inv = ViewProjection(c, w, h).inverse();
  // Unprojecting both depth ends serves both lens kinds: orthographic rays come out parallel with
  // differing origins.
  Vec3 nearPoint = inv.MultiplyPoint({nx, ny, -1});
  Vec3 farPoint = inv.MultiplyPoint({nx, ny, 1});
  Vec3 dir = (farPoint - nearPoint).normalized();
  if (dir.sqrMagnitude() == 0) dir = CameraForward(c);
  return {nearPoint, dir};
}

Frustum Frustum::FromViewProjection(const Mat4& m) {
  // Rows of the matrix combined (clip -w <= x, y, z <= w).
  auto row = [&m](int r) { return std::array<float, 4>{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
  auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  // The clip test x >= -w becomes (r3 + r0) . p >= 0, and x <= w becomes (r3 - r0) . p >= 0; sign
  // picks between them. Scaling normal and d by the same length keeps the plane and turns the
  // result into a distance.
  auto set = [&f](int i, std::array<float, 4> a, std::array<float, 4> b, float sign) {
    Vec3 n{b[0] + sign * a[0], b[1] + sign * a[1], b[2] + sign * a[2]};
    float d = b[3] + sign * a[3];
    float len = n.magnitude();
    if (len > 0) {
      n = n / len;
      d /= len;
    }
    f.planes[i] = {n, d};
  };
  set(0, r0, r3, 1);   // left
  set(1, r0, r3, -1);  // right
  set(2, r1, r3, 1);   // bottom
  set(3, r1, r3, -1);  // top
  set(4, r2, r3, 1);   // near
  set(5, r2, r3, -1);  // far
  return f;
}

bool Frustum::Intersects(const Aabb& b) const {
  if (b.empty()) return false;
  for (const Plane& p : planes) {
    // The box corner furthest along the plane normal.
    Vec3 far{p.normal.x >= 0 ? b.max.x : b.min.x, p.normal.y >= 0 ? b.max.y : b.min.y,
             p.normal.z >= 0 ? b.max.z : b.min.z};
    // If even this corner is behind a plane, the whole box is. A box outside near an edge of the
    // volume may still pass, which costs a draw but hides nothing.
    if (Dot(p.normal, far) + p.d < 0) return false;
  }
  return true;
}

bool Frustum::Contains(Vec3 pt) const {
  for (const Plane& p : planes)
    if (Dot(p.normal, pt) + p.d < 0) return false;
  return true;
}

bool IsVisible(const CameraView& c, int w, int h, const Aabb& box) {
  return Frustum::FromViewProjection(ViewProjection(c, w, h)).Intersects(box);
}

}  // namespace sky
