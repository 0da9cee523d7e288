// The outline-highlight package's controller: a coloured rim around every mesh of its
// object and the object's children. The renderer draws each mesh once more as an outline
// hull (outline_hull.h): grown by `width` metres, front faces culled, unlit in the outline
// colour, so only a band just outside the silhouette shows; things in front still hide it.
// Game highlights derive from it and run its Start first. Main thread only.
//
// Subclasses that override OnEnable or OnDisable call the base.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/colour.h"
#include "engine/render/scene_registry.h"
#include "engine/scene/component.h"

namespace sky {

class Outline : public Component {
 public:
  ~Outline() override;

  float width = 0.05f;  // metres the rim reaches past the surface

  // Builds the hulls of the meshes below the object now, so the first outlined frame
  // does no mesh work. Subclasses call it first from their own Start.
  void Start() override;

  // Keeps the outline on in `colour` until Off (an alpha below 1 blends it).
  void ConstantOn(Colour colour);
  // On again in the last colour.
  void ConstantOn() { on_ = true; }
  void Off() { on_ = false; }
  bool isOn() const { return on_; }
  Colour colour() const { return colour_; }

  // Enabled outlines on active objects (on or off), in no particular order.
  static const std::vector<Outline*>& all() { return Registry().members(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static ComponentRegistry<Outline>& Registry();
  size_t slot_ = ComponentRegistry<Outline>::kNoSlot;
  bool on_ = false;
  Colour colour_{0, 1, 1, 1};
};

}  // namespace sky
