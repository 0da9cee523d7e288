/*
 * Computes a surface's colour on the CPU: ShadeLit gathers ambient, sun and lamp light, and
 * ApplyFog then blends the result towards the fog colour. FogTermsFor reduces each fog mode to
 * four numbers that a single formula evaluates.
 */
#include "engine/render/lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace sky {

float LampAttenuation(float distance, float range) {
  if (range <= 0) return 0;
  // At half the range this is 1 - 0.25 = 0.75, squared to 0.5625.
  float x = Clamp01(1.0f - (distance / range) * (distance / range));
  return x * x;
}

Colour ShadeLit(Colour albedo, Colour emission, Vec3 n, Vec3 p, const SunLight& sun,
                const std::vector<PointLight>& lamps) {
  Vec3 toSun = (-sun.direction).normalized();
  float ndl = std::max(Dot(n, toSun), 0.0f) * sun.intensity;
  float up = n.y * 0.5f + 0.5f;
  Colour light = Lerp(sun.ambientGround, sun.ambientSky, up);
  light = light + sun.colour * ndl;
  for (const PointLight& lamp : lamps) {
    if (!lamp.enabled || lamp.intensity <= 0) continue;
    Vec3 d = lamp.position - p;
    float dist = d.magnitude();
    // Within 0.1 mm of the lamp there is no usable direction, so it counts as fully facing and the
    // division by dist is avoided.
    float facing = dist > 1e-4f ? std::max(Dot(n, d / dist), 0.0f) : 1.0f;
    light = light + lamp.colour * (lamp.intensity * LampAttenuation(dist, lamp.range) * facing);
  }
  Colour out{albedo.r * light.r + emission.r, albedo.g * light.g + emission.g, albedo.b * light.b + emission.b,
             albedo.a};
  return {Clamp01(out.r), Clamp01(out.g), Clamp01(out.b), Clamp01(out.a)};
}

float FogFactor(const FogSettings& fog, float distance) { return FogFactor(FogTermsFor(fog), distance); }

FogTerms FogTermsFor(const FogSettings& fog) {
  constexpr float kLog2e = 1.44269504f;
  constexpr float kStep = 1e6f;  // a ramp this steep is the hard edge of a zero-length fog
  FogTerms t;
  // The default terms give factor 1 at every finite distance, meaning no fog.
  if (!fog.enabled) return t;
  switch (fog.mode) {
    case FogMode::Linear:
      if (fog.end <= fog.start) {
        t.linearScale = -kStep;
        t.linearOffset = fog.end * kStep;
      } else {
        // With start 30 and end 300, a distance of 165 gives -0.611 + 1.111 = 0.5.
        t.linearScale = -1.0f / (fog.end - fog.start);
        t.linearOffset = fog.end / (fog.end - fog.start);
      }
      break;
    // Scaling by log2(e) lets exp2 yield a natural exponential: density 0.01 at 100 m leaves e^-1,
    // about 0.37.
    case FogMode::Exponential: t.expLinear = fog.density * kLog2e; break;
    case FogMode::ExponentialSquared: t.expSquare = fog.density * fog.density * kLog2e; break;
  }
  return t;
}

float FogFactor(const FogTerms& t, float d) {
  return Clamp01(Clamp01(d * t.linearScale + t.linearOffset) * std::exp2(-(t.expLinear + t.expSquare * d) * d));
}

Colour ApplyFog(Colour c, const FogSettings& fog, float distance) {
  float f = FogFactor(fog, distance);
  Colour out = Lerp(fog.colour, c, f);
  // Fog changes only rgb; the surface keeps its own alpha.
  out.a = c.a;
  return out;
}

}  // namespace sky
