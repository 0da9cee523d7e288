// The lighting model, fog, materials and quality levels, as the shaders must follow them.
#include <gtest/gtest.h>

#include <utility>

#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/quality.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

TEST(Lighting, SunAmbientAndLampsAddUp) {
  SunLight sun;
  sun.direction = {0, -1, 0};
  sun.colour = {1, 1, 1};
  sun.intensity = 0.5f;
  sun.ambientSky = {0.2f, 0.2f, 0.2f};
  sun.ambientGround = {0.1f, 0.0f, 0.0f};
  Colour albedo{0.5f, 0.5f, 0.5f};
  // Facing the sun: sky ambient + full sun.
  Colour top = ShadeLit(albedo, Colour::black(), {0, 1, 0}, {}, sun, {});
  // 0.5 * (0.2 sky + 0.5 sun) = 0.35. The sun's direction is the way its light travels, so
  // pointing down it lights normals that point up.
  EXPECT_NEAR(top.r, 0.5f * 0.7f, 1e-5f);
  // Facing away: ground ambient only.
  Colour bottom = ShadeLit(albedo, Colour::black(), {0, -1, 0}, {}, sun, {});
  EXPECT_NEAR(bottom.r, 0.05f, 1e-5f);
  // ambientGround has only red, so a green of 0 shows that no sky light reaches a surface facing
  // down.
  EXPECT_NEAR(bottom.g, 0.0f, 1e-5f);
  // Sideways: half of each ambient, no sun.
  EXPECT_NEAR(ShadeLit(albedo, Colour::black(), {1, 0, 0}, {}, sun, {}).r, 0.5f * 0.15f, 1e-5f);
  // A lamp half its range away in front of the surface.
  PointLight lamp{{0, 2, 0}, {1, 0, 0}, 2.0f, 4.0f, true};
  Colour lit = ShadeLit(albedo, Colour::black(), {0, 1, 0}, {}, sun, {lamp});
  // The lamp adds 0.5 albedo * 2 intensity * 0.5625 = 0.5625, so lit.r is about 0.91. That stays
  // below the clamp at 1, which would otherwise cut the difference short.
  EXPECT_NEAR(lit.r - top.r, 0.5f * 2.0f * LampAttenuation(2, 4), 1e-5f);
  // 0.5625 is (1 - (2/4)^2)^2.
  EXPECT_NEAR(LampAttenuation(2, 4), 0.5625f, 1e-6f);
  EXPECT_EQ(LampAttenuation(4, 4), 0.0f);
  lamp.enabled = false;
  EXPECT_EQ(ShadeLit(albedo, Colour::black(), {0, 1, 0}, {}, sun, {lamp}), top);
  // Emission adds, and the result clamps.
  EXPECT_EQ(ShadeLit(albedo, {2, 0, 0}, {0, 1, 0}, {}, sun, {}).r, 1.0f);
}

