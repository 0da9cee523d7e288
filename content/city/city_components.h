// Small components the city puts on its objects. Main thread only.
#pragma once

#include <memory>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace sky::content::city {

struct CityPlan;

// Keeps a wheel cabin level while the wheel turns: after the wheel has moved (late in the
// frame) the cabin is put back to the world rotation it had when it was made.
class UprightCabin : public Component {
 public:
  Quat upright = Quat::identity();  // world rotation to hold

  void OnCreate() override { upright = transform().rotation(); }
  void LateUpdate() override { transform().setRotation(upright); }
};

// The box of a place's or the sea's trigger volume: `size` metres, its centre `centre`
// above the object's position (the object stands on the volume's foot). The physics
// layer's trigger shapes are made from it.
class CityVolume : public Component {
 public:
  Vec3 size;    // metres
  Vec3 centre;  // metres from the object's position
};

}  // namespace sky::content::city
