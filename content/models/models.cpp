/*
 * Turns a model name or caller's key into a pair of mesh and material handles, using the active
 * renderer's libraries as the cache. Each getter looks its key up there first and builds and adds
 * only on a miss, so repeated calls share one entry. With no active renderer the getters return
 * empty handles before building anything.
 */
#include "content/models/models.h"

#include <string>

#include "content/models/character_rig.h"
#include "content/models/model_recipes.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/model_builder.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace sky::content {

namespace {

// A material is searched for by the same name it is given when added; if the two differed, each
// call would add another copy.
constexpr const char* kVertexLit = "model:vertex_lit";
constexpr const char* kGlow = "model:glow";

MeshData MakeArrowMesh() {
  // A cone lying along +z on a short shaft, bright so it reads from afar.
  const Colour yellow{1.0f, 0.82f, 0.1f};
  ModelBuilder b;
  b.AddCone(0.28f, 0.55f, {0, 0, 0.2f}, yellow, Quat::Euler(90, 0, 0));
  b.AddBox({0.16f, 0.08f, 0.45f}, {0, 0, -0.15f}, yellow);
  return b.Build();
}

MeshData MakeGroundMesh() { return MakePlane(1.0f, 1.0f, 1); }

// Rig part names come last because BuildRigPartMesh both tests the name and fills `out`. False
// means no builder knew the name.
bool BuildMesh(std::string_view name, MeshData& out) {
  if (name == "character0") out = MakeCharacterMesh(0);
  else if (name == "character1") out = MakeCharacterMesh(1);
  else if (name == "arrow") out = MakeArrowMesh();
  else if (name == "box") out = MakeBox();
  else if (name == "ground") out = MakeGroundMesh();
  else if (name == "wheel") out = MakeWheelMesh();
  else if (name == "wheel_stand") out = MakeWheelStandMesh();
  else if (BuildRigPartMesh(name, out)) return true;
  else return false;
  return true;
}

// The one lit, white material every model shares (the meshes' vertex colours show through).
MaterialHandle VertexLitMaterial(Renderer& renderer) {
  MaterialHandle material = renderer.materials().Find(kVertexLit);
  if (material.valid()) return material;
  Material lit;
  lit.name = kVertexLit;
  return renderer.materials().Add(lit);
}

Renderer* ActiveRenderer() {
  RenderSystem* render = RenderSystem::active();
  return render ? render->renderer() : nullptr;
}

}  // namespace

// `key` is used exactly as given, without the "model:" prefix GetModel adds. `build` runs only on
// a miss, so two shapes under one key would both draw as whichever was built first.
Model GetBuiltModel(const std::string& key, const std::function<MeshData()>& build) {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return {};
  Model model;
  model.mesh = renderer->meshes().Find(key);
  if (!model.mesh.valid()) model.mesh = renderer->meshes().Add(build(), key);
  model.material = VertexLitMaterial(*renderer);
  return model;
}

MaterialHandle GlowMaterial() {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return {};
  MaterialHandle material = renderer->materials().Find(kGlow);
  if (material.valid()) return material;
  Material glow;
  glow.name = kGlow;
  glow.shader = ShaderPath::Unlit;
  glow.receivesFog = false;  // a flash far down the street still flashes
  return renderer->materials().Add(glow);
}

Model GetModel(std::string_view name) {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return {};
  const std::string key = "model:" + std::string(name);
  Model model;
  model.mesh = renderer->meshes().Find(key);
  if (!model.mesh.valid()) {
    MeshData data;
    if (!BuildMesh(name, data)) {
      log::Warning("no model named \"" + std::string(name) + "\"");
      // Nothing is registered for an unknown name, so each later request searches and warns again.
      return {};
    }
    model.mesh = renderer->meshes().Add(std::move(data), key);
  }
  model.material = VertexLitMaterial(*renderer);
  return model;
}

}  // namespace sky::content
