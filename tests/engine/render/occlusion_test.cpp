// The CPU depth picture that keeps boxes behind buildings from the GPU: what it hides must
// be wholly behind solid occluders, and nothing near a gap, an edge, the camera or inside
// a box is ever hidden.
#include <gtest/gtest.h>

#include "engine/render/occlusion_buffer.h"

namespace sky {
namespace {

// A camera at the origin looking along +z: its view is the identity.
Mat4 Lens() { return Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000); }

Aabb Box(Vec3 centre, Vec3 size) { return Aabb::FromCentreExtents(centre, size * 0.5f); }

TEST(OcclusionBuffer, AWallHidesOnlyWhatIsWhollyBehindIt) {
  OcclusionBuffer buffer;
  buffer.Begin(Lens(), 0.3f, {});
  // A wall 20 m wide, 10 m tall, 2 m thick, 30 m ahead, standing on y = -2.
  buffer.AddOccluder(Mat4::identity(), Box({0, 3, 30}, {20, 10, 2}));
  ASSERT_EQ(buffer.occluders(), 1);
  struct Case {
    const char* what;
    Aabb box;
    bool hidden;
  } cases[] = {
      {"small box behind the middle", Box({0, 2, 60}, {2, 2, 2}), true},
      {"big box far behind", Box({0, 3, 200}, {30, 10, 10}), true},
      {"box in front of the wall", Box({0, 2, 20}, {2, 2, 2}), false},
      {"box sticking out of the wall's face", Box({0, 2, 28.5f}, {1, 1, 1}), false},
      {"box sunk in the wall", Box({0, 2, 30}, {1, 1, 1}), true},
      {"box peeking out at the side", Box({21, 2, 60}, {4, 2, 2}), false},
      {"box rising over the top", Box({0, 14, 60}, {2, 22, 2}), false},
      {"box beside the wall", Box({30, 2, 40}, {2, 2, 2}), false},
      {"box reaching behind the camera", Box({0, 2, 30}, {2, 2, 80}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(buffer.IsHidden(c.box), c.hidden) << c.what;
}

TEST(OcclusionBuffer, ANarrowGapBetweenTwoOccludersStaysOpen) {
  OcclusionBuffer buffer;
  buffer.Begin(Lens(), 0.3f, {});
  // Two walls 50 m ahead with 0.3 m between them: far less than a cell wide there.
  buffer.AddOccluder(Mat4::identity(), Box({-10.15f, 0, 50}, {20, 10, 1}));
  buffer.AddOccluder(Mat4::identity(), Box({10.15f, 0, 50}, {20, 10, 1}));
  EXPECT_FALSE(buffer.IsHidden(Box({0, 0, 300}, {0.2f, 2, 0.2f}))) << "seen through the gap";
  EXPECT_TRUE(buffer.IsHidden(Box({-8, 0, 300}, {2, 2, 2}))) << "behind the left wall";
}

TEST(OcclusionBuffer, TurnedOccludersAndOnesCrossingTheNearPlaneStaySafe) {
  OcclusionBuffer buffer;
  buffer.Begin(Lens(), 0.3f, {});
  // A long wall turned 30 degrees, starting behind the camera and running ahead on the left.
  const Mat4 wall = Mat4::TRS({-6, 0, 20}, Quat::Euler(0, 30, 0), Vec3::one());
  buffer.AddOccluder(wall, {{-1, -5, -40}, {1, 8, 40}});
  ASSERT_EQ(buffer.occluders(), 1);
  // Behind the wall, seen through it: hidden. On the open right: not.
  EXPECT_TRUE(buffer.IsHidden(Box(wall.MultiplyPoint3x4({-15, 0, 10}), {2, 2, 2})));
  EXPECT_FALSE(buffer.IsHidden(Box({8, 0, 40}, {2, 2, 2})));
  EXPECT_FALSE(buffer.IsHidden(Box({0, 0, 15}, {1, 1, 1})));
}

TEST(OcclusionBuffer, NothingIsHiddenFromInsideABoxOrUnderAnOrthographicCamera) {
  OcclusionBuffer inside;
  inside.Begin(Lens(), 0.3f, {0, 0, 0});
  inside.AddOccluder(Mat4::identity(), Box({0, 0, 5}, {20, 20, 20}));  // the camera stands in it
  EXPECT_EQ(inside.occluders(), 0);
  EXPECT_FALSE(inside.IsHidden(Box({0, 0, 60}, {2, 2, 2})));

  OcclusionBuffer flat;
  flat.Begin(Mat4::Orthographic(-20, 20, -12, 12, 0.3f, 1000), 0.3f, {});
  flat.AddOccluder(Mat4::identity(), Box({0, 0, 30}, {30, 20, 2}));
  EXPECT_FALSE(flat.IsHidden(Box({0, 0, 60}, {2, 2, 2})));
}

}  // namespace
}  // namespace sky
