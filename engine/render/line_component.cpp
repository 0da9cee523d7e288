/*
 * Registers enabled line components and turns each one's line into a world-space ribbon carrying
 * its object's layer.
 */
#include "engine/render/line_component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace sky {

ComponentRegistry<LineRendererComponent>& LineRendererComponent::Registry() {
  static ComponentRegistry<LineRendererComponent> registry(false);
  return registry;
}

LineRendererComponent::~LineRendererComponent() { Registry().Leave(slot_); }
void LineRendererComponent::OnEnable() { Registry().Join(this, slot_); }
void LineRendererComponent::OnDisable() { Registry().Leave(slot_); }

RibbonStrip LineRendererComponent::ToStrip() const {
  uint32_t layer = gameObject().layer() >= 0 ? static_cast<uint32_t>(gameObject().layer()) : 32u;
  if (useWorldSpace) return line.ToStrip(layer);
  // Works on a copy, so the stored ends stay in object space and are transformed afresh on each
  // call. Widths are copied as they are, untouched by the transform.
  LineRenderer placed = line;
  placed.SetPositions(transform().TransformPoint(line.GetPosition(0)), transform().TransformPoint(line.GetPosition(1)));
  return placed.ToStrip(layer);
}

}  // namespace sky
