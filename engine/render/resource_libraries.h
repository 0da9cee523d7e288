// Meshes and materials registered once and referred to by small handles. The libraries
// are CPU-side and shared by every renderer (GPU or none), so a headless run holds the same
// meshes (bounds for visibility tests) and materials (parameters games set and read).
// A handle of a removed entry reads as empty: lookups return nullptr, never a dangling one.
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

class MeshLibrary {
 public:
  struct Entry {
    std::string name;
    MeshData data;
    Aabb bounds;               // model space
    uint32_t version = 0;      // bumps on every change, so the GPU copy follows
    uint32_t generation = 0;
    bool live = false;
  };

  // Registers a mesh; an invalid mesh (bad indices) is logged and stored empty.
  MeshHandle Add(MeshData data, std::string name = {});
  // Replaces a mesh's data (a trail or a rebuilt model); false for a stale handle.
  bool Update(MeshHandle handle, MeshData data);
  void Remove(MeshHandle handle);
  const Entry* Get(MeshHandle handle) const;
  // The first live mesh of that name (an empty handle when none).
  MeshHandle Find(const std::string& name) const;
  // Slot access for the GPU cache (index as in the handle, 1-based).
  const std::vector<Entry>& entries() const { return entries_; }
  size_t liveCount() const;

 private:
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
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
