// The lighting model every lit surface uses, on the CPU: the shaders compute exactly this
// per pixel. Used by tests to predict pixels and by anything that needs a surface's colour
// without a GPU. Results are clamped to 0..1.
#pragma once

#include <vector>

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/lights.h"

namespace sky {

// Hemisphere ambient + sun (Lambert) + lamps (smooth range falloff), times `albedo`, plus
// `emission`. `normal` must be unit length.
Colour ShadeLit(Colour albedo, Colour emission, Vec3 normal, Vec3 worldPosition, const SunLight& sun,
                const std::vector<PointLight>& lamps);
// How much of the surface colour survives fog at `distance` metres from the camera (1 none).
float FogFactor(const FogSettings& fog, float distance);
// Every fog mode as one branch-free formula, the form the shaders take (software GL pays
// for both sides of a branch):
//   factor = clamp01(clamp01(d * linearScale + linearOffset) * exp2(-(expLinear + expSquare * d) * d))
struct FogTerms {
  float linearScale = 0, linearOffset = 1;  // the linear ramp (0, 1: none)
  float expLinear = 0, expSquare = 0;       // the exponential modes, base 2
};
FogTerms FogTermsFor(const FogSettings& fog);
float FogFactor(const FogTerms& terms, float distance);
// `colour` seen through fog at `distance`.
Colour ApplyFog(Colour colour, const FogSettings& fog, float distance);
// A lamp's light reaching a point `distance` away (0 at and past range).
float LampAttenuation(float distance, float range);

}  // namespace sky
