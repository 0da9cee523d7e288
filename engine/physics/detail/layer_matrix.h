// The process-wide layer collision matrix and the pairs of shapes told to ignore each
// other. Main thread only.
#pragma once

#include <cstdint>

namespace sky {
class Collider;
}

namespace sky::physics_detail {

// Layers outside 0..31 collide with everything.
bool LayersCollide(int a, int b);
void SetLayersCollide(int a, int b, bool collide);
void ResetLayerMatrix();

// Pairs of shapes by serial number; each shape counts its ignored pairs so the common
// case (none) costs one comparison.
void SetPairIgnored(Collider& a, Collider& b, bool ignore);
bool PairIgnored(const Collider& a, const Collider& b);
// A shape is going for good: forget its pairs.
void ForgetIgnoredPairs(Collider& c);

}  // namespace sky::physics_detail
