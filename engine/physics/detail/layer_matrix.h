// The process-wide layer collision matrix and the pairs of shapes told to ignore each
// other. Main thread only.
#pragma once

#include <cstdint>

namespace sky {
class Collider;
}

namespace sky::physics_detail {

// Row a, bit b: layers a and b collide.
extern uint32_t g_layerMatrix[32];

// Layers outside 0..31 collide with everything.
inline bool LayersCollide(int a, int b) {
  if (static_cast<unsigned>(a) >= 32u || static_cast<unsigned>(b) >= 32u) return true;
  return (g_layerMatrix[a] >> b) & 1u;
}
void SetLayersCollide(int a, int b, bool collide);
void ResetLayerMatrix();

// Pairs of shapes by serial number; each shape counts its ignored pairs so the common
// case (none) costs one comparison.
void SetPairIgnored(Collider& a, Collider& b, bool ignore);
bool PairIgnored(const Collider& a, const Collider& b);
bool SerialsIgnored(uint32_t a, uint32_t b);
// A shape is going for good: forget its pairs.
void ForgetIgnoredPairs(Collider& c);

}  // namespace sky::physics_detail
