/*
 * Lists outlines in a shared registry while they are enabled, and prepares the material and hulls
 * they are drawn with. Switching one on or off changes only its own flag and colour, not the list.
 */
#include "engine/render/outline.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"

namespace sky {

ComponentRegistry<Outline>& Outline::Registry() {
  static ComponentRegistry<Outline> registry(false);
  return registry;
}

// The list holds raw pointers, so an outline must leave it before its memory goes.
Outline::~Outline() { Registry().Leave(slot_); }
void Outline::OnEnable() { Registry().Join(this, slot_); }
void Outline::OnDisable() { Registry().Leave(slot_); }

void Outline::Start() {
  RenderSystem* rs = RenderSystem::active();
  if (!rs || !rs->renderer()) return;
  rs->OutlineMaterialFor(width);
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>())
    if (r->mesh.valid()) rs->OutlineHullFor(r->mesh);
}

void Outline::ConstantOn(Colour colour) {
  colour_ = colour;
  on_ = true;
}

}  // namespace sky
