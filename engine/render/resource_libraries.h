// Meshes and materials registered once and referred to by small handles. The libraries
// are CPU-side and shared by every renderer (GPU or none), so a headless run holds the same
// meshes (bounds for visibility tests) and materials (parameters games set and read).
// A handle of a removed entry reads as empty: lookups return nullptr, never a dangling one.
// A mesh may name a simpler one to draw in its place far from the camera (its level of
// detail, see SetLod); the planner walks that chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace sky {

// A registered mesh; the default value is no mesh.
struct MeshHandle {
  uint32_t index = 0;       // slot + 1; 0 means none
  uint32_t generation = 0;  // bumps when a slot is reused
  bool valid() const { return index != 0; }
  bool operator==(const MeshHandle&) const = default;
};

// A registered material; the default value means the renderer's plain white lit material.
struct MaterialHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool valid() const { return index != 0; }
  bool operator==(const MaterialHandle&) const = default;
};

// The picture height a step that follows the picture is set for (MeshLibrary::SetLod).
inline constexpr float kLodPictureHeight = 720.0f;

class MeshLibrary {
 public:
  struct Entry {
    std::string name;
    MeshData data;
    Aabb bounds;               // model space
    uint32_t version = 0;      // bumps on every change, so the GPU copy follows
    uint32_t generation = 0;
    bool live = false;
    // Level of detail: beyond lodDistance metres (0: never) the planner draws lodMesh in
    // this one's place; an empty lodMesh means nothing is drawn out there.
    MeshHandle lodMesh;
    float lodDistance = 0;
    // The distance is for a 720-line picture and follows the picture's height: a step whose
    // detail is a matter of pixels (a facade's storeys) comes nearer in a smaller picture.
    bool lodFollowsPicture = false;
  };

  // The most steps the planner takes along a chain of far meshes (so a cycle ends).
  static constexpr int kMaxLodSteps = 4;

  // Registers a mesh; an invalid mesh (bad indices) is logged and stored empty.
  MeshHandle Add(MeshData data, std::string name = {});
  // Replaces a mesh's data (a trail or a rebuilt model); false for a stale handle.
  bool Update(MeshHandle handle, MeshData data);
  void Remove(MeshHandle handle);
  // Beyond `distance` metres from the camera (measured for a 60 degree view and the mesh at
  // its model size, see batch_planner.h) `farMesh` is drawn instead of `mesh`; an empty
  // `farMesh` means "not drawn beyond that". The far mesh may have its own level of detail.
  // A far mesh removed later ends the chain: the nearer mesh keeps drawing. False (logged)
  // for a stale `mesh` or `farMesh`, a far mesh that is `mesh` itself, or a distance that
  // is not a positive number. The level of detail survives Update. `followsPicture`: the
  // distance is for a picture kLodPictureHeight lines high and scales with the height of
  // the picture drawn (the scene's, for a reduced render scale).
  bool SetLod(MeshHandle mesh, MeshHandle farMesh, float distance, bool followsPicture = false);
  const Entry* Get(MeshHandle handle) const;
  // The first live mesh of that name (an empty handle when none).
  MeshHandle Find(const std::string& name) const;
  // Draw stamps, so the owner of a mesh rebuilt every frame (the sea) rebuilds only what
  // is seen: renderers begin each frame and mark every mesh a camera draws.
  void BeginFrame() { ++frame_; }
  void MarkDrawn(MeshHandle handle) const;
  // Drawn in the frame begun last (before this frame's drawing: in the previous frame).
  bool DrawnLastFrame(MeshHandle handle) const;
  // Slot access for the GPU cache (index as in the handle, 1-based).
  const std::vector<Entry>& entries() const { return entries_; }
  size_t liveCount() const;

 private:
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
  uint64_t frame_ = 1;
  mutable std::vector<uint64_t> drawnIn_;  // by slot: the frame each was last drawn in
};

class MaterialLibrary {
 public:
  MaterialHandle Add(Material material);
  void Remove(MaterialHandle handle);
  // The material to read or change ("_LerpValue", colours); nullptr for a stale handle.
  Material* Get(MaterialHandle handle);
  const Material* Get(MaterialHandle handle) const;
  // The first live material of that name (an empty handle when none).
  MaterialHandle Find(const std::string& name) const;
  size_t liveCount() const;

 private:
  struct Entry {
    Material material;
    uint32_t generation = 0;
    bool live = false;
  };
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
};

}  // namespace sky
