// A route marker: drawn while the routes are laid out, invisible in play (its mesh is
// switched off when it first starts). Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class Waypoint : public Component {
 public:
  void OnEnable() override;
};

}  // namespace sky::game