TEST(Lighting, FogFactorsByMode) {
  FogSettings fog;
  fog.enabled = true;
  fog.start = 10;
  fog.end = 30;
  // A factor of 1 means no fog, 0 nothing but fog. Linear at 20 is (30 - 20) / (30 - 10) = 0.5.
  // Density 0.01 over 100 gives e^-1 in both exponential modes; at 50 the squared one gives
  // e^-(0.5^2) = e^-0.25.
  struct Case {
    FogMode mode;
    float distance, factor;
  } cases[] = {
      {FogMode::Linear, 0, 1}, {FogMode::Linear, 10, 1}, {FogMode::Linear, 20, 0.5f}, {FogMode::Linear, 50, 0},
      {FogMode::Exponential, 100, std::exp(-1.0f)}, {FogMode::ExponentialSquared, 100, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 50, std::exp(-0.25f)},
  };
  fog.density = 0.01f;
  for (const Case& c : cases) {
    fog.mode = c.mode;
    EXPECT_NEAR(FogFactor(fog, c.distance), c.factor, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
  }
  fog.enabled = false;
  EXPECT_EQ(FogFactor(fog, 1000), 1.0f);
  fog.enabled = true;
  fog.mode = FogMode::Linear;
  // A ramp of zero length would divide by zero, so it needs its own answer: clear before 5, full
  // fog beyond.
  fog.start = fog.end = 5;  // a wall of fog
  EXPECT_EQ(FogFactor(fog, 4), 1.0f);
  EXPECT_EQ(FogFactor(fog, 6), 0.0f);
  Colour seen = ApplyFog({1, 0, 0, 0.5f}, fog, 6);
  // Factor 0 replaces red, green and blue with the fog's but keeps the surface's own alpha of 0.5.
  EXPECT_EQ(seen, (Colour{fog.colour.r, fog.colour.g, fog.colour.b, 0.5f}));
}

TEST(Materials, LerpValueBlendsTheTwoColoursAndNamedColoursMap) {
  ExpectLog(LogLevel::Warning, "no colour named '_Nope'");
  Material m;
  m.shader = ShaderPath::LerpColours;
  m.colour = {1, 0, 0};
  m.secondColour = {0, 0, 1};
  EXPECT_EQ(m.baseColour(), m.colour);  // unset reads as 0
  m.SetFloat(kLerpValue, 0.25f);
  // Red is 1 * (1 - 0.25) and blue is 1 * 0.25.
  EXPECT_NEAR(m.baseColour().r, 0.75f, 1e-6f);
  EXPECT_NEAR(m.baseColour().b, 0.25f, 1e-6f);
  m.SetFloat(kLerpValue, 7);
  EXPECT_EQ(m.baseColour(), m.secondColour);  // clamped
  // A name that was not set gives the caller's fallback, here 3.
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 3), 3);
  m.SetColour("_EmissionColor", {0, 1, 0});
  EXPECT_EQ(m.emission, (Colour{0, 1, 0}));
  m.SetColour("_Nope", {0, 1, 0});  // logged, nothing changes
  // "_Color" reads the colour field, still the red set at the start, so the unknown name did not
  // fall through to it.
  EXPECT_EQ(m.GetColour("_Color"), (Colour{1, 0, 0}));
  EXPECT_FALSE(m.transparent());
  // Changing the queue alone makes the material transparent; its colours are untouched.
  m.renderQueue = kQueueTransparent;
  EXPECT_TRUE(m.transparent());
}

TEST(Quality, LevelsTradeResolutionDistanceAndEffects) {
  ExpectLog(LogLevel::Warning, "quality level -3 is not 0, 1 or 2; using 0");
  ExpectLog(LogLevel::Warning, "quality level 9 is not 0, 1 or 2; using 2");
  QualitySettings low = QualityForLevel(0), mid = QualityForLevel(1), high = QualityForLevel(2);
  EXPECT_LT(low.resolutionScale, mid.resolutionScale);
  EXPECT_LT(mid.resolutionScale, high.resolutionScale);
  EXPECT_EQ(high.resolutionScale, 1.0f);
  EXPECT_LT(low.drawDistanceScale, high.drawDistanceScale);
  EXPECT_LT(low.particleScale, high.particleScale);
  // The top level must fit kMaxLampsPerDraw; the ordering checks below then keep the lower levels
  // within it too.
  EXPECT_LE(high.maxLampsPerDraw, kMaxLampsPerDraw);
  // A lower level never asks for more work than a higher one.
  for (const auto& [lower, higher] : {std::pair{low, mid}, std::pair{mid, high}}) {
    EXPECT_LE(lower.drawDistanceScale, higher.drawDistanceScale);
    EXPECT_LE(lower.maxLampsPerDraw, higher.maxLampsPerDraw);
    EXPECT_LE(lower.minResolutionScale, higher.minResolutionScale);
  }
  // Levels out of range go to the nearest end, with the warnings expected above.
  EXPECT_EQ(QualityForLevel(-3).level, 0);
  EXPECT_EQ(QualityForLevel(9).level, 2);
}

TEST(Quality, FewCoresKeepHighQualityAtAFixedLowerScale) {
  const QualitySettings high = QualityForLevel(2);
  const struct {
    int cores;
    float scale;
  } cases[] = {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.75f}, {5, 0.75f}, {6, 1.0f}, {64, 1.0f}};
  // The bands are 0 to 2, 3 to 5, and 6 up. Cases 2, 3, 5 and 6 sit on their edges, so moving
  // either threshold by one core fails here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cores);
    const QualitySettings q = QualityForCores(c.cores);
    // 0.5, 0.75 and 1 are exact in binary, so plain equality works.
    EXPECT_EQ(q.resolutionScale, c.scale);
    // Only the pixels change: the look of high quality stays, and the scale does not move.
    EXPECT_EQ(q.level, 2);
    EXPECT_EQ(q.drawDistanceScale, high.drawDistanceScale);
    EXPECT_EQ(q.maxLampsPerDraw, high.maxLampsPerDraw);
    EXPECT_EQ(q.particleScale, high.particleScale);
    EXPECT_FALSE(q.autoResolution);
  }
}

}  // namespace
}  // namespace sky
