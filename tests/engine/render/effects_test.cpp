// Particles, lines, trails and their camera-facing triangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/billboard_builder.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

// Drives particles, lines and trails by hand-fed time steps and checks the state and the triangles
// they produce. Simulate moves a system forward in 10 ms updates, rounding to the nearest whole
// step, so 0.5 s is 50 updates. Tests start from Steady or default settings, switch randomness off
// where numbers must be exact, and read counts or particles back. The last tests pass particle
// systems and ribbon strips on to the billboard builder, which appends camera-facing vertices to a
// mesh.
void Simulate(ParticleSystem& ps, float seconds, Vec3 at = {}) {
  for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) ps.Update(0.01f, at);
}

// With no randomness, 20 a second living 1 s each settle at 20 alive, the figure the counts below
// are worked from.
ParticleSettings Steady() {
  ParticleSettings s;
  s.emissionRate = 20;
  s.lifetime = 1;
  s.lifetimeRandomness = 0;
  s.velocity = {0, 2, 0};
  s.velocityRandomness = 0;
  return s;
}

TEST(Particles, EmitAtTheirRateUntilStoppedThenFadeOut) {
  ParticleSystem ps(Steady());
  Simulate(ps, 0.5f);
  EXPECT_EQ(ps.aliveCount(), 0u);  // not playing yet
  ps.Play();
  Simulate(ps, 0.5f);
  EXPECT_NEAR(static_cast<double>(ps.aliveCount()), 10, 1);
  Simulate(ps, 1.5f);
  EXPECT_NEAR(static_cast<double>(ps.aliveCount()), 20, 1);  // lifetime 1 s at 20/s
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  Simulate(ps, 0.5f);
  EXPECT_NEAR(static_cast<double>(ps.aliveCount()), 10, 1);  // the old ones live out their time
  // By now 1.1 s have passed since Stop, longer than the 1 s lifetime, so even the last one
  // emitted is gone.
  Simulate(ps, 0.6f);
  EXPECT_EQ(ps.aliveCount(), 0u);
  ps.Play();
  Simulate(ps, 0.2f);
  // Passing true removes the living particles at once instead of letting them age out.
  ps.Stop(true);
  EXPECT_EQ(ps.aliveCount(), 0u);
}

TEST(Particles, BurstsAndEmissionSwitchAreIndependent) {
  ParticleSystem ps(Steady());
  ps.Play();
  ps.SetEmissionEnabled(false);
  Simulate(ps, 0.5f);
  EXPECT_EQ(ps.aliveCount(), 0u);
  ps.Emit(25);
  EXPECT_EQ(ps.aliveCount(), 25u);
  ps.SetEmissionEnabled(true);
  Simulate(ps, 0.5f);
  // The burst of 25 is only half way through its 1 s life, and 0.5 s at 20 a second adds 10.
  EXPECT_NEAR(static_cast<double>(ps.aliveCount()), 35, 1);
  ps.SetRateScale(0.5f);
  ps.Clear();
  ps.Emit(10);
  // The rate scale applies to bursts as well: 10 * 0.5 = 5.
  EXPECT_EQ(ps.aliveCount(), 5u);
}

