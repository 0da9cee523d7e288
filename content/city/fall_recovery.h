// Puts back what falls out of the world: every half second it looks for bodies (not
// kinematic ones) more than kDepthBelowGround metres under the lowest ground of the city,
// moves each onto the nearest ground (the land's nearest point to it, then the first open
// ground in widening rings round that point, so it does not land on a roof or inside a
// building), stops it and logs a line saying where it fell and where it was put. A spawn
// point far outside the city, a body pushed through a wall: the player falls once and
// stands again. A projectile found down there is spent and taken away instead (back to its
// pool), without a line. Sits on the "City" object, put there by the builder. Main thread only.
#pragma once

#include <optional>

#include "content/city/city_geometry.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace sky {
class Rigidbody;
}

namespace sky::content::city {

class FallRecovery : public Component {
 public:
  static constexpr float kDepthBelowGround = 20.0f;  // metres under the lowest ground
  static constexpr int kSweepSteps = 25;              // physics steps between looks

  Rect land;                // where ground may be found (x, z)
  float lowestGround = 0;   // world y of the bottom of the lowest ground slab
  float highestGround = 0;  // world y above every roof, where the search rays start

  float floorY() const { return lowestGround - kDepthBelowGround; }

  void FixedUpdate() override;
  // Looks now (tests, a scene that just moved things).
  void Sweep();
  // The nearest open ground to (x, z): a point on it, world metres.
  std::optional<Vec3> GroundNear(float x, float z) const;

 private:
  void PutBack(Rigidbody& body) const;
  int steps_ = 0;
};

}  // namespace sky::content::city
