/*
 * Uploads meshes into vertex arrays set up for instanced drawing, and builds and frees off-screen
 * framebuffers. For a draw, the renderer gets the mesh from the cache, binds its vertex array,
 * then points the instance attributes at the batch's first instance. Those pointers stay in the
 * vertex array until set again, so each batch must set its own. Creation, upload and deletion all
 * need the GL context current, the cache's destructor included.
 */
#include "engine/render/gl_resources.h"

#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/render/batch_planner.h"
#include "engine/render/flat_mesh.h"

namespace sky::gl {

// Position, normal and colour are 3 + 3 + 4 floats, 40 bytes; a matrix and a tint are 16 + 4
// floats, 80 bytes. Padding or a new field would break these sums.
static_assert(sizeof(MeshVertex) == 40, "mesh vertices are uploaded as they are");
static_assert(sizeof(InstanceData) == 80, "instances are uploaded as they are");

void BindInstanceAttributes(uint32_t firstInstance) {
  // The offset stands in for a base-instance draw, which OpenGL 3.3 and ES 3.0 lack. With
  // firstInstance 3 the base is 240, so the matrix is read from bytes 240, 256, 272 and 288.
  uintptr_t base = static_cast<uintptr_t>(firstInstance) * sizeof(InstanceData);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + i * 16));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, tint)));
}

MeshCache::~MeshCache() {
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
    if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
  }
}

const GpuMesh* MeshCache::Get(const MeshLibrary& library, MeshHandle handle, GLuint instanceBuffer) {
  const MeshLibrary::Entry* entry = library.Get(handle);
  if (!entry || entry->data.indices.empty()) return nullptr;
  size_t slot = handle.index - 1;
  // Growing the vector can move its elements, so a pointer returned earlier holds only until the
  // next call.
  if (meshes_.size() <= slot) meshes_.resize(slot + 1);
  GpuMesh& m = meshes_[slot];
  if (m.vao && m.version == entry->version) return &m;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
  }
  m.flat = IsFlatShaded(entry->data);
  // A smooth mesh uploads straight from the library without a copy; the index count below must
  // come from whichever data was uploaded.
  const MeshData shared = m.flat ? ShareCornersOfFlatMesh(entry->data) : MeshData{};
  const MeshData& data = m.flat ? shared : entry->data;
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, colour)));
  // The vertex array records this binding, so it must still be bound here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Attribute pointers capture the buffer bound when they are set, so this must come before
  // BindInstanceAttributes.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint i = 3; i <= 7; ++i) {
    glEnableVertexAttribArray(i);
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(i, 1);
  }
  BindInstanceAttributes(0);
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.version = entry->version;
  return &m;
}

void MeshCache::Sweep(const MeshLibrary& library) {
  const auto& entries = library.entries();
  for (size_t i = 0; i < meshes_.size(); ++i) {
    GpuMesh& m = meshes_[i];
    if (!m.vao || (i < entries.size() && entries[i].live)) continue;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    // Zeroing the names and version makes the next Get on this slot upload afresh.
    m = GpuMesh{};
  }
}

// Overwrites the names in `t` without freeing them, so pass an empty target. Framebuffer 0 is
// bound on return.
bool CreateTarget(GpuTarget& t, int width, int height) {
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.colour);
  glBindTexture(GL_TEXTURE_2D, t.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, and the default mipmapped filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("render target " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete (" +
               std::to_string(status) + ")");
    DestroyTarget(t);
    return false;
  }
  t.live = true;
  return true;
}

// Zero names are skipped and the target is reset, so a repeated call does nothing.
void DestroyTarget(GpuTarget& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.colour) glDeleteTextures(1, &t.colour);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = GpuTarget{};
}

}  // namespace sky::gl
