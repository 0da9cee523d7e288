// The bridge from the scene to the renderer. Added to the Scene as a SceneSystem, it
//  - in the effects stage (after animation has posed this frame's bones) simulates particle
//    emitters (object placement, frame time, quality particle scale) and moves trails with
//    their objects;
//  - in the render stage builds a RenderFrame from the enabled scene components on active
//    objects (cameras, lights, RenderSettings, mesh renderers, outlines, particles, lines,
//    trails; each kind keeps a list of its running members, so nothing searches the
//    scene), has the renderer draw it (cameras in depth order; with no camera, only the
//    sky) and records the renderer's draw calls in FrameStats.
// Presenting (swap) is the app's, after the overlay. One render system is active at a time
// (the newest); components reach the renderer through it. Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/camera_math.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_system.h"
#include "engine/time/frame_stats.h"

namespace sky {

class RenderSystem final : public SceneSystem {
 public:
  // `renderer` (GL or null renderer) is not owned. Outline meshes and materials made in
  // its libraries are left there when the system goes or switches renderers.
  explicit RenderSystem(Renderer* renderer = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The render system in use (the newest one made), or nullptr.
  static RenderSystem* active() { return active_; }

  Renderer* renderer() const { return renderer_; }
  // Switches renderers (a window made or lost; nullptr: draw nothing); outline meshes are
  // made again in the new one.
  void SetRenderer(Renderer* renderer);
  // Where draw calls go each frame: the FrameStats the scene was given (Scene::SetStats),
  // since the scene opens each frame's record in it. nullptr: none.
  void SetStats(FrameStats* stats) { stats_ = stats; }

  // The screen's size in pixels (the renderer's; 1280 x 720 without one).
  int screenWidth() const;
  int screenHeight() const;
  // Pixel size of what a camera with that target draws on (the screen for an empty one).
  PixelRect TargetSize(RenderTargetHandle target) const;

  // Render targets shown on the screen after every camera (a minimap in a corner).
  std::vector<TargetBlit> blits;

  void OnEffects(float deltaTime) override;
  void OnRender() override;
  void OnSceneUnloading() override;

  // The frame the last OnRender drew (its particle pointers are stale once emitters go).
  const RenderFrame& lastFrame() const { return frame_; }
  // How many frames OnRender has drawn.
  uint64_t renderedFrames() const { return frameNumber_; }
  // Whether a world box on that layer was inside some camera's view in the last frame
  // (each camera's culling mask and quality-scaled far clip applied).
  bool SeenLastFrame(const Aabb& worldBox, uint32_t layer) const;

  // The outline hull of a registered mesh (made on first use, remade when the mesh
  // changes); an empty handle without a renderer or for a stale mesh.
  MeshHandle OutlineHullFor(MeshHandle mesh);
  // The material outline hulls of that width are drawn with (one per width).
  MaterialHandle OutlineMaterialFor(float width);

 private:
  struct SeenBy {
    Frustum frustum;
    uint32_t cullingMask;
  };
  struct Hull {
    MeshHandle source;
    MeshHandle hull;
    uint32_t sourceVersion = 0;
  };

  void GatherCameras(RenderFrame& frame);
  void GatherLights(RenderFrame& frame);
  void GatherItems(RenderFrame& frame, uint64_t frameNumber);
  void GatherOutlines(RenderFrame& frame);
  void GatherEffects(RenderFrame& frame);
  void ForgetRendererResources();

  static RenderSystem* active_;

  Renderer* renderer_ = nullptr;
  FrameStats* stats_ = nullptr;
  RenderFrame frame_;
  std::vector<SeenBy> seenBy_;
  uint64_t frameNumber_ = 0;
  std::unordered_map<uint32_t, Hull> hulls_;  // by source mesh slot
  std::vector<std::pair<float, MaterialHandle>> outlineMaterials_;
  bool warnedNoRenderer_ = false;
};

// The material behind a handle in the active render system's library (a game component's
// "mat" field: set "_LerpValue", the draw order); nullptr when there is none.
Material* GetMaterial(MaterialHandle handle);

}  // namespace sky
