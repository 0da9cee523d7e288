#include "engine/render/lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace sky {

float LampAttenuation(float distance, float range) {
  if (range <= 0) return 0;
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
    float facing = dist > 1e-4f ? std::max(Dot(n, d / dist), 0.0f) : 1.0f;
    light = light + lamp.colour * (lamp.intensity * LampAttenuation(dist, lamp.range) * facing);
  }
  Colour out{albedo.r * light.r + emission.r, albedo.g * light.g + emission.g, albedo.b * light.b + emission.b,
             albedo.a};
  return {Clamp01(out.r), Clamp01(out.g), Clamp01(out.b), Clamp01(out.a)};
}

float FogFactor(const FogSettings& fog, float distance) {
  if (!fog.enabled) return 1;
  switch (fog.mode) {
    case FogMode::Linear:
      if (fog.end <= fog.start) return distance >= fog.end ? 0.0f : 1.0f;
      return Clamp01((fog.end - distance) / (fog.end - fog.start));
    case FogMode::Exponential: return Clamp01(std::exp(-fog.density * distance));
    case FogMode::ExponentialSquared: {
      float x = fog.density * distance;
      return Clamp01(std::exp(-x * x));
    }
  }
  return 1;
}

Colour ApplyFog(Colour c, const FogSettings& fog, float distance) {
  float f = FogFactor(fog, distance);
  Colour out = Lerp(fog.colour, c, f);
  out.a = c.a;
  return out;
}

}  // namespace sky
