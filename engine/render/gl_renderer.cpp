// The OpenGL renderer: per camera (in depth order) it clears or paints the sky, plans the
// camera's batches (batch_planner.h), draws them instanced, then the camera's particles and
// ribbons; afterwards it scales a reduced-resolution scene up to the window and shows
// render targets on the screen.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/batch_planner.h"
#include "engine/render/billboard_builder.h"
#include "engine/render/camera_math.h"
#include "engine/render/gl_mesh_programs.h"
#include "engine/render/gl_resources.h"
#include "engine/render/gl_shader.h"
#include "engine/render/lighting.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/resolution_governor.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"

namespace sky {
namespace {

using gl::SetFog;
using gl::SetRgb;

struct SkyProgram {
  GLuint id = 0;
  GLint inverseViewProjection, top, horizon, bottom, sharpness, toSun, sunColour, fogMode, fogColour;
};
struct BillboardProgram {
  GLuint id = 0;
  GLint viewProjection, shape, additive, cameraPos, fog, fogColour;
};

constexpr uint64_t kSoftwareFlushTriangles = 16384;

// Mesa's CPU drivers name themselves so.
bool IsSoftwareRasteriser(const std::string& name) {
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(Window& window) : window_(window) {}
  ~GlRenderer() override;
  bool Init();

  bool hasGpu() const override { return true; }
  int screenWidth() const override { return std::max(window_.drawableWidth(), 1); }
  int screenHeight() const override { return std::max(window_.drawableHeight(), 1); }

  void Render(const RenderFrame& frame) override;
  void Present() override;
  bool WriteScreenshot(const std::string& path) override;
  bool ReadPixels(const PixelRect& rect, std::vector<uint8_t>& rgba) override;
  RenderTargetHandle CreateRenderTarget(int width, int height) override;
  void DestroyRenderTarget(RenderTargetHandle target) override;
  PixelRect TargetSize(RenderTargetHandle target) const override;
  bool ReadTargetPixels(RenderTargetHandle target, std::vector<uint8_t>& rgba) override;

 private:
  void DrawCamera(const RenderFrame& frame, const CameraView& camera, GLuint framebuffer, int width, int height,
                  OcclusionThrottle& occlusion);
  void DrawSky(const CameraView& camera, const Mat4& viewProjection, const RenderFrame& frame);
  // `withSky`: paints the sky once the opaque draws are done, before anything blended.
  void DrawBatches(const RenderFrame& frame, const CameraView& camera, const PixelRect& viewport,
                   const Mat4& viewProjection, bool withSky, OcclusionThrottle& occlusion);
  void DrawBillboards(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection);
  void DrawBillboardMesh(const BillboardMesh& mesh, int shape, bool additive);
  void EnsureSceneTarget(int width, int height);
  // The fraction of the window the scene renders at this frame.
  float SceneScale();
  void CheckErrors(const char* where);
  // Shows the frame Present handed over, if it has not been shown yet.
  void ShowHeldFrame();

  Window& window_;
  bool es_ = false;
  gl::MeshPrograms meshPrograms_;
  SkyProgram sky_;
  BillboardProgram billboard_;
  GLuint blit_ = 0;
  GLint blitTexture_ = -1;
  GLuint emptyVao_ = 0, instanceBuffer_ = 0;
  GLuint billboardVao_ = 0, billboardVertices_ = 0, billboardIndices_ = 0;
  gl::MeshCache meshCache_;
  std::vector<gl::GpuTarget> targets_;  // slot i is handle i + 1
  gl::GpuTarget scene_;                 // the reduced-resolution scene, when quality asks for it
  RenderPlan plan_;
  BillboardMesh alphaBillboards_, additiveBillboards_, alphaRibbons_, additiveRibbons_;
  Material defaultMaterial_;
  gl::LampChoice lamps_;
  std::vector<OcclusionThrottle> occlusion_;  // one per camera, in drawing order
  int errorReports_ = 0;
  // The automatic render scale, fed the time from one Present to the next (the whole
  // frame as the player sees it); rebuilt when the quality's range changes.
  ResolutionGovernor governor_;
  float governedMin_ = 0, governedMax_ = 0;
  std::chrono::steady_clock::time_point lastPresent_{};
  // On a software GL the draw calls' vertex work runs on our thread and rasterising on the
  // driver's threads only once a batch of work is flushed: flushing every few thousand
  // triangles lets the two overlap. A GPU (a phone's tiler above all) wants one flush a
  // frame, so this is 0 there.
  uint64_t flushEveryTriangles_ = 0;
  // On a software GL the swap waits for the rasteriser threads to finish the frame while
  // our thread sits idle, and they sit idle while we run the next frame's game update. So
  // there Present only sends the frame on its way (a flush) and the swap happens when the
  // next frame starts to draw (or at the next Present): the update overlaps the drawing,
  // and the frame shows a few milliseconds later.
  bool holdSwap_ = false;
  bool frameHeld_ = false;
};

GlRenderer::~GlRenderer() {
  for (gl::GpuTarget& t : targets_) gl::DestroyTarget(t);
  gl::DestroyTarget(scene_);
  GLuint programs[] = {sky_.id, billboard_.id, blit_};
  for (GLuint p : programs)
    if (p) glDeleteProgram(p);
  GLuint vaos[] = {emptyVao_, billboardVao_};
  glDeleteVertexArrays(2, vaos);
  GLuint buffers[] = {instanceBuffer_, billboardVertices_, billboardIndices_};
  glDeleteBuffers(3, buffers);
}

bool GlRenderer::Init() {
  es_ = !epoxy_is_desktop_gl();
  int version = epoxy_gl_version();
  if (version < (es_ ? 30 : 33)) {
    log::Error("the renderer needs OpenGL 3.3 or OpenGL ES 3.0; the context has " + std::to_string(version / 10) +
               "." + std::to_string(version % 10));
    return false;
  }
  const std::string rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  log::Info("renderer: " + rendererName + ", " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  if (IsSoftwareRasteriser(rendererName)) {
    flushEveryTriangles_ = kSoftwareFlushTriangles;
    holdSwap_ = true;
  }
  sky_.id = gl::BuildProgram(gl::SkyShader(), es_);
  billboard_.id = gl::BuildProgram(gl::BillboardShader(), es_);
  blit_ = gl::BuildProgram(gl::BlitShader(), es_);
  if (!meshPrograms_.Build(es_) || !sky_.id || !billboard_.id || !blit_) return false;

  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  GLuint p = sky_.id;
  sky_ = {p, u(p, "u_inverseViewProjection"), u(p, "u_top"), u(p, "u_horizon"), u(p, "u_bottom"),
          u(p, "u_sharpness"), u(p, "u_toSun"), u(p, "u_sunColour"), u(p, "u_fogMode"), u(p, "u_fogColour")};
  p = billboard_.id;
  billboard_ = {p, u(p, "u_viewProjection"), u(p, "u_shape"), u(p, "u_additive"), u(p, "u_cameraPos"),
                u(p, "u_fog"), u(p, "u_fogColour")};
  blitTexture_ = u(blit_, "u_texture");

  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &billboardVao_);
  glGenBuffers(1, &billboardVertices_);
  glGenBuffers(1, &billboardIndices_);
  glBindVertexArray(billboardVao_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIndices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                        reinterpret_cast<const void*>(offsetof(BillboardVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                        reinterpret_cast<const void*>(offsetof(BillboardVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                        reinterpret_cast<const void*>(offsetof(BillboardVertex, colour)));
  glBindVertexArray(0);
  defaultMaterial_.name = "default";
  CheckErrors("init");
  return true;
}

void GlRenderer::CheckErrors(const char* where) {
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (errorReports_ < 20) {
      ++errorReports_;
      log::Error(std::string("GL error ") + std::to_string(e) + " in " + where);
    }
}

void GlRenderer::EnsureSceneTarget(int w, int h) {
  if (scene_.live && scene_.width == w && scene_.height == h) return;
  gl::DestroyTarget(scene_);
  gl::CreateTarget(scene_, w, h);
}

float GlRenderer::SceneScale() {
  if (!quality_.autoResolution) return quality_.resolutionScale;
  if (governedMin_ != quality_.minResolutionScale || governedMax_ != quality_.resolutionScale) {
    governedMin_ = quality_.minResolutionScale;
    governedMax_ = quality_.resolutionScale;
    ResolutionGovernor::Settings settings;
    settings.minScale = governedMin_;
    settings.maxScale = governedMax_;
    governor_ = ResolutionGovernor(settings);
  }
  return governor_.scale();
}

void GlRenderer::Render(const RenderFrame& frame) {
  auto start = std::chrono::steady_clock::now();
  ShowHeldFrame();
  stats_ = {};
  meshes_.BeginFrame();
  meshCache_.Sweep(meshes_);
  int sw = screenWidth(), sh = screenHeight();

  // A scene at reduced resolution renders off screen and is scaled up at the end; what
  // is drawn after Render (text, the HUD) goes on the window at full resolution.
  GLuint sceneFramebuffer = 0;
  int rw = sw, rh = sh;
  const float scale = SceneScale();
  if (scale < 0.999f) {
    rw = std::max(1, static_cast<int>(std::lround(sw * scale)));
    rh = std::max(1, static_cast<int>(std::lround(sh * scale)));
    EnsureSceneTarget(rw, rh);
    if (scene_.live) sceneFramebuffer = scene_.framebuffer;
    else rw = sw, rh = sh;
  } else if (scene_.live) {
    gl::DestroyTarget(scene_);
  }

  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  // A reduced scene's scaling covers the whole window, and nothing drawn after it tests
  // depth there, so the window is cleared only when the scene draws on it directly: a
  // clear that a software GL must carry out before switching targets is a whole-window
  // pass for nothing.
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<const CameraView*> cams;
  for (const CameraView& c : frame.cameras) cams.push_back(&c);
  std::stable_sort(cams.begin(), cams.end(), [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
  occlusion_.resize(cams.size());
  for (size_t i = 0; i < cams.size(); ++i) {
    const CameraView* cam = cams[i];
    if (cam->target.valid()) {
      if (cam->target.index > targets_.size() || !targets_[cam->target.index - 1].live) continue;
      const gl::GpuTarget& t = targets_[cam->target.index - 1];
      DrawCamera(frame, *cam, t.framebuffer, t.width, t.height, occlusion_[i]);
    } else {
      DrawCamera(frame, *cam, sceneFramebuffer, rw, rh, occlusion_[i]);
    }
  }

  glDisable(GL_SCISSOR_TEST);
  if (sceneFramebuffer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, rw, rh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Render targets shown on the screen (minimaps).
  if (!frame.blits.empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(blit_);
    glUniform1i(blitTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVao_);
    for (const TargetBlit& b : frame.blits) {
      if (!b.target.valid() || b.target.index > targets_.size() || !targets_[b.target.index - 1].live) continue;
      PixelRect r = ViewportPixels(b.screenRect, sw, sh);
      glViewport(r.x, r.y, r.width, r.height);
      glBindTexture(GL_TEXTURE_2D, targets_[b.target.index - 1].colour);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      stats_.drawCalls++;
      stats_.triangles += 2;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glBindVertexArray(0);
  glViewport(0, 0, sw, sh);
  stats_.resolutionScale = sceneFramebuffer ? static_cast<float>(rh) / static_cast<float>(sh) : 1.0f;
  CheckErrors("frame");
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::DrawCamera(const RenderFrame& frame, const CameraView& camera, GLuint framebuffer, int w, int h,
                            OcclusionThrottle& occlusion) {
  stats_.cameras++;
  CameraView cam = camera;
  cam.farClip = std::max(camera.farClip * quality_.drawDistanceScale, camera.nearClip * 1.01f);
  PixelRect vp = ViewportPixels(cam.viewport, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  glDepthMask(GL_TRUE);
  Mat4 viewProjection = ViewProjection(cam, w, h);
  switch (cam.clear) {
    case ClearMode::SolidColour:
      glClearColor(cam.clearColour.r, cam.clearColour.g, cam.clearColour.b, cam.clearColour.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::SkyGradient: glClear(GL_DEPTH_BUFFER_BIT); break;  // the sky comes after the opaque draws
    case ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearMode::Nothing: break;
  }
  DrawBatches(frame, cam, vp, viewProjection, cam.clear == ClearMode::SkyGradient, occlusion);
  DrawBillboards(frame, cam, viewProjection);
  glDisable(GL_SCISSOR_TEST);
}

// Drawn at the far plane behind the opaque draws, so only the pixels they left are shaded.
void GlRenderer::DrawSky(const CameraView& cam, const Mat4& viewProjection, const RenderFrame& frame) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_.id);
  glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, viewProjection.inverse().data());
  SetRgb(sky_.top, cam.sky.top);
  SetRgb(sky_.horizon, cam.sky.horizon);
  SetRgb(sky_.bottom, cam.sky.bottom);
  glUniform1f(sky_.sharpness, cam.sky.sharpness);
  Vec3 toSun = (-frame.sun.direction).normalized();
  glUniform3f(sky_.toSun, toSun.x, toSun.y, toSun.z);
  SetRgb(sky_.sunColour, frame.sun.colour * std::max(frame.sun.intensity, 0.0f));
  glUniform1i(sky_.fogMode, frame.fog.enabled ? 1 : 0);
  SetRgb(sky_.fogColour, frame.fog.colour);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats_.drawCalls++;
  stats_.triangles += 1;
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBatches(const RenderFrame& frame, const CameraView& cam, const PixelRect& vp,
                             const Mat4& viewProjection, bool withSky, OcclusionThrottle& occlusion) {
  PlanOptions options;  // the far clip is already scaled for quality, the far models not
  options.lodDistanceScale = quality_.drawDistanceScale;
  options.occlusionCulling = occlusion.ShouldUse();
  options.lampCellSize = kLampCellSize;
  options.leastPixelSize = kLeastPixelSize;
  // The planner needs only the viewport's aspect: plan it as a whole target of that size.
  CameraView full = cam;
  full.viewport = {};
  PlanCamera(frame, full, vp.width, vp.height, meshes_, materials_, options, plan_);
  occlusion.Report(options.occlusionCulling, plan_);
  stats_.itemsCulled += plan_.itemsCulled;
  if (plan_.batches.empty()) {
    if (withSky) DrawSky(cam, viewProjection, frame);
    return;
  }

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(InstanceData)),
               plan_.instances.data(), GL_STREAM_DRAW);

  meshPrograms_.SetCamera(frame, cam, viewProjection);
  const FogTerms fog = FogTermsFor(frame.fog);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  // State changes only when the material or the blended-ness changes (a see-through tint
  // blends an opaque material too).
  const Material* current = nullptr;
  uint64_t sinceFlush = 0;
  const gl::MeshProgram* program = &meshPrograms_.Get(gl::MeshLighting::PerVertex, false);  // left in use by SetCamera
  bool currentBlended = false;
  for (const DrawBatch& b : plan_.batches) {
    if (withSky && b.transparent) {
      withSky = false;
      DrawSky(cam, viewProjection, frame);
      glUseProgram(program->id);
      current = nullptr;  // the sky left its own state
    }
    const gl::GpuMesh* gm = meshCache_.Get(meshes_, b.mesh, instanceBuffer_);
    if (!gm) continue;
    const Material* m = materials_.Get(b.material);
    if (!m) m = &defaultMaterial_;
    const bool lit = m->shader != ShaderPath::Unlit;
    const size_t lamps = lit && b.lampLit ? lamps_.Pick(frame.lamps, b.bounds, quality_.maxLampsPerDraw) : 0;
    // Back faces turned to the camera need their normal turned per pixel; otherwise the
    // sun and sky stay per vertex and only lamps in reach are added per pixel.
    const gl::MeshLighting lighting = !lit             ? gl::MeshLighting::PerVertex
                                      : m->doubleSided ? gl::MeshLighting::PerPixel
                                      : lamps > 0      ? gl::MeshLighting::VertexWithLamps
                                                       : gl::MeshLighting::PerVertex;
    const bool perPixel = lighting != gl::MeshLighting::PerVertex;
    const gl::MeshProgram* wanted = &meshPrograms_.Get(lighting, gm->flat);
    if (wanted != program) {
      program = wanted;
      glUseProgram(program->id);
      current = nullptr;  // this program has not had the material yet
    }
    if (m != current || b.transparent != currentBlended) {
      current = m;
      currentBlended = b.transparent;
      gl::MeshPrograms::SetMaterial(*program, *m, fog);
      if (m->doubleSided) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m->cullFrontFaces ? GL_FRONT : GL_BACK);
      }
      if (b.transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, m->blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    if (perPixel) lamps_.Upload(*program, lamps);
    glBindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    gl::BindInstanceAttributes(b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    stats_.drawCalls++;
    stats_.batches++;
    stats_.lampLitBatches += lamps > 0 ? 1 : 0;
    stats_.instances += b.instanceCount;
    stats_.triangles += b.triangles;
    sinceFlush += b.triangles;
    if (flushEveryTriangles_ && sinceFlush >= flushEveryTriangles_) {
      glFlush();  // the rasteriser starts on what it has while we send the rest
      sinceFlush = 0;
    }
  }
  if (withSky) DrawSky(cam, viewProjection, frame);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glCullFace(GL_BACK);
}

void GlRenderer::DrawBillboards(const RenderFrame& frame, const CameraView& cam, const Mat4& viewProjection) {
  alphaBillboards_.clear();
  additiveBillboards_.clear();
  alphaRibbons_.clear();
  additiveRibbons_.clear();
  Vec3 right = CameraRight(cam), up = CameraUp(cam);
  for (const ParticleDraw& p : frame.particles) {
    if (!p.system || p.system->aliveCount() == 0 || p.layer >= 32 || !((cam.cullingMask >> p.layer) & 1u)) continue;
    AppendParticles(p.system->settings.blend == BlendMode::Additive ? additiveBillboards_ : alphaBillboards_,
                    *p.system, cam.position, right, up);
    stats_.particles += static_cast<uint32_t>(p.system->aliveCount());
  }
  for (const RibbonStrip& r : frame.ribbons) {
    if (r.layer >= 32 || !((cam.cullingMask >> r.layer) & 1u)) continue;
    AppendRibbon(r.blend == BlendMode::Additive ? additiveRibbons_ : alphaRibbons_, r, cam.position);
  }
  if (alphaBillboards_.empty() && additiveBillboards_.empty() && alphaRibbons_.empty() && additiveRibbons_.empty())
    return;
  glUseProgram(billboard_.id);
  glUniformMatrix4fv(billboard_.viewProjection, 1, GL_FALSE, viewProjection.data());
  glUniform3f(billboard_.cameraPos, cam.position.x, cam.position.y, cam.position.z);
  SetFog(billboard_.fog, FogTermsFor(frame.fog));
  SetRgb(billboard_.fogColour, frame.fog.colour);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(billboardVao_);
  DrawBillboardMesh(alphaRibbons_, 1, false);
  DrawBillboardMesh(alphaBillboards_, 0, false);
  DrawBillboardMesh(additiveRibbons_, 1, true);
  DrawBillboardMesh(additiveBillboards_, 0, true);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBillboardMesh(const BillboardMesh& m, int shape, bool additive) {
  if (m.empty()) return;
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glUniform1i(billboard_.shape, shape);
  glUniform1i(billboard_.additive, additive ? 1 : 0);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(BillboardVertex)),
               m.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
               m.indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.indices.size()), GL_UNSIGNED_INT, nullptr);
  stats_.drawCalls++;
  stats_.triangles += m.triangleCount();
}

void GlRenderer::Present() {
  if (!pendingScreenshot_.empty()) {
    WriteScreenshot(pendingScreenshot_);
    pendingScreenshot_.clear();
  }
  ShowHeldFrame();
  if (holdSwap_) {
    glFlush();  // the rasteriser threads finish it while the next update runs
    frameHeld_ = true;
  } else {
    window_.SwapBuffers();
  }
  const auto now = std::chrono::steady_clock::now();
  if (quality_.autoResolution && lastPresent_.time_since_epoch().count() != 0)
    governor_.Report(std::chrono::duration<double, std::milli>(now - lastPresent_).count());
  lastPresent_ = now;
}

void GlRenderer::ShowHeldFrame() {
  if (!frameHeld_) return;
  frameHeld_ = false;
  window_.SwapBuffers();
}

bool GlRenderer::ReadPixels(const PixelRect& r, std::vector<uint8_t>& rgba) {
  if (r.width <= 0 || r.height <= 0) return false;
  rgba.assign(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  CheckErrors("read pixels");
  return true;
}

bool GlRenderer::WriteScreenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = screenWidth(), h = screenHeight();
  if (!ReadPixels({0, 0, w, h}, rgba)) return false;
  return WritePng(path, w, h, rgba);
}

RenderTargetHandle GlRenderer::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    log::Error("render target " + std::to_string(width) + "x" + std::to_string(height) + " refused");
    return {};
  }
  gl::GpuTarget t;
  if (!gl::CreateTarget(t, width, height)) return {};
  for (size_t i = 0; i < targets_.size(); ++i)
    if (!targets_[i].live) {
      targets_[i] = t;
      return {static_cast<uint32_t>(i + 1)};
    }
  targets_.push_back(t);
  return {static_cast<uint32_t>(targets_.size())};
}

void GlRenderer::DestroyRenderTarget(RenderTargetHandle h) {
  if (h.index >= 1 && h.index <= targets_.size()) gl::DestroyTarget(targets_[h.index - 1]);
}

PixelRect GlRenderer::TargetSize(RenderTargetHandle h) const {
  if (h.index < 1 || h.index > targets_.size() || !targets_[h.index - 1].live) return {};
  return {0, 0, targets_[h.index - 1].width, targets_[h.index - 1].height};
}

bool GlRenderer::ReadTargetPixels(RenderTargetHandle h, std::vector<uint8_t>& rgba) {
  PixelRect size = TargetSize(h);
  if (size.width <= 0) return false;
  rgba.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_[h.index - 1].framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  CheckErrors("read target");
  return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(Window& window) {
  auto r = std::make_unique<GlRenderer>(window);
  if (!r->Init()) return nullptr;
  return r;
}

}  // namespace sky
