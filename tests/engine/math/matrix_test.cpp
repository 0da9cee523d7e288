// Placement and camera matrices: TRS against its pieces, inverse round trips, and the
// perspective projection's depth range.
#include <gtest/gtest.h>

#include "engine/math/mat4.h"
#include "tests/engine/math/math_expect.h"

namespace sky {
namespace {

using test::Near;

TEST(Mat4, TrsAppliesScaleThenRotationThenTranslation) {
  Vec3 t{3, -2, 7}, s{2, 0.5f, 3};
  Quat q = Quat::Euler(20, 130, -35);
  Mat4 m = Mat4::TRS(t, q, s);
  for (Vec3 p : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0.3f, -4, 2}}) {
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), q * Scale(p, s) + t));
    EXPECT_TRUE(Near(m.MultiplyVector(p), q * Scale(p, s)));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), q * Scale(p, s) + t));
  }
  // Yaw 90 and a move: forward ends up pointing right, shifted.
  Mat4 yaw = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), Vec3::one());
  EXPECT_TRUE(Near(yaw.MultiplyPoint3x4(Vec3::forward()), {2, 2, 3}));
}

TEST(Mat4, InverseUndoesTrsAndProductIsComposition) {
  Mat4 a = Mat4::TRS({3, -2, 7}, Quat::Euler(20, 130, -35), {2, 0.5f, 3});
  Mat4 b = Mat4::TRS({-1, 4, 0.5f}, Quat::Euler(-60, 10, 80), {1, 1, 1});
  Mat4 inv = a.inverse();
  Mat4 id = a * inv;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(id.m[c][r], c == r ? 1.0f : 0.0f, 1e-5f) << c << "," << r;
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-5, 0.1f, 9}}) {
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(a.MultiplyPoint3x4(p)), p, 1e-4f));
    EXPECT_TRUE(Near((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)), 1e-4f));
  }
  // A singular matrix gives identity rather than garbage.
  Mat4 flat = Mat4::TRS({1, 1, 1}, Quat::identity(), {1, 0, 1});
  Mat4 none = flat.inverse();
  EXPECT_EQ(none.m[3][0], 0.0f);
  EXPECT_EQ(none.m[1][1], 1.0f);
}

TEST(Mat4, PerspectiveMapsNearToMinusOneAndFarToPlusOne) {
  const float n = 0.3f, f = 1000.0f;
  Mat4 p = Mat4::Perspective(90.0f, 2.0f, n, f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, n}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0.1f, -0.05f, n}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, f}).z, 1.0f, 1e-4f);
  float mid = p.MultiplyPoint({0, 0, 10}).z;
  EXPECT_GT(mid, -1.0f);
  EXPECT_LT(mid, 1.0f);
  // A 90 degree vertical view reaches y = z at the top edge; x spans aspect times wider.
  Vec3 corner = p.MultiplyPoint({2 * n, n, n});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  // Points ahead have a positive w: in front of the camera is +z.
  float w = p.m[2][3] * 5.0f + p.m[3][3];
  EXPECT_GT(w, 0.0f);
}

TEST(Mat4, OrthographicMapsTheBoxToTheUnitCube) {
  Mat4 o = Mat4::Orthographic(0, 800, 0, 600, -1, 1);
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -1}), {-1, -1, -1}, 1e-5f));
  EXPECT_TRUE(Near(o.MultiplyPoint({800, 600, 1}), {1, 1, 1}, 1e-5f));
  EXPECT_TRUE(Near(o.MultiplyPoint({400, 300, 0}), {0, 0, 0}, 1e-5f));
}

}  // namespace
}  // namespace sky
