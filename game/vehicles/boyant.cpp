/*
 * Sets the object's height from the sea and saves the result in oldPos, which is written back,
 * sideways position included, while sampling is off. Choppiness is read once, in Start.
 */
#include "game/vehicles/boyant.h"

#include "engine/scene/transform.h"

namespace sky::game {

void Boyant::Start() {
  ocean = Ocean::instance();
  hasChoppy = ocean && ocean->choppy_scale > 0;
  oldPos = transform().position();
}

void Boyant::Update() {
  Ocean* sea = ocean.get();
  if (!sea) return;
  Transform& t = transform();
  if (sea->canCheckBuoyancyNow[0] != 1) {
    t.setPosition(oldPos);
    return;
  }
  const Vec3 p = t.position();
  const float dx = hasChoppy ? sea->GetWaveOffset(p.x, p.z) : 0.0f;
  t.setPosition({p.x, sea->GetWaterHeight(p.x - dx, p.z) + buoyancy, p.z});
  oldPos = t.position();
}

}  // namespace sky::game
