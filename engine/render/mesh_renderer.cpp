/*
 * Keeps enabled renderers in a shared list and answers questions about their material, bounds and
 * visibility through the active render system. Enabling joins the list and disabling or
 * destruction leaves it, with slot_ holding the place. A private material copy belongs to the
 * component and is released in OnDestroy.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/batch_planner.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace sky {

ComponentRegistry<MeshRenderer>& MeshRenderer::Registry() {
  static ComponentRegistry<MeshRenderer> registry(false);
  return registry;
}

MeshRenderer::~MeshRenderer() { Registry().Leave(slot_); }

void MeshRenderer::OnEnable() { Registry().Join(this, slot_); }
void MeshRenderer::OnDisable() { Registry().Leave(slot_); }

void MeshRenderer::OnDestroy() {
  if (!ownMaterial_.valid()) return;
  if (RenderSystem* rs = RenderSystem::active(); rs && rs->renderer()) rs->renderer()->materials().Remove(ownMaterial_);
  ownMaterial_ = {};
}

Material* MeshRenderer::material() const { return GetMaterial(materialHandle); }

// Copies whatever materialHandle names now, so assigning another material and calling again
// replaces the earlier copy. A handle that resolves to nothing yields a copy of a default
// Material.
Material* MeshRenderer::MakeMaterialUnique() {
  if (ownMaterial_.valid() && ownMaterial_ == materialHandle) return material();
  RenderSystem* rs = RenderSystem::active();
  if (!rs || !rs->renderer()) return nullptr;
  MaterialLibrary& library = rs->renderer()->materials();
  Material copy;
  if (const Material* shared = library.Get(materialHandle)) copy = *shared;
  copy.name += " (" + gameObject().name() + ")";
  if (ownMaterial_.valid()) library.Remove(ownMaterial_);
  ownMaterial_ = library.Add(std::move(copy));
  materialHandle = ownMaterial_;
  // Looked up again because the local copy was moved into the library.
  return library.Get(ownMaterial_);
}

Mat4 MeshRenderer::localToWorld() const { return transform().localToWorldMatrix(); }

uint32_t MeshRenderer::layer() const {
  int l = gameObject().layer();
  return l >= 0 ? static_cast<uint32_t>(l) : 32u;  // out of range: no camera shows it
}

Aabb MeshRenderer::bounds() const {
  RenderSystem* rs = RenderSystem::active();
  if (!rs || !rs->renderer()) return {};
  DrawItem item;
  item.mesh = mesh;
  item.world = localToWorld();
  return WorldBounds(rs->renderer()->meshes(), item);
}

// Tests the item recorded for the last frame, not the current transform, so moving the object
// since then does not change the answer. Frame 0 means never gathered.
bool MeshRenderer::isVisible() const {
  RenderSystem* rs = RenderSystem::active();
  if (!rs || !rs->renderer() || drawnInFrame_ == 0 || drawnInFrame_ != rs->renderedFrames()) return false;
  const std::vector<DrawItem>& items = rs->lastFrame().items;
  if (drawnItem_ >= items.size()) return false;
  const DrawItem& item = items[drawnItem_];
  return rs->SeenLastFrame(WorldBounds(rs->renderer()->meshes(), item), item.layer);
}

}  // namespace sky
