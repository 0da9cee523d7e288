// Rotations: the Euler convention (set, compose, read back), look rotations and the
// interpolating helpers the characters and cameras steer with.
#include <gtest/gtest.h>

#include "engine/math/quat.h"
#include "tests/engine/math/math_expect.h"

namespace sky {
namespace {

using test::Near;
using test::SameAngles;
using test::SameRotation;

struct EulerCase {
  Vec3 set;       // degrees given to Euler()
  Vec3 readBack;  // what eulerAngles() must return
};

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, ReturnsTheCanonicalTripleOfTheSameRotation) {
  const EulerCase& c = GetParam();
  Quat q = Quat::Euler(c.set);
  Vec3 e = q.eulerAngles();
  EXPECT_TRUE(SameAngles(e, c.readBack, 0.02f));
  for (float a : {e.x, e.y, e.z}) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
  }
  EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << "pitch " << e.x;
  EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 0.02f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerReadBack,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                      EulerCase{{0, 90, 0}, {0, 90, 0}}, EulerCase{{10, 359, 0}, {10, 359, 0}},
                      EulerCase{{300, 200, 100}, {300, 200, 100}}, EulerCase{{271, 10, 350}, {271, 10, 350}},
                      // Negative input reads back in 0..360.
                      EulerCase{{-30, -90, -45}, {330, 270, 315}},
                      // Pitch past 90 is the same turn as 180 - pitch seen from behind, upside down.
                      EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{200, 10, 0}, {340, 190, 180}},
                      // Close to looking straight down the triple must still come back as given.
                      EulerCase{{89.5f, 30, 20}, {89.5f, 30, 20}}, EulerCase{{271, 100, 200}, {271, 100, 200}},
                      // Roll is tested in 90..270 by vehicles lying on their side or roof.
                      EulerCase{{5, 0, 180}, {5, 0, 180}}, EulerCase{{0, 0, 100}, {0, 0, 100}}));

TEST(EulerReadBack, StraightDownFoldsRollIntoYawAndKeepsTheRotation) {
  for (Vec3 set : {Vec3{90, 30, 20}, Vec3{270, 30, 20}, Vec3{90, 0, 0}}) {
    Quat q = Quat::Euler(set);
    Vec3 e = q.eulerAngles();
    EXPECT_NEAR(DeltaAngle(e.x, set.x), 0.0f, 0.05f);
    EXPECT_NEAR(e.z, 0.0f, 0.05f);
    EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 0.05f));
  }
}

struct TurnCase {
  Vec3 euler;
  Vec3 vector;
  Vec3 expected;
};

class EulerTurns : public ::testing::TestWithParam<TurnCase> {};

