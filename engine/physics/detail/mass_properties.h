// Inertia of a body from its shapes: each shape's own inertia turned into the body's
// frame plus the parallel-axis term, mass shared by volume. Bullet keeps a diagonal
// tensor, so the products of inertia are dropped. Main thread only.
#pragma once

#include <vector>

#include <bullet/LinearMath/btTransform.h>

class btCollisionShape;

namespace sky::physics_detail {

struct MassPart {
  const btCollisionShape* shape = nullptr;
  btTransform local;  // in the body's frame (origin at the centre of mass)
  float volume = 0;
};

// Diagonal inertia for a total mass of one kilogram; a solid half-metre ball without parts.
btVector3 UnitInertia(const std::vector<MassPart>& parts);

}  // namespace sky::physics_detail
