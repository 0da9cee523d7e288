// A RenderSceneTest that draws into a real window on a private Xvfb display (one display
// for each suite), skipped where no display can be had.
#pragma once

#include <gtest/gtest.h>

#include "tests/engine/render/xvfb_display.h"
#include "tests/engine/render_scene/render_scene_fixture.h"

namespace sky::test {

class GlSceneTest : public RenderSceneTest {
 protected:
  static void SetUpTestSuite() { display_ = new XvfbDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  // Opens a fixed-size window and starts the scene on its GL renderer. False when the test
  // was skipped (no display) or failed (no window or renderer): the caller returns.
  bool OpenWindow(int width, int height) {
    SkipWithoutDisplay();
    if (IsSkipped()) return false;
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.resizable = false;
    window = Window::Create(o);
    if (!window) {
      ADD_FAILURE() << "no window on the Xvfb display";
      return false;
    }
    std::unique_ptr<Renderer> gl = CreateGlRenderer(*window);
    if (!gl) {
      ADD_FAILURE() << "no GL renderer on the window";
      return false;
    }
    Begin(std::move(gl));
    return true;
  }

  inline static XvfbDisplay* display_ = nullptr;

 private:
  void SkipWithoutDisplay() {
    if (!display_->available()) GTEST_SKIP() << display_->why();
  }
};

}  // namespace sky::test
