// Draws one registered mesh with one material at its object's placement. The component's
// own enabled flag is "the renderer is enabled"; its object's layer is tested against each
// camera's culling mask. Meshes and materials live in the renderer's libraries
// (RenderSystem::active()->renderer()). Main thread only.
//
// Subclasses that override OnEnable or OnDisable call the base, or the renderer is not
// drawn (that is where it joins and leaves the render system's list).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/mat4.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/resource_libraries.h"
#include "engine/render/scene_registry.h"
#include "engine/scene/component.h"

namespace sky {

class RenderSystem;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshHandle mesh, MaterialHandle material, Colour tint = Colour::white())
      : mesh(mesh), materialHandle(material), tint(tint) {}
  ~MeshRenderer() override;

  MeshHandle mesh;                  // what to draw; empty draws nothing
  MaterialHandle materialHandle;    // how to shade it; empty: the plain white lit material
  Colour tint = Colour::white();    // multiplies the material's colour for this object only
  // A box in the mesh's own space that is solid all through (a building's body), or empty.
  // What stands wholly behind it from a camera is not drawn. Only for boxes that really are
  // solid: anything seen through a gap in it would vanish.
  Aabb occluderBox;

  // The material this renderer draws with, to read or change ("_LerpValue", renderQueue).
  // It is shared by every renderer using the same handle; nullptr without a render system
  // or for an empty or stale handle.
  Material* material() const;
  // Gives this renderer its own copy of its material (made once, freed with the
  // component), so changes reach this object only; nullptr as material().
  Material* MakeMaterialUnique();

  // Model -> world, from the transform chain.
  Mat4 localToWorld() const;
  uint32_t layer() const;
  // The mesh's box in world space now (empty without a render system or mesh).
  Aabb bounds() const;
  // Whether some camera of the last rendered frame saw this renderer (drawn then and its
  // box inside the camera's view, layer in its culling mask).
  bool isVisible() const;

  // Enabled renderers on active objects, in no particular order.
  static const std::vector<MeshRenderer*>& all() { return Registry().members(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class RenderSystem;
  static ComponentRegistry<MeshRenderer>& Registry();

  size_t slot_ = ComponentRegistry<MeshRenderer>::kNoSlot;
  uint64_t drawnInFrame_ = 0;  // the render system's frame number when last gathered
  uint32_t drawnItem_ = 0;     // its index among that frame's items
  MaterialHandle ownMaterial_; // the copy MakeMaterialUnique made
};

}  // namespace sky
