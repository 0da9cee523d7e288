// Looks that draw the eye: a constant outline around an object, and a material whose two
// colours pulse back and forth. Main thread only.
#pragma once

#include "engine/math/colour.h"
#include "engine/render/material.h"
#include "engine/render/outline.h"
#include "engine/render/resource_libraries.h"
#include "engine/scene/component.h"

namespace sky::game {

// Switches a constant outline of `color` on at start, after the outline's own start.
class ConstantHighlighting : public Outline {
 public:
  Colour color{0, 1, 1, 1};

  void Start() override;
};

// Every frame sets the material's "_LerpValue" to sin(seconds since start).
class newtest1 : public Component {
 public:
  MaterialHandle mat;

  void Update() override;
};

}  // namespace sky::game