TEST(Particles, MoveFallChangeColourAndSizeOverLife) {
  ParticleSettings s = Steady();
  s.gravity = {0, -10, 0};
  s.startColour = {1, 0, 0, 1};
  s.colourOverLifeStart = {1, 1, 1, 1};
  s.colourOverLifeEnd = {0, 1, 1, 0};
  s.startSize = 1;
  s.endSize = 3;
  s.looping = false;
  // Ends automatic emission within the first step, before 20 a second can yield a whole particle,
  // so the one from Emit is alone.
  s.duration = 0.001f;
  ParticleSystem ps(s);
  ps.Play();
  // Emit takes no position, so a zero-length update moves the emitter first without ageing
  // anything.
  ps.Update(0.0f, {5, 0, 0});
  ps.Emit(1);
  Simulate(ps, 0.5f, {5, 0, 0});
  ASSERT_EQ(ps.aliveCount(), 1u);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.velocity.y, 2 - 10 * 0.5f, 1e-3f);
  EXPECT_NEAR(p.position.x, 5, 1e-4f);
  // The exact height is 1 - 1.25 = -0.25. Stepping at 10 ms can be off by about 0.5 * 10 * 0.01 *
  // 0.5 = 0.025, which the tolerance just covers.
  EXPECT_NEAR(p.position.y, 2 * 0.5f - 0.5f * 10 * 0.25f, 0.03f);  // stepped, so nearly exact
  // Half way through life the blend is {0.5, 1, 1, 0.5}; multiplied by the red start colour it
  // gives {0.5, 0, 0, 0.5}.
  Colour c = ps.ColourOf(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(c.g, 0, 1e-3f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
  EXPECT_NEAR(ps.SizeOf(p), 2, 1e-3f);
  EXPECT_FALSE(ps.isPlaying());  // a one-shot stops after its duration
}

TEST(Particles, SameSeedSameEffectAndTheCapHolds) {
  ParticleSettings s = Steady();
  s.velocityRandomness = 3;
  s.shapeRadius = 1;
  s.maxParticles = 30;
  ParticleSystem a(s, 42), b(s, 42);
  a.Play();
  b.Play();
  Simulate(a, 3);
  Simulate(b, 3);
  ASSERT_EQ(a.aliveCount(), b.aliveCount());
  EXPECT_NEAR(static_cast<double>(a.aliveCount()), 20, 1);
  for (size_t i = 0; i < a.aliveCount(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
  a.Emit(100);
  EXPECT_EQ(a.aliveCount(), 30u);
  // With 20 alive and a cap of 30, a burst of 100 leaves 30 new particles and none of the earlier
  // ones.
  for (const Particle& p : a.particles()) EXPECT_EQ(p.age, 0.0f);  // the oldest made way
  a.Emit(5);
  EXPECT_EQ(a.aliveCount(), 30u);
}

TEST(Lines, TwoEndsBecomeATwoPointRibbon) {
  ExpectLog(LogLevel::Warning, "line: no end 2");
  LineRenderer line;
  line.SetPosition(0, {1, 2, 3});
  line.SetPosition(1, {4, 5, 6});
  std::vector<std::string> warnings;
  auto old = log::SetSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  line.SetPosition(2, {9, 9, 9});
  // The sink captures warnings by reference, so the old one has to be back before that vector goes
  // out of scope.
  log::SetSink(old);
  EXPECT_EQ(warnings.size(), 1u);
  RibbonStrip s = line.ToStrip();
  ASSERT_EQ(s.points.size(), 2u);
  EXPECT_EQ(s.points[0].position, (Vec3{1, 2, 3}));
  EXPECT_EQ(s.points[1].position, (Vec3{4, 5, 6}));
  line.enabled = false;
  EXPECT_TRUE(line.ToStrip().points.empty());
}

TEST(Trails, KeepTheLastTimeSecondsAndClear) {
  TrailRenderer t;
  t.time = 0.5f;
  t.startWidth = 1;
  t.endWidth = 0;
  t.minVertexDistance = 0.01f;
  // Each step moves 0.1 m, well over the minimum distance, so each adds a point. Keeping 0.5 s
  // leaves about 50 steps plus the head, with the tail near x = 5.
  for (int i = 0; i <= 100; ++i) t.Update(0.01f, {static_cast<float>(i) * 0.1f, 0, 0});
  // One point per step for the last half second.
  EXPECT_NEAR(static_cast<double>(t.pointCount()), 51, 1);
  RibbonStrip s = t.ToStrip();
  ASSERT_GE(s.points.size(), 2u);
  EXPECT_NEAR(s.points.back().position.x, 10, 1e-4f);   // the head is the newest point
  EXPECT_NEAR(s.points.back().width, 1, 1e-4f);
  // The front of the strip is the oldest point, where the width has tapered almost to endWidth.
  EXPECT_LT(s.points.front().width, 0.05f);
  EXPECT_GT(s.points.front().position.x, 4.8f);
  t.Clear();
  EXPECT_TRUE(t.ToStrip().points.empty());
  t.emitting = false;
  t.Update(0.01f, {0, 0, 0});
  EXPECT_EQ(t.pointCount(), 0u);
}

TEST(Billboards, ParticlesFaceTheCameraFarOnesFirst) {
  ParticleSettings s;
  s.startSize = s.endSize = 2;
  s.velocity = {};
  s.velocityRandomness = 0;
  ParticleSystem ps(s);
  ps.Update(0, {0, 0, 10});
  ps.Emit(1);
  ps.Update(0, {0, 0, 20});
  ps.Emit(1);
  BillboardMesh m;
  Vec3 right{1, 0, 0}, up{0, 1, 0};
  AppendParticles(m, ps, {0, 0, 0}, right, up);
  ASSERT_EQ(m.vertices.size(), 8u);
  ASSERT_EQ(m.triangleCount(), 4u);
  // The near particle was emitted first, so this holds only if the builder sorts by distance from
  // the camera instead of keeping emission order.
  EXPECT_NEAR(m.vertices[0].position.z, 20, 1e-5f);  // the far one first
  for (const BillboardVertex& v : m.vertices) EXPECT_NEAR(std::fabs(v.position.x), 1, 1e-5f);
}

TEST(Billboards, RibbonsTurnToTheCameraAtTheirWidth) {
  RibbonStrip s;
  s.points = {{{0, 0, 10}, 0.5f, Colour::white()}, {{5, 0, 10}, 0.5f, Colour::white()},
              {{10, 0, 10}, 0.5f, Colour::white()}};
  BillboardMesh m;
  AppendRibbon(m, s, {5, 0, 0});
  // Each point gives a pair of vertices and each gap between points two triangles: 3 * 2 = 6 and 2
  // * 2 = 4.
  ASSERT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.triangleCount(), 4u);
  // Seen from in front, a line along x widens along y.
  for (size_t i = 0; i < m.vertices.size(); i += 2) {
    Vec3 across = m.vertices[i + 1].position - m.vertices[i].position;
    EXPECT_NEAR(across.magnitude(), 0.5f, 1e-4f);
    EXPECT_NEAR(std::fabs(across.y), 0.5f, 0.05f);
  }
  RibbonStrip single;
  single.points = {{{0, 0, 0}, 1, Colour::white()}};
  AppendRibbon(m, single, {});
  // One point has no direction to widen across, so nothing is appended and the mesh keeps its
  // earlier six vertices.
  EXPECT_EQ(m.vertices.size(), 6u);
}

}  // namespace
}  // namespace sky
