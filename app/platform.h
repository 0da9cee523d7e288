// What the game runs on: a window with its renderer, sound output, the screen widgets and
// the device's input, or their headless stand-ins (no window, the null renderer, silent
// sound) under --headless. The frame systems are added to the scene in the order the frame
// needs them: input, widgets, physics, navigation, sound, rendering.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/audio/audio_system.h"
#include "engine/input/sdl_input_source.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace sky {
class Scene;
class InputSystem;
class Window;
class Renderer;
class UiDrawer;
class FrameStats;
}  // namespace sky

namespace sky::app {

class Platform {
 public:
  // Nothing (with `error` set) when a window was wanted and none could be opened.
  static std::unique_ptr<Platform> Create(const Options& options, std::string& error);
  ~Platform();

  bool hasWindow() const { return window_ != nullptr; }
  // True when sound reaches a real device (not the silent stand-in).
  bool playsSound() const { return audio_->device().backendName() != "silent"; }
  // Adds the frame systems to the scene after `input` (which must already be added).
  void Attach(Scene& scene, InputSystem& input, FrameStats* stats);
  void Detach(Scene& scene);
  // What the pointer is for this frame (the window captures it for mouse look).
  void SetPointerUse(PointerUse use);
  // Before a frame: the window's size reaches the widgets and the input.
  void BeginFrame();
  // After a frame: draws the widgets over the 3D picture and shows it; writes a
  // screenshot first when asked. False when a requested screenshot could not be written.
  // The widgets' draw and the present are timed into the stats given to Attach.
  bool EndFrame(const std::string& screenshotPath);

 private:
  Platform();

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiDrawer> uiDrawer_;
  std::unique_ptr<SdlInputSource> sdlInput_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<RenderSystem> render_;
  UiSystem ui_;
  PhysicsSystem physics_;
  NavSystem nav_;
  FrameStats* stats_ = nullptr;
};

}  // namespace sky::app
