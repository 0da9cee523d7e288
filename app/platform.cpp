/*
 * Assembles what the game runs on and carries each frame to the screen. Create builds the window,
 * renderer and input, or just a null renderer when headless; Attach then hands the frame systems
 * to the scene as plain pointers, so the platform must outlive their use until Detach. Around each
 * scene frame, BeginFrame passes the size in and EndFrame draws the widgets and presents. A null
 * window_ or sdlInput_ is what marks a headless run in these methods.
 */
#include "app/platform.h"

#include <cstdio>

#include "app/usable_cores.h"

#include "engine/audio/audio_device.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_stats.h"
#include "engine/ui/ui_drawer.h"

namespace sky::app {

// Defined here because the header only forward-declares Window, Renderer and UiDrawer, and
// unique_ptr needs the full types to destroy them.
Platform::Platform() = default;
Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::Create(const Options& o, std::string& error) {
  std::unique_ptr<Platform> p(new Platform());
  if (!o.headless) {
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    p->window_ = Window::Create(wo);
    if (!p->window_) {
      error = "cannot open a window (is there a display? DISPLAY is \"" +
              std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") + "\"); use --headless to run without one";
      return nullptr;
    }
    p->window_->SetKeepScreenOn(true);
    p->renderer_ = CreateGlRenderer(*p->window_);
    if (!p->renderer_) {
      error = "this display's OpenGL can't run the game's renderer (it needs OpenGL 3.3)";
      return nullptr;
    }
    p->uiDrawer_ = std::make_unique<UiDrawer>();
    p->sdlInput_ = std::make_unique<SdlInputSource>();
    // The handler keeps a plain pointer. window_ is declared before sdlInput_, so the input source
    // is destroyed first and the pointer stays valid for its lifetime.
    Window* window = p->window_.get();
    p->sdlInput_->SetFullscreenToggleHandler([window] { window->SetFullscreen(!window->fullscreen()); });
    p->sdlInput_->SetQuitHandler([] { Application::Quit(); });
  } else {
    p->renderer_ = CreateNullRenderer(o.width, o.height);
  }
  if (o.quality) {
    p->renderer_->SetQuality(*o.quality);
  } else {
    const int cores = UsableCores();
    p->renderer_->SetQuality(QualityForCores(cores));
    if (!o.headless) {
      char line[96];
      std::snprintf(line, sizeof line, "quality: high at a render scale of %.2f (%d cores)",
                    p->renderer_->quality().resolutionScale, cores);
      log::Info(line);
    }
  }
  // Sound only with a window: headless runs are silent and repeat exactly.
  p->audio_ = std::make_unique<AudioSystem>(AudioDevice::Create(!o.headless));
  p->render_ = std::make_unique<RenderSystem>(p->renderer_.get());
  return p;
}

void Platform::Attach(Scene& scene, InputSystem& input, FrameStats* stats) {
  // The focus handler holds the scene by reference, so the scene must be alive whenever focus
  // events are delivered.
  if (sdlInput_) {
    sdlInput_->AttachTo(input);
    sdlInput_->SetFocusHandler([&scene](bool focused) { scene.NotifyApplicationFocus(focused); });
  }
  ui_.ConnectClicks(input);
  scene.AddSystem(&ui_);
  scene.AddSystem(&physics_);
  scene.AddSystem(&nav_);
  scene.AddSystem(audio_.get());
  scene.AddSystem(render_.get());
  render_->SetStats(stats);
  stats_ = stats;
}

// Undoes Attach in reverse order. The input system was added by the caller and is left in place.
void Platform::Detach(Scene& scene) {
  scene.RemoveSystem(render_.get());
  scene.RemoveSystem(audio_.get());
  scene.RemoveSystem(&nav_);
  scene.RemoveSystem(&physics_);
  scene.RemoveSystem(&ui_);
}

void Platform::SetPointerUse(PointerUse use) {
  if (sdlInput_) sdlInput_->SetPointerUse(use);
}

void Platform::BeginFrame() {
  int w = window_ ? window_->width() : renderer_->screenWidth();
  int h = window_ ? window_->height() : renderer_->screenHeight();
  ui_.SetScreenSize(w, h);
  if (sdlInput_) sdlInput_->SetWindowSize(w, h);
}

bool Platform::EndFrame(const std::string& screenshotPath) {
  // A headless run ignores the screenshot path and still returns true; RunGame has already warned
  // about it at the start.
  if (!window_) {
    StageTimer timer(stats_, FrameStage::Present);
    renderer_->Present();
    return true;
  }
  {
    StageTimer timer(stats_, FrameStage::Ui);
    uiDrawer_->Draw(ui_.drawList(), window_->drawableWidth(), window_->drawableHeight());
  }
  bool ok = true;
  // Taken after the widgets are drawn, so they are in the picture, and before Present, since a
  // buffer swap may leave the back buffer undefined. A failed write still presents the frame and
  // is reported through the result.
  if (!screenshotPath.empty()) {
    ok = renderer_->WriteScreenshot(screenshotPath);
  }
  // On a GPU the present waits for the frame. On a software GL the renderer only sends it
  // off here and shows it when the next frame starts drawing, so that wait is counted in
  // the next frame's render stage.
  StageTimer timer(stats_, FrameStage::Present);
  renderer_->Present();
  return ok;
}

}  // namespace sky::app
