// The renderer: draws a RenderFrame from each of its cameras. Two kinds exist:
//  - the GPU renderer (CreateGlRenderer) over a Window's OpenGL context;
//  - the null renderer (CreateNullRenderer) for headless runs: no window, no GL calls, the
//    same mesh and material libraries and the same batch planning, so stats and camera
//    maths stay meaningful.
// Meshes and materials live in the libraries here and are referred to by handles from the
// frame. Main thread only (the thread that made the window's context).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/quality.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"
#include "engine/render/resource_libraries.h"

namespace sky {

class Window;

class Renderer {
 public:
  virtual ~Renderer() = default;

  MeshLibrary& meshes() { return meshes_; }
  MaterialLibrary& materials() { return materials_; }
  const MeshLibrary& meshes() const { return meshes_; }
  const MaterialLibrary& materials() const { return materials_; }

  // True for the GPU renderer.
  virtual bool hasGpu() const = 0;
  // The screen's size in pixels (the window's drawable size; a null renderer's chosen size).
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;

  // Quality 0, 1 or 2 (out of range is logged and clamped); takes effect next frame.
  void SetQuality(int level) { quality_ = QualityForLevel(level); }
  void SetQuality(const QualitySettings& settings) { quality_ = settings; }
  const QualitySettings& quality() const { return quality_; }

  // Draws the frame into the back buffer (and any camera's render target).
  virtual void Render(const RenderFrame& frame) = 0;
  // Shows the back buffer; writes a requested screenshot first (overlays drawn after
  // Render are in it).
  virtual void Present() = 0;
  // Asks for a PNG of the next presented frame.
  void RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }
  // Writes the back buffer as a PNG now (call after Render, before Present). False with
  // a log line when there is no GPU or the file cannot be written.
  virtual bool WriteScreenshot(const std::string& path) = 0;
  // Reads RGBA8 pixels of the back buffer, rows from the bottom up. False without a GPU.
  virtual bool ReadPixels(const PixelRect& rect, std::vector<uint8_t>& rgba) = 0;

  // A colour + depth target a camera can draw into (a minimap); sizes in pixels.
  virtual RenderTargetHandle CreateRenderTarget(int width, int height) = 0;
  virtual void DestroyRenderTarget(RenderTargetHandle target) = 0;
  // A target's size (0 x 0 for a stale handle); camera maths for a target's camera use it.
  virtual PixelRect TargetSize(RenderTargetHandle target) const = 0;
  // Reads a target's RGBA8 pixels, rows from the bottom up. False without a GPU.
  virtual bool ReadTargetPixels(RenderTargetHandle target, std::vector<uint8_t>& rgba) = 0;

  const RenderStats& stats() const { return stats_; }

 protected:
  MeshLibrary meshes_;
  MaterialLibrary materials_;
  QualitySettings quality_ = QualityForLevel(2);
  RenderStats stats_;
  std::string pendingScreenshot_;
};

// A renderer that draws nothing (headless runs). Its screen is `width` x `height` pixels.
std::unique_ptr<Renderer> CreateNullRenderer(int width = 1280, int height = 720);
// The OpenGL renderer over `window`'s context; nullptr (with a log line) when the context
// lacks what it needs. The window must outlive the renderer.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window);

}  // namespace sky
