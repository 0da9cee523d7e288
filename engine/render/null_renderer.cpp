// The renderer of headless runs: plans every camera as the GPU renderer would (so the
// draw-call and triangle figures of --stats mean the same), but never touches a GPU.
#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/render/batch_planner.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace sky {
namespace {

// Render turns each camera's plan into statistics, and render targets exist only as sizes. Calls
// that would need pixels report failure.
class NullRenderer final : public Renderer {
 public:
  NullRenderer(int w, int h) : width_(std::max(w, 1)), height_(std::max(h, 1)) {}

  bool hasGpu() const override { return false; }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }

  void Render(const RenderFrame& frame) override {
    auto start = std::chrono::steady_clock::now();
    stats_ = {};
    meshes_.BeginFrame();
    std::vector<const CameraView*> cams;
    for (const CameraView& c : frame.cameras) cams.push_back(&c);
    // Sorts pointers because the frame is const; the stable sort keeps cameras of equal depth in
    // frame order.
    std::stable_sort(cams.begin(), cams.end(), [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
    PlanOptions options;
    options.drawDistanceScale = quality_.drawDistanceScale;
    options.lampCellSize = kLampCellSize;
    options.leastPixelSize = kLeastPixelSize;
    for (const CameraView* cam : cams) {
      PixelRect size = cam->target.valid() ? TargetSize(cam->target) : PixelRect{0, 0, width_, height_};
      // A destroyed target is 0 x 0, so its camera is skipped and not counted.
      if (size.width <= 0) continue;
      // plan_ is reused for each camera, so its figures must be added up before the next pass.
      PlanCamera(frame, *cam, size.width, size.height, meshes_, materials_, options, plan_);
      stats_.cameras++;
      // The sky gradient counts as one extra draw: 10 batches with it make 11 draw calls.
      stats_.drawCalls += static_cast<uint32_t>(plan_.batches.size()) + (cam->clear == ClearMode::SkyGradient ? 1 : 0);
      stats_.batches += static_cast<uint32_t>(plan_.batches.size());
      for (const DrawBatch& b : plan_.batches) stats_.lampLitBatches += b.lampLit ? 1 : 0;
      stats_.instances += static_cast<uint32_t>(plan_.instances.size());
      stats_.itemsCulled += plan_.itemsCulled;
      for (const DrawBatch& b : plan_.batches) stats_.triangles += b.triangles;
      // Particles and ribbons share one draw per blend kind, so together they add at most two
      // draws per camera.
      bool alpha = false, additive = false;
      for (const ParticleDraw& p : frame.particles)
        if (p.system && p.system->aliveCount() > 0) {
          // Counted once per camera: 100 live particles under two cameras add 200 particles and
          // 400 triangles.
          stats_.particles += static_cast<uint32_t>(p.system->aliveCount());
          stats_.triangles += p.system->aliveCount() * 2;
          (p.system->settings.blend == BlendMode::Additive ? additive : alpha) = true;
        }
      for (const RibbonStrip& r : frame.ribbons)
        if (r.points.size() >= 2) {
          // Two triangles join each pair of neighbouring points: 5 points give 8.
          stats_.triangles += (r.points.size() - 1) * 2;
          (r.blend == BlendMode::Additive ? additive : alpha) = true;
        }
      stats_.drawCalls += (alpha ? 1 : 0) + (additive ? 1 : 0);
    }
    // Blits belong to the frame, so they are added once, outside the camera loop.
    stats_.drawCalls += static_cast<uint32_t>(frame.blits.size());
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  void Present() override {
    if (!pendingScreenshot_.empty()) {
      log::Warning("screenshot '" + pendingScreenshot_ + "' not written: no display in this run");
      // Cleared so that one request warns once, not on every later Present.
      pendingScreenshot_.clear();
    }
  }

  bool WriteScreenshot(const std::string& path) override {
    log::Warning("screenshot '" + path + "' not written: no display in this run");
    return false;
  }
  bool ReadPixels(const PixelRect&, std::vector<uint8_t>&) override { return false; }

  RenderTargetHandle CreateRenderTarget(int w, int h) override {
    targets_.push_back({0, 0, std::max(w, 1), std::max(h, 1)});
    // The size after the push is the slot plus one, so the first handle is 1 and 0 never names a
    // target.
    return {static_cast<uint32_t>(targets_.size())};
  }
  void DestroyRenderTarget(RenderTargetHandle t) override {
    // The slot is emptied but not erased or reused: erasing would shift later targets away from
    // their handles, and an old handle cannot reach a newer target.
    if (t.index >= 1 && t.index <= targets_.size()) targets_[t.index - 1] = {};
  }
  PixelRect TargetSize(RenderTargetHandle t) const override {
    return t.index >= 1 && t.index <= targets_.size() ? targets_[t.index - 1] : PixelRect{};
  }
  bool ReadTargetPixels(RenderTargetHandle, std::vector<uint8_t>&) override { return false; }

 private:
  int width_, height_;
  std::vector<PixelRect> targets_;  // slot i is handle i + 1; destroyed ones are 0 x 0
  RenderPlan plan_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(width, height);
}

}  // namespace sky
