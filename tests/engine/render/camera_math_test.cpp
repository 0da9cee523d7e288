// Camera maths without a GPU: world-to-screen (y up, pixels), screen-to-ray, viewports,
// view volumes.
#include <gtest/gtest.h>

#include "engine/render/camera_math.h"

namespace sky {
namespace {

// Checks the projection functions against positions worked out by hand, with no renderer or window
// involved. Tests build a CameraView through CameraAt, change the odd field, then send a world
// point to pixels or a pixel to a ray and compare within a tolerance. Forward and inverse mapping
// are also run against each other, so a change to one that isn't mirrored in the other shows up.
// Further down, viewport rounding, box culling and box transforms are checked with plain numbers.
constexpr int kW = 1280, kH = 720;

// Field of view and projection stay at the CameraView defaults here, and tests that need others
// set them on the returned copy.
CameraView CameraAt(Vec3 position, Quat rotation, ViewportRect viewport = {}) {
  CameraView c;
  c.position = position;
  c.rotation = rotation;
  c.viewport = viewport;
  c.nearClip = 0.3f;
  c.farClip = 500;
  return c;
}

void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct ViewportCase {
  const char* name;
  ViewportRect rect;
  Vec2 centre;  // pixels
};

TEST(CameraMath, PointAheadLandsInTheViewportCentreAndCentreRayIsForward) {
  const ViewportCase cases[] = {
      {"full", {0, 0, 1, 1}, {640, 360}},
      {"left half", {0, 0, 0.5f, 1}, {320, 360}},
      {"top right quarter", {0.5f, 0.5f, 0.5f, 0.5f}, {960, 540}},
  };
  const Quat turns[] = {Quat::identity(), Quat::Euler(20, 130, 0), Quat::Euler(-35, -60, 15)};
  for (const ViewportCase& vc : cases)
    for (const Quat& q : turns) {
      CameraView cam = CameraAt({3, 2, -7}, q, vc.rect);
      Vec3 ahead = cam.position + CameraForward(cam) * 25.0f;
      Vec3 s = WorldToScreenPoint(cam, kW, kH, ahead);
      EXPECT_NEAR(s.x, vc.centre.x, 1e-2f) << vc.name;
      EXPECT_NEAR(s.y, vc.centre.y, 1e-2f) << vc.name;
      // The z of a screen point is the distance along the camera's forward axis in world units,
      // not a 0 to 1 depth.
      EXPECT_NEAR(s.z, 25.0f, 1e-3f) << vc.name;
      Ray r = ScreenPointToRay(cam, kW, kH, vc.centre);
      ExpectNear(r.direction, CameraForward(cam), 1e-4f, vc.name);
      // Rays start on the near plane, 0.3 ahead of the camera, so distances along a ray are not
      // distances from the camera.
      ExpectNear(r.origin, cam.position + CameraForward(cam) * cam.nearClip, 1e-3f, vc.name);
    }
}

TEST(CameraMath, ScreenIsYUpFromTheBottomLeftAndBehindIsNegative) {
  CameraView cam = CameraAt({0, 0, 0}, Quat::identity());
  Vec3 upRight = WorldToScreenPoint(cam, kW, kH, {1, 1, 10});
  EXPECT_GT(upRight.x, 640);
  EXPECT_GT(upRight.y, 360);
  Vec3 behind = WorldToScreenPoint(cam, kW, kH, {0, 0, -4});
  EXPECT_NEAR(behind.z, -4, 1e-4f);
  // A point on the top edge of the view: fov 60 means tan(30 deg) * distance up.
  Vec3 top = WorldToScreenPoint(cam, kW, kH, {0, std::tan(30 * 3.14159265f / 180) * 10, 10});
  EXPECT_NEAR(top.y, 720, 0.05f);
  // Turned to look along +x, +z is on its left.
  CameraView east = CameraAt({0, 0, 0}, Quat::Euler(0, 90, 0));
  ExpectNear(CameraForward(east), {1, 0, 0}, 1e-5f, "yaw 90 looks along +x");
  EXPECT_LT(WorldToScreenPoint(east, kW, kH, {10, 0, 3}).x, 640);
}

TEST(CameraMath, RaysAndScreenPointsRoundTrip) {
  CameraView cam = CameraAt({-4, 6, 2}, Quat::Euler(25, 40, 0), {0.1f, 0.2f, 0.6f, 0.7f});
  cam.fieldOfView = 75;
  // The viewport covers x 128 to 896 and y 144 to 648. {130, 150} is just inside its lower left
  // corner, while {895, 649} is a pixel above its top edge, so the round trip also needs both
  // functions to extrapolate rather than clamp.
  const Vec2 points[] = {{200, 200}, {700, 600}, {130, 150}, {895, 649}};
  for (Vec2 p : points) {
    Ray r = ScreenPointToRay(cam, kW, kH, p);
    EXPECT_NEAR(r.direction.magnitude(), 1, 1e-5f);
    Vec3 back = WorldToScreenPoint(cam, kW, kH, r.GetPoint(37));
    EXPECT_NEAR(back.x, p.x, 0.02f);
    EXPECT_NEAR(back.y, p.y, 0.02f);
  }
}

TEST(CameraMath, OrthographicMapsMetresLinearly) {
  CameraView cam = CameraAt({0, 0, 0}, Quat::identity());
  cam.orthographic = true;
  cam.orthographicSize = 5;
  // Size 5 is half the view's height, so 100 pixels span 10 m at 10 pixels a metre: x is 50 + 10 =
  // 60 and y is 50 - 25 = 25. The depth of 50 plays no part.
  Vec3 s = WorldToScreenPoint(cam, 100, 100, {1, -2.5f, 50});
  EXPECT_NEAR(s.x, 60, 1e-3f);
  EXPECT_NEAR(s.y, 25, 1e-3f);
  Ray r = ScreenPointToRay(cam, 100, 100, {75, 50});
  ExpectNear(r.direction, {0, 0, 1}, 1e-5f, "ortho rays are parallel");
  // Pixel 75 is 25 pixels right of centre, so the origin moves 2.5 m sideways while the direction
  // stays the same.
  EXPECT_NEAR(r.origin.x, 2.5f, 1e-3f);
}

TEST(CameraMath, ViewportPixelsRoundAndNeverVanish) {
  PixelRect r = ViewportPixels({0.25f, 0.5f, 0.5f, 0.5f}, 1280, 720);
  EXPECT_EQ(r.x, 320);
  EXPECT_EQ(r.y, 360);
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 360);
  PixelRect tiny = ViewportPixels({0.5f, 0.5f, 0, 0}, 100, 100);
  EXPECT_EQ(tiny.width, 1);
  EXPECT_EQ(tiny.height, 1);
  // The origin is clamped first, then the size to what is left: y starts at 50, leaving 50 rows of
  // the 100.
  PixelRect clamped = ViewportPixels({-1, 0.5f, 5, 5}, 100, 100);
  EXPECT_EQ(clamped.x, 0);
  EXPECT_EQ(clamped.width, 100);
  EXPECT_EQ(clamped.height, 50);
}

TEST(CameraMath, FrustumKeepsWhatTheCameraSees) {
  CameraView cam = CameraAt({0, 1, 0}, Quat::identity());
  cam.farClip = 100;
  struct Case {
    const char* name;
    Vec3 centre;
    bool visible;
  } cases[] = {
      {"ahead", {0, 1, 10}, true},
      {"behind", {0, 1, -10}, false},
      {"past far clip", {0, 1, 103}, false},
      {"straddling far clip", {0, 1, 100.5f}, true},
      {"far left of the view", {-40, 1, 10}, false},
      {"partly in at the right edge", {10.8f, 1, 10}, true},
      {"above", {0, 30, 10}, false},
  };
  // At 10 m the view is about 10.26 m wide to each side (tan 30 * 10 * 16 / 9), so the box centred
  // at x 10.8 has its centre outside and is kept only because its extents are tested too.
  for (const Case& c : cases)
    EXPECT_EQ(IsVisible(cam, kW, kH, Aabb::FromCentreExtents(c.centre, {1, 1, 1})), c.visible) << c.name;
  EXPECT_FALSE(IsVisible(cam, kW, kH, Aabb{}));
}

TEST(Bounds, TransformedBoxesHoldTheirCorners) {
  Aabb b{{-1, -2, -3}, {1, 2, 3}};
  Mat4 m = Mat4::TRS({5, 0, 0}, Quat::Euler(0, 90, 0), {2, 1, 1});
  Aabb t = b.Transformed(m);
  // Yaw 90 puts x (scaled to 2) along -z and z along x.
  ExpectNear(t.min, {2, -2, -2}, 1e-4f, "min");
  // The z half size of 3 becomes x, giving 5 - 3 = 2 to 5 + 3 = 8.
  ExpectNear(t.max, {8, 2, 2}, 1e-4f, "max");
  // Measured to the nearest face, at x = 1; a point inside the box is at distance 0.
  EXPECT_FLOAT_EQ(b.DistanceTo({4, 0, 0}), 3);
  EXPECT_FLOAT_EQ(b.DistanceTo({0, 0, 0}), 0);
}

}  // namespace
}  // namespace sky
