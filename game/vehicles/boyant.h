// The cheap float for light props (buoys): every frame the object's height is set to the
// sea's height under it plus `buoyancy`, the sideways wave motion allowed for; while the
// sea cannot be sampled yet it stays where it last was. No physics body is needed.
// Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/ocean/ocean.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

class Boyant : public Component {
 public:
  Ref<Ocean> ocean;
  float buoyancy = 0;     // m above the water surface
  bool hasChoppy = false;
  Vec3 oldPos;

  void Start() override;
  void Update() override;
};

}  // namespace sky::game
