// Real frames of the interface on a private Xvfb display (Mesa's software GL): a button
// and its label drawn by the UI drawer, read back pixel by pixel, under desktop GL 3.3 and
// GL ES 3.0; and a picture of the touch controls for people to look at.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/touch/touch_controls.h"
#include "engine/ui/ui_drawer.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/engine/ui/xvfb_server.h"

// Mesa's software driver keeps allocations until exit that a leak report cannot name;
// the GPU-free tests check our own code for leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace sky {
namespace {

struct Rgba {
  int r, g, b, a;
};

// A hidden SDL window with a GL context, drawing into an offscreen framebuffer of its size.
class GlSurface {
 public:
  GlSurface(int width, int height, bool es) : width_(width), height_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      problem_ = SDL_GetError();
      return;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    window_ = SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      problem_ = SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      problem_ = SDL_GetError();
      return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) problem_ = "framebuffer incomplete";
    glViewport(0, 0, width, height);
  }
  ~GlSurface() {
    drawer.reset();  // its GL objects go while the context is current
    if (context_) {
      glDeleteFramebuffers(1, &fbo_);
      glDeleteRenderbuffers(1, &colour_);
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ok() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }

  void Clear(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Pixels bottom row first, as GL reads them.
  std::vector<uint8_t> Read() const {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  // The pixel at (x, y) counted from the top left.
  Rgba At(const std::vector<uint8_t>& px, int x, int y) const {
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  bool WritePng(const std::string& path, const std::vector<uint8_t>& px) const {
    std::vector<uint8_t> flipped(px.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
      std::copy_n(px.begin() + static_cast<long>(row * static_cast<size_t>(height_ - 1 - y)), row,
                  flipped.begin() + static_cast<long>(row * static_cast<size_t>(y)));
    return stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), static_cast<int>(row)) != 0;
  }

  std::unique_ptr<UiDrawer> drawer = std::make_unique<UiDrawer>();

 private:
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0, colour_ = 0;
  std::string problem_;
};

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

class UiRenderTest : public test::UiTest {
 protected:
  static void SetUpTestSuite() { xvfb_ = new test::XvfbServer(); }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override {
    if (!xvfb_->running()) GTEST_SKIP() << xvfb_->problem();
    test::UiTest::SetUp();
  }

  // A red button with a white "OK" on a 320 x 240 screen, one canvas unit per pixel.
  void BuildButton() {
    UiScreen::SetSize(320, 240);
    Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    Button& b = ui::CreateButton(canvas.gameObject(), "btnOk", "OK");
    b.targetGraphic->colour = {0.8f, 0.1f, 0.1f, 1};
    ui::RectOf(b.gameObject()).Anchor({0.5f, 0.5f}, {0, 0}, {200, 80});  // x 60..260, y 80..160
    b.gameObject().GetComponentInChildren<Text>()->fontSize = 40;
    Frame();
  }

  void CheckButton(GlSurface& gl) {
    gl.Clear(0, 0, 1);
    ASSERT_TRUE(gl.drawer->Draw(ui_.drawList(), 320, 240));
    EXPECT_GE(gl.drawer->drawCalls(), 2);  // the face, then the label's glyphs
    const auto px = gl.Read();
    EXPECT_TRUE(Near(gl.At(px, 80, 120), {204, 26, 26, 255}));  // the face, left of the label
    EXPECT_TRUE(Near(gl.At(px, 10, 10), {0, 0, 255, 255}));     // the background
    int white = 0;  // label pixels in the middle of the button
    for (int y = 100; y < 140; ++y)
      for (int x = 130; x < 190; ++x) {
        const Rgba p = gl.At(px, x, y);
        if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
      }
    EXPECT_GT(white, 40);
  }

  static test::XvfbServer* xvfb_;
};

test::XvfbServer* UiRenderTest::xvfb_ = nullptr;

TEST_F(UiRenderTest, ButtonWithLabelDrawsItsColour) {
  GlSurface gl(320, 240, false);
  ASSERT_TRUE(gl.ok()) << gl.problem();
  BuildButton();
  CheckButton(gl);
  // Pressed: darker by the pressed tint.
  MouseDown({80, 120});
  gl.Clear(0, 0, 1);
  gl.drawer->Draw(ui_.drawList(), 320, 240);
  EXPECT_TRUE(Near(gl.At(gl.Read(), 80, 120), {159, 20, 20, 255}));
}

TEST_F(UiRenderTest, TheSameShaderRunsOnGlEs3) {
  GlSurface gl(320, 240, true);
  if (!gl.ok()) GTEST_SKIP() << "no GL ES 3.0 context here: " << gl.problem();
  BuildButton();
  CheckButton(gl);
}

TEST_F(UiRenderTest, TouchControlsPicture) {
  GlSurface gl(1280, 720, false);
  ASSERT_TRUE(gl.ok()) << gl.problem();
  // A stand-in for the city behind: sky over a grey street.
  Canvas& back = ui::CreateCanvas(scene(), "Backdrop", -10);
  Image& sky = ui::CreateImage(back.gameObject(), "Sky", {0.45f, 0.65f, 0.9f, 1});
  ui::RectOf(sky.gameObject()).Stretch();
  Image& street = ui::CreateImage(back.gameObject(), "Street", {0.35f, 0.36f, 0.38f, 1});
  RectTransform& sr = ui::RectOf(street.gameObject());
  sr.Stretch();
  sr.anchorMax = {1, 0.45f};
  TouchControls& controls = BuildTouchControls(scene());
  Frame();
  gl.Clear(0, 0, 0);
  ASSERT_TRUE(gl.drawer->Draw(ui_.drawList(), 1280, 720));
  const auto px = gl.Read();
  const char* dir = std::getenv("SKYLINE_UI_SHOT_DIR");
  const std::string path = std::string(dir ? dir : ".") + "/touch_controls.png";
  EXPECT_TRUE(gl.WritePng(path, px)) << path;

  // The stick's knob is lighter than the street around the stick.
  const Rect stick = controls.joystick->GetComponent<RectTransform>()->screenRect();
  const Rgba knob = gl.At(px, static_cast<int>(stick.center().x), static_cast<int>(stick.center().y));
  const Rgba street0 = gl.At(px, static_cast<int>(stick.xMax()) + 20, static_cast<int>(stick.center().y));
  EXPECT_GT(knob.r, street0.r + 40);
  // Buttons are see-through: the street shows through the fire button's face.
  const Rect fire = controls.FindButton("Fire1")->GetComponent<RectTransform>()->screenRect();
  const Rgba face = gl.At(px, static_cast<int>(fire.x + fire.width * 0.3f), static_cast<int>(fire.center().y));
  EXPECT_GT(face.r + face.g + face.b, 60);
  EXPECT_LT(face.r + face.g + face.b, 3 * 255 - 60);
}

}  // namespace
}  // namespace sky
