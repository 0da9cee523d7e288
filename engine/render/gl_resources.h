// Engine-internal: the GPU copies of registered meshes and the render targets. Include
// only from the renderer's .cpp files; needs a current GL context.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/resource_libraries.h"

namespace sky::gl {

struct GpuMesh {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;  // the library entry's version this copy holds
  bool flat = false;     // corners shared, shading on each triangle's last vertex (flat_mesh.h)
};

// Keeps one GPU mesh per library slot, uploading on first use and after every change.
class MeshCache {
 public:
  ~MeshCache();
  // The GPU mesh for `handle` (uploaded if needed), nullptr for a stale handle or empty mesh.
  // `instanceBuffer` is bound to the instance attributes of the mesh's vertex array.
  const GpuMesh* Get(const MeshLibrary& library, MeshHandle handle, GLuint instanceBuffer);
  // Frees copies of meshes that were removed from the library.
  void Sweep(const MeshLibrary& library);

 private:
  std::vector<GpuMesh> meshes_;
};

struct GpuTarget {
  GLuint framebuffer = 0, colour = 0, depth = 0;
  int width = 0, height = 0;
  bool live = false;
};

// An off-screen colour texture with its depth buffer; false (logged) when incomplete.
bool CreateTarget(GpuTarget& target, int width, int height);
void DestroyTarget(GpuTarget& target);

// Points the per-instance attributes (model matrix, tint) at `firstInstance` of the
// currently bound instance buffer.
void BindInstanceAttributes(uint32_t firstInstance);

}  // namespace sky::gl
