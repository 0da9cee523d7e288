/*
 * Keeps meshes and materials in slot arrays and hands out handles made of the slot number plus one
 * and a generation. Add takes a freed slot or grows the array, then raises the slot's generation;
 * Get compares both parts, so a handle from an earlier use of the slot finds nothing. Update,
 * MarkDrawn, SetLod and Remove go through Get before they touch a mesh. A mesh's version rises
 * when its data is set or dropped, while SetLod leaves it alone.
 */
#include "engine/render/resource_libraries.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace sky {

namespace {
// A free slot of a library (a removed entry's, else a new one at the end).
template <typename Entries>
uint32_t TakeSlot(Entries& entries, std::vector<uint32_t>& freeSlots) {
  if (!freeSlots.empty()) {
    // The slot freed last is reused first, and its entry keeps the old generation for Add to
    // raise.
    uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
  }
  // Growing may move the entries, so a pointer got from Get must not be kept across an Add.
  entries.emplace_back();
  return static_cast<uint32_t>(entries.size() - 1);
}
}  // namespace

MeshHandle MeshLibrary::Add(MeshData data, std::string name) {
  // Bad data still gets a slot and a working handle, only with an empty mesh behind it.
  if (!data.Validate(name.empty() ? "unnamed" : name.c_str())) data = MeshData{};
  const uint32_t slot = TakeSlot(entries_, freeSlots_);
  Entry& e = entries_[slot];
  e.name = std::move(name);
  e.bounds = data.bounds();
  e.data = std::move(data);
  e.version++;
  // A mesh in slot 4 with handle {5, 1} that is removed and replaced gives {5, 2}, and Get then
  // refuses {5, 1}.
  e.generation++;
  e.live = true;
  e.lodMesh = {};
  e.lodDistance = 0;
  e.lodFollowsPicture = false;
  // Frames count from 1, so 0 means not drawn; without this the new mesh would inherit the stamp
  // of the slot's last one.
  if (slot < drawnIn_.size()) drawnIn_[slot] = 0;
  return {slot + 1, e.generation};
}

void MeshLibrary::MarkDrawn(MeshHandle handle) const {
  if (!Get(handle)) return;
  if (drawnIn_.size() < entries_.size()) drawnIn_.resize(entries_.size(), 0);
  drawnIn_[handle.index - 1] = frame_;
}

bool MeshLibrary::DrawnLastFrame(MeshHandle handle) const {
  return Get(handle) && handle.index - 1 < drawnIn_.size() && drawnIn_[handle.index - 1] == frame_;
}

bool MeshLibrary::SetLod(MeshHandle mesh, MeshHandle farMesh, float distance, bool followsPicture) {
  const Entry* near = Get(mesh);
  const std::string name = near && !near->name.empty() ? near->name : "unnamed";
  if (!near) {
    log::Warning("SetLod: no such mesh");
    return false;
  }
  // Written as a negation so that NaN, for which distance > 0 is false, is refused along with zero
  // and negatives.
  if (!(distance > 0) || !std::isfinite(distance)) {
    log::Warning("SetLod: mesh \"" + name + "\" needs a positive distance, not " + std::to_string(distance));
    return false;
  }
  if (farMesh.valid() && (!Get(farMesh) || farMesh == mesh)) {
    log::Warning("SetLod: the far mesh of \"" + name + "\" is gone or is the mesh itself");
    return false;
  }
  Entry& e = entries_[mesh.index - 1];
  e.lodMesh = farMesh;
  e.lodDistance = distance;
  e.lodFollowsPicture = followsPicture;
  return true;
}

bool MeshLibrary::Update(MeshHandle handle, MeshData data) {
  const Entry* found = Get(handle);
  if (!found) return false;
  Entry& e = entries_[handle.index - 1];
  if (!data.Validate(e.name.empty() ? "unnamed" : e.name.c_str())) data = MeshData{};
  e.bounds = data.bounds();
  e.data = std::move(data);
  // The generation stays as it is, so handles held elsewhere keep working.
  e.version++;
  return true;
}

void MeshLibrary::Remove(MeshHandle handle) {
  if (!Get(handle)) return;
  Entry& e = entries_[handle.index - 1];
  e.live = false;
  e.data = MeshData{};
  e.lodMesh = {};
  e.lodDistance = 0;
  e.lodFollowsPicture = false;
  e.version++;
  freeSlots_.push_back(handle.index - 1);
}

const MeshLibrary::Entry* MeshLibrary::Get(MeshHandle handle) const {
  if (handle.index == 0 || handle.index > entries_.size()) return nullptr;
  const Entry& e = entries_[handle.index - 1];
  return e.live && e.generation == handle.generation ? &e : nullptr;
}

size_t MeshLibrary::liveCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.live ? 1 : 0;
  return n;
}

MaterialHandle MaterialLibrary::Add(Material material) {
  const uint32_t slot = TakeSlot(entries_, freeSlots_);
  Entry& e = entries_[slot];
  e.material = std::move(material);
  e.generation++;
  e.live = true;
  return {slot + 1, e.generation};
}

void MaterialLibrary::Remove(MaterialHandle handle) {
  if (!Get(handle)) return;
  entries_[handle.index - 1].live = false;
  freeSlots_.push_back(handle.index - 1);
}

Material* MaterialLibrary::Get(MaterialHandle handle) {
  return const_cast<Material*>(static_cast<const MaterialLibrary*>(this)->Get(handle));
}

const Material* MaterialLibrary::Get(MaterialHandle handle) const {
  if (handle.index == 0 || handle.index > entries_.size()) return nullptr;
  const Entry& e = entries_[handle.index - 1];
  return e.live && e.generation == handle.generation ? &e.material : nullptr;
}

// Scans by slot, not by age: a newer mesh in a reused slot 0 is found before an older namesake in
// slot 1.
MeshHandle MeshLibrary::Find(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live && entries_[i].name == name) return {static_cast<uint32_t>(i + 1), entries_[i].generation};
  return {};
}

MaterialHandle MaterialLibrary::Find(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live && entries_[i].material.name == name)
      return {static_cast<uint32_t>(i + 1), entries_[i].generation};
  return {};
}

size_t MaterialLibrary::liveCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.live ? 1 : 0;
  return n;
}

}  // namespace sky
