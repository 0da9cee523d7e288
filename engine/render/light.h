// Light components. A directional light is the frame's sun (the first enabled one wins;
// it shines along its object's forward); point lights are lamps at their object's
// position. The component's enabled flag switches the light. With no directional light
// the sun is off and only the ambient light (RenderSettings) remains. Main thread only.
//
// Subclasses that override OnEnable or OnDisable call the base.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/colour.h"
#include "engine/render/lights.h"
#include "engine/render/scene_registry.h"
#include "engine/scene/component.h"

namespace sky {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  explicit Light(LightType type = LightType::Point) : type(type) {}
  ~Light() override;

  LightType type;
  Colour colour = Colour::white();
  float intensity = 1.0f;   // multiplies colour; 0 is dark
  float range = 10.0f;      // metres (point lights): no light past it

  // The sun this light gives (direction from the transform, ambient from RenderSettings).
  SunLight ToSun() const;
  PointLight ToLamp() const;

  // Enabled lights on active objects, in the order they were enabled.
  static const std::vector<Light*>& all() { return Registry().members(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static ComponentRegistry<Light>& Registry();
  size_t slot_ = ComponentRegistry<Light>::kNoSlot;
};

}  // namespace sky
