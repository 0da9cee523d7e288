/*
 * Replays a UI draw list through one shader, one vertex array and two buffers that are refilled on
 * each draw. The first Draw call creates these objects through Init. A drawing call then sweeps
 * dead textures, saves the GL state, sets its own, uploads the geometry, issues one indexed call
 * per non-empty command and restores what it saved. Textures are uploaded when a command needs
 * them, cached by id and checked by version.
 */
#include "engine/ui/ui_drawer.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/ui_shader.h"

namespace sky {

namespace {

// What the drawer changes, so the 3D renderer finds the context as it left it.
struct SavedState {
  GLint program = 0, vao = 0, arrayBuffer = 0, texture = 0, activeTexture = 0;
  GLint viewport[4] = {};
  GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
  GLboolean blend = GL_FALSE, depth = GL_FALSE, cull = GL_FALSE, scissor = GL_FALSE, depthMask = GL_TRUE;

  void Save() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // The drawer binds textures on unit 0, so that unit's binding is the one to save. The old
    // active unit has to be read before this switch.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    blend = glIsEnabled(GL_BLEND);
    depth = glIsEnabled(GL_DEPTH_TEST);
    cull = glIsEnabled(GL_CULL_FACE);
    scissor = glIsEnabled(GL_SCISSOR_TEST);
  }
  static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
  void Restore() const {
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    // Unit 0 is still active here and is the unit whose binding was saved, so this comes before
    // the old active unit returns.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    glDepthMask(depthMask);
    Set(GL_BLEND, blend);
    Set(GL_DEPTH_TEST, depth);
    Set(GL_CULL_FACE, cull);
    Set(GL_SCISSOR_TEST, scissor);
  }
};

}  // namespace

struct UiDrawer::Impl {
  struct GpuTexture {
    GLuint name = 0;
    uint32_t version = 0;
    // Weak, so that the cache does not keep a texture alive; its expiry is what Sweep looks for.
    std::weak_ptr<Texture2D> owner;
  };

  // A failed Init is not repeated, because tried stays set; ok also tells the destructor whether
  // there are GL objects to delete.
  bool tried = false, ok = false;
  GLuint program = 0, vao = 0, vbo = 0, ebo = 0;
  GLint screenLoc = -1, textureLoc = -1;
  std::unordered_map<uint64_t, GpuTexture> textures;

  bool Init() {
    tried = true;
    const bool es = !epoxy_is_desktop_gl();
    // epoxy gives the version as major * 10 + minor, so 3.3 reads as 33 and ES 3.0 as 30.
    if (epoxy_gl_version() < (es ? 30 : 33)) {
      log::Error("UI drawer: needs OpenGL 3.3 or OpenGL ES 3.0; the interface is not drawn");
      return false;
    }
    program = gl::BuildProgram(ui_shader::UiShader(), es);
    if (!program) return false;
    screenLoc = glGetUniformLocation(program, "u_screen");
    textureLoc = glGetUniformLocation(program, "u_texture");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    // The bound vertex array records the attribute layout and the index buffer, so Draw only has
    // to bind it again. Each glVertexAttribPointer call captures the array buffer bound at that
    // moment.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, colour)));
    glBindVertexArray(0);
    return true;
  }

  // Returns the GL name, uploading on first use or when the version differs from the one last
  // uploaded. A hit returns without binding, so the caller has to bind the name itself. The
  // pointer must not be null.
  GLuint TextureFor(const TexturePtr& texture) {
    GpuTexture& t = textures[texture->id()];
    if (t.name && t.version == texture->version()) return t.name;
    if (!t.name) glGenTextures(1, &t.name);
    t.owner = texture;
    t.version = texture->version();
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    // Filtering is set only along with an upload, so changing smooth later shows once the version
    // moves on.
    const GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t.name;
  }

  // GPU copies of textures nobody holds any more.
  void Sweep() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.name);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  ~Impl() {
    // Only when GL objects exist, which means a context was current when they were made.
    if (!ok) return;
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
  }
};

UiDrawer::UiDrawer() : impl_(std::make_unique<Impl>()) {}
UiDrawer::~UiDrawer() = default;

size_t UiDrawer::textureCount() const { return impl_->textures.size(); }

bool UiDrawer::Draw(const UiDrawList& list, int viewportWidth, int viewportHeight) {
  drawCalls_ = 0;
  Impl& d = *impl_;
  if (!d.tried) d.ok = d.Init();
  if (!d.ok) return false;
  // Swept before the early return below, so dead textures are freed even on frames with nothing to
  // draw.
  d.Sweep();
  if (list.empty() || viewportWidth <= 0 || viewportHeight <= 0) return true;

  SavedState saved;
  saved.Save();
  glViewport(0, 0, viewportWidth, viewportHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Colour blends over the scene; alpha accumulates so screenshots stay opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(d.program);
  // Vertices are in the list's screen units while the viewport is in pixels. With a 1280-wide list
  // on a 2560-pixel viewport, x = 640 becomes 640 / 1280 * 2 - 1 = 0, the middle, at pixel 1280. A
  // list without a size is taken to be laid out in viewport pixels.
  glUniform2f(d.screenLoc, static_cast<float>(list.screenWidth() > 0 ? list.screenWidth() : viewportWidth),
              static_cast<float>(list.screenHeight() > 0 ? list.screenHeight() : viewportHeight));
  glUniform1i(d.textureLoc, 0);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const UiDrawCommand& cmd : list.commands()) {
    if (cmd.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, d.TextureFor(cmd.texture));
    // With an index buffer bound, the last argument is a byte offset: firstIndex 6 gives 6 * 4 =
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  saved.Restore();
  return true;
}

}  // namespace sky
