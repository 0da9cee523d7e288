// A muzzle flash that hides itself: each time its object is shown, it is hidden again
// `fireRateTime` seconds later. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class MuzzleDeactivitionController : public Component {
 public:
  float fireRateTime = 0.05f;  // seconds the flash stays shown

  MuzzleDeactivitionController();
  void OnEnable() override;
};

}  // namespace sky::game
