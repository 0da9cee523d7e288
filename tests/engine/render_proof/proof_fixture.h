// What the screen proofs share: a private Xvfb display for the test suite, a 640 x 360
// window with the GL renderer, a scene with a render system and a UI system, and a frame
// drawn the way the game draws it (3D through the render system, then the interface's
// draw list through the UI drawer) and read back whole. The canvas is one unit per pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/ui_drawer.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget_factory.h"
#include "tests/engine/render/xvfb_display.h"

namespace sky::test {

struct Rgb {
  int r = -1, g = -1, b = -1;
};

inline Rgb ToRgb(Colour c) {
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ") within " << tolerance;
}

// A screen read back: pixels addressed from the top left, y down, as the interface lays out.
class ScreenPixels {
 public:
  ScreenPixels() = default;
  ScreenPixels(int width, int height, std::vector<uint8_t> rgbaBottomUp)
      : width_(width), height_(height), rgba_(std::move(rgbaBottomUp)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return rgba_.empty(); }
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
};

// The smallest box (inclusive pixel bounds, y down) of the pixels that pass a test.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

template <typename Pred>
PixelBox FindExtent(const ScreenPixels& px, int x0, int y0, int x1, int y1, Pred pass) {
  PixelBox box{x1, y1, x0 - 1, y0 - 1};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!pass(px.At(x, y))) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  if (box.right < box.left) return {};
  return box;
}

class ScreenProofTest : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 360;

  static void SetUpTestSuite() { display_ = new XvfbDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    if (!display_->available()) GTEST_SKIP() << display_->why();
    Time::Reset();
    RenderSettings::Reset();
    WindowOptions o;
    o.title = "render proof";
    o.width = kW;
    o.height = kH;
    o.vsync = false;
    o.resizable = false;
    window_ = Window::Create(o);
    ASSERT_NE(window_, nullptr);
    renderer_ = CreateGlRenderer(*window_);
    ASSERT_NE(renderer_, nullptr);
    drawer_ = std::make_unique<UiDrawer>();
    render_ = std::make_unique<RenderSystem>(renderer_.get());
    scene_ = std::make_unique<Scene>();
    scene_->AddSystem(render_.get());
    scene_->AddSystem(&ui_);
    box_ = renderer_->meshes().Add(MakeBox(), "box");
    canvas_ = &ui::CreateCanvas(*scene_, "Canvas");
    canvas_->scaleMode = CanvasScaleMode::ConstantPixelSize;
  }

  void TearDown() override {
    if (scene_) {
      scene_->Clear();
      scene_->RemoveSystem(&ui_);
      scene_->RemoveSystem(render_.get());
    }
    scene_.reset();
    render_.reset();
    drawer_.reset();  // its GL objects go while the context is current
    renderer_.reset();
    window_.reset();
    UiScreen::SetSize(1280, 720);
    RenderSettings::Reset();
    Time::Reset();
  }

  // One frame as the game draws it, read back whole.
  ScreenPixels Frame() {
    ui_.SetScreenSize(window_->width(), window_->height());
    scene_->Frame(1.0 / 60.0);
    EXPECT_TRUE(drawer_->Draw(ui_.drawList(), window_->drawableWidth(), window_->drawableHeight()));
    const int w = renderer_->screenWidth(), h = renderer_->screenHeight();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(renderer_->ReadPixels({0, 0, w, h}, rgba));
    ScreenPixels px(w, h, std::move(rgba));
    renderer_->Present();
    return px;
  }

  // A main camera at `position` turned by `euler` degrees, clearing to `clear`.
  Camera& MakeCamera(Vec3 position, Vec3 euler, Colour clear = Colour::black()) {
    GameObject& o = scene_->CreateObject("Main Camera");
    o.setTag(kMainCameraTag);
    o.transform().setLocalPosition(position);
    o.transform().setEulerAngles(euler);
    Camera& cam = o.AddComponent<Camera>();
    cam.clear = ClearMode::SolidColour;
    cam.clearColour = clear;
    return cam;
  }

  // An image anchored by its bottom-left corner at (x, y) canvas units (y up).
  Image& PlaceImage(const std::string& name, Colour colour, float x, float y, float width, float height) {
    Image& image = ui::CreateImage(canvas_->gameObject(), name, colour);
    ui::RectOf(image.gameObject()).Anchor({0, 0}, {x, y}, {width, height});
    return image;
  }

  static XvfbDisplay* display_;
  // Torn down in reverse: the scene before the systems, the drawer and renderer before the window.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiDrawer> drawer_;
  std::unique_ptr<RenderSystem> render_;
  UiSystem ui_;
  std::unique_ptr<Scene> scene_;
  MeshHandle box_;
  Canvas* canvas_ = nullptr;
};

inline XvfbDisplay* ScreenProofTest::display_ = nullptr;

}  // namespace sky::test
