/*
 * Ties a trail to a scene object: enabling adds the component to a shared registry, disabling or
 * destroying it takes it out, and Follow feeds the object's position to the trail.
 */
#include "engine/render/trail_component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace sky {

ComponentRegistry<TrailRendererComponent>& TrailRendererComponent::Registry() {
  static ComponentRegistry<TrailRendererComponent> registry(false);
  return registry;
}

TrailRendererComponent::~TrailRendererComponent() { Registry().Leave(slot_); }
void TrailRendererComponent::OnEnable() { Registry().Join(this, slot_); }
void TrailRendererComponent::OnDisable() { Registry().Leave(slot_); }

void TrailRendererComponent::Follow(float deltaTime) { trail.Update(deltaTime, transform().position()); }

RibbonStrip TrailRendererComponent::ToStrip() const {
  // A negative layer would wrap to a huge number when cast, so it becomes 32.
  uint32_t layer = gameObject().layer() >= 0 ? static_cast<uint32_t>(gameObject().layer()) : 32u;
  return trail.ToStrip(layer);
}

}  // namespace sky