// Hand-worked: roll is applied first, then pitch, then yaw; each pair below comes out
// differently in any other order.
TEST_P(EulerTurns, TurnVectorsAsWorkedByHand) {
  const TurnCase& c = GetParam();
  EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.vector, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, EulerTurns,
                         ::testing::Values(TurnCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw 90: forward -> right
                                           TurnCase{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // right -> back
                                           TurnCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch 90: nose down
                                           TurnCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll 90: right -> up
                                           TurnCase{{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},  // roll, then yaw
                                           TurnCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // roll, then pitch
                                           TurnCase{{90, 90, 0}, {0, 1, 0}, {1, 0, 0}}   // pitch, then yaw
                                           ));

TEST(EulerTurns, ComposeAsYawTimesPitchTimesRoll) {
  Vec3 e{25, 70, -40};
  Quat composed = Quat::AngleAxis(e.y, Vec3::up()) * Quat::AngleAxis(e.x, Vec3::right()) *
                  Quat::AngleAxis(e.z, Vec3::forward());
  EXPECT_TRUE(SameRotation(Quat::Euler(e), composed));
}

TEST(LookRotation, PointsForwardAlongTheGivenDirectionWithUpKeptUp) {
  struct Case {
    Vec3 forward;
    Vec3 euler;
  };
  for (Case c : {Case{{0, 0, 1}, {0, 0, 0}}, Case{{1, 0, 0}, {0, 90, 0}}, Case{{0, 0, -1}, {0, 180, 0}},
                 Case{{-1, 0, 0}, {0, 270, 0}}, Case{{0, -1, 1}, {45, 0, 0}}, Case{{0, 1, 1}, {315, 0, 0}}}) {
    Quat q = Quat::LookRotation(c.forward);
    EXPECT_TRUE(Near(q * Vec3::forward(), c.forward.normalized()));
    EXPECT_TRUE(SameAngles(q.eulerAngles(), c.euler, 0.02f));
  }
  // An oblique direction: right stays level, up leans towards world up.
  Vec3 f = Vec3{1, 2, 3}.normalized();
  Quat q = Quat::LookRotation(f);
  EXPECT_TRUE(Near(q * Vec3::forward(), f));
  EXPECT_NEAR((q * Vec3::right()).y, 0.0f, 1e-5f);
  EXPECT_GT((q * Vec3::up()).y, 0.0f);
}

TEST(LookRotation, CustomUpSetsTheRoll) {
  Quat q = Quat::LookRotation(Vec3::forward(), Vec3::right());
  EXPECT_TRUE(Near(q * Vec3::up(), Vec3::right()));
  EXPECT_TRUE(SameAngles(q.eulerAngles(), {0, 0, 270}));
}

TEST(LookRotation, StraightUpOrDownIsAPurePitchAndZeroIsIdentity) {
  // The limit of looking ever closer to vertical: right stays right (no sudden half turn).
  Quat up = Quat::LookRotation(Vec3::up());
  EXPECT_TRUE(Near(up * Vec3::forward(), Vec3::up()));
  EXPECT_TRUE(Near(up * Vec3::right(), Vec3::right()));
  Quat down = Quat::LookRotation(Vec3::down());
  EXPECT_TRUE(Near(down * Vec3::forward(), Vec3::down()));
  EXPECT_TRUE(Near(down * Vec3::right(), Vec3::right()));
  Quat nearlyUp = Quat::LookRotation(Vec3{0, 1, 1e-3f});
  EXPECT_TRUE(SameRotation(up, nearlyUp, 0.1f));
  EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::identity());
}

TEST(Interpolation, SlerpAndLerpClampTAndFollowTheShortArc) {
  Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
  for (auto blend : {&Slerp, static_cast<Quat (*)(const Quat&, const Quat&, float)>(&Lerp)}) {
    EXPECT_TRUE(SameRotation(blend(a, b, 5.0f), b));
    EXPECT_TRUE(SameRotation(blend(a, b, 100.0f), b));
    EXPECT_TRUE(SameRotation(blend(a, b, -3.0f), a));
    EXPECT_TRUE(SameRotation(blend(a, b, 0.5f), Quat::Euler(0, 45, 0), 0.05f));
    // 350 to 10 goes through 0, not round the back.
    Quat m = blend(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 0.5f);
    EXPECT_TRUE(SameRotation(m, Quat::identity(), 0.05f));
  }
  // Slerp moves at an even angular rate.
  EXPECT_TRUE(SameRotation(Slerp(a, Quat::Euler(0, 160, 0), 0.25f), Quat::Euler(0, 40, 0)));
  // A negated target is the same rotation.
  Quat nb{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Slerp(a, nb, 0.5f), Quat::Euler(0, 45, 0), 0.05f));
}

TEST(Interpolation, RotateTowardsStepsByAtMostTheAngleAndLandsExactly) {
  Quat from = Quat::Euler(10, 20, 30), to = Quat::Euler(-40, 200, 5);
  float total = Angle(from, to);
  Quat step = RotateTowards(from, to, 15.0f);
  EXPECT_NEAR(Angle(from, step), 15.0f, 0.05f);
  EXPECT_NEAR(Angle(step, to), total - 15.0f, 0.05f);
  Quat q = from;
  int steps = 0;
  while (!(q == to) && steps < 100) {
    q = RotateTowards(q, to, 15.0f);
    ++steps;
  }
  EXPECT_EQ(q, to);
  EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 15.0f)));
  EXPECT_GT(Dot(q, to), 0.999999f);
}

}  // namespace
}  // namespace sky
