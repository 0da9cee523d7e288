// Effects that clear themselves away: the object is destroyed `time` seconds after it
// starts (two names for the same behaviour, both used on effect templates). Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class DestroyObject : public Component {
 public:
  float time = 5;  // seconds after start

  void Start() override;
};

class DestroyTimed : public Component {
 public:
  float time = 5;  // seconds after start

  void Start() override;
};

}  // namespace sky::game
