// Real frames on a private Xvfb display with Mesa's software renderer: pixels read back
// must match the lighting model, fog, material paths, cameras and screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <SDL.h>

#include "engine/render/camera_math.h"
#include "engine/render/lighting.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/support/log_guard.h"

// Mesa's software driver and SDL's D-Bus link keep a few allocations until exit, and the
// driver is unloaded before a leak report could name it; leaks in our own code are caught
// by the GPU-free tests. Every other sanitizer check stays on here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace sky {

using sky::test::ExpectLog;
namespace {

// Renders small frames through the GL renderer and compares pixels read back with colours computed
// on the CPU by the same lighting and fog functions the engine exposes. The fixture shares one
// virtual display across the suite, but opens a new window and renderer for each test. A test
// usually takes BasicFrame, adds items, calls Render, then checks pixels and the renderer's stats.
// Where the expected place is not the centre, WorldToScreenPoint turns a world position into the
// pixel to read. Meshes, materials and targets belong to the renderer that made them, so handles
// must not outlive it.
constexpr int kW = 320, kH = 240;

struct Rgb {
  int r, g, b;
};

// Clamps before scaling, so colours brighter than 1 saturate as they do in the framebuffer. Halves
// round up: 0.5 * 255 = 127.5 becomes 128.
Rgb ToRgb(Colour c) {
  auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {q(c.r), q(c.g), q(c.b)};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 3) {
  // The tolerance applies to each channel separately. The default of 3 levels out of 255 absorbs
  // rounding differences between the CPU result and the shader.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

// Only the display is static. A test can therefore resize its window, change quality or reopen
// with another API without affecting the next one.
class GlRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = new test::XvfbDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so the bodies can use renderer_
    // without checking it.
    if (!display_->available()) GTEST_SKIP() << display_->why();
    Open(GlApi::Desktop33);
    ASSERT_NE(renderer_, nullptr);
  }

  void Open(GlApi api) {
    // The renderer was created from the window, so it has to go first. Resetting both up front
    // also means that a failed Open leaves null pointers, not the previous pair.
    renderer_.reset();
    window_.reset();
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.vsync = false;
    o.resizable = false;
    o.api = api;
    window_ = Window::Create(o);
    // A null window_ means no window or context could be had; a window with a null renderer_ means
    // the renderer itself failed to start. The OpenGL ES test relies on telling these apart.
    if (window_) renderer_ = CreateGlRenderer(*window_);
  }

  // A camera at the origin looking along +z over a plain background, a sun shining the
  // way the camera looks, and the 2 m box material.
  RenderFrame BasicFrame() {
    RenderFrame f;
    CameraView cam;
    cam.clear = ClearMode::SolidColour;
    cam.clearColour = kClear;
    cam.farClip = 200;
    f.cameras.push_back(cam);
    f.sun.direction = {0, 0, 1};
    f.sun.colour = Colour::white();
    f.sun.intensity = 0.6f;
    f.sun.ambientSky = {0.2f, 0.2f, 0.2f};
    f.sun.ambientGround = {0.1f, 0.1f, 0.1f};
    return f;
  }

  // Calls Add each time it is used, so tests that expect several items to share a draw call it
  // once and reuse the handle.
  MaterialHandle BoxMaterial() {
    Material m;
    m.name = "box";
    m.colour = kAlbedo;
    return renderer_->materials().Add(m);
  }

  MeshHandle Box() { return renderer_->meshes().Add(MakeBox(), "box"); }

  // Coordinates count from the bottom left, the same as WorldToScreenPoint, so its results can be
  // passed straight in. A failed read is reported here, and the -1 colour only avoids indexing a
  // buffer that is too short.
  Rgb Pixel(int x, int y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(renderer_->ReadPixels({x, y, 1, 1}, px));
    return px.size() >= 4 ? Rgb{px[0], px[1], px[2]} : Rgb{-1, -1, -1};
  }

  // The lit colour of a box face turned to the camera and the sun.
  Rgb LitFront(const RenderFrame& f) { return ToRgb(ShadeLit(kAlbedo, Colour::black(), {0, 0, -1}, {}, f.sun, {})); }

  static constexpr Colour kClear{0.1f, 0.2f, 0.3f};
  static constexpr Colour kAlbedo{0.8f, 0.4f, 0.2f};
  static test::XvfbDisplay* display_;
  // Declared before renderer_ on purpose of order: members are destroyed in reverse, so the
  // renderer goes while its window still exists.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

test::XvfbDisplay* GlRenderTest::display_ = nullptr;

TEST_F(GlRenderTest, LitBoxFillsTheCentreAndTheClearColourTheCorner) {
  RenderFrame f = BasicFrame();
  // Scaled to 2 m and centred at z 5, the box has its front face at z 4, squarely across the
  // centre pixel and well clear of the corners.
  f.items.push_back({Box(), BoxMaterial(), Mat4::TRS({0, 0, 5}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
  renderer_->Render(f);
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), LitFront(f)));
  EXPECT_TRUE(Near(Pixel(2, 2), ToRgb(kClear)));
  EXPECT_TRUE(Near(Pixel(kW - 2, kH - 2), ToRgb(kClear)));
  EXPECT_EQ(renderer_->stats().drawCalls, 1u);
  EXPECT_EQ(renderer_->stats().triangles, 12u);
}

TEST_F(GlRenderTest, FogPullsAFarBoxTowardsTheFogColour) {
  RenderFrame f = BasicFrame();
  f.fog.enabled = true;
  f.fog.mode = FogMode::Linear;
  // With the range 5 to 60, the near face at 7 m gets (7 - 5) / 55, about 4% fog, and the far one
  // at 36 m gets 31 / 55, about 56%. The far pixel thus keeps about 44% of its distance from the
  // fog colour against 96%, which is under half.
  f.fog.start = 5;
  f.fog.end = 60;
  f.fog.colour = {0.9f, 0.9f, 0.9f};
  MeshHandle box = Box();
  MaterialHandle mat = BoxMaterial();
  Colour lit = ShadeLit(kAlbedo, Colour::black(), {0, 0, -1}, {}, f.sun, {});
  f.items.push_back({box, mat, Mat4::TRS({0, 0, 8}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
  renderer_->Render(f);
  Rgb nearPx = Pixel(kW / 2, kH / 2);
  EXPECT_TRUE(Near(nearPx, ToRgb(ApplyFog(lit, f.fog, 7))));
  // The centre is at 40 and the box is 8 m deep, so the visible face is at 36. The larger size
  // keeps it over the centre pixel.
  f.items[0].world = Mat4::TRS({0, 0, 40}, Quat::identity(), Vec3::one() * 8);
  renderer_->Render(f);
  Rgb farPx = Pixel(kW / 2, kH / 2);
  EXPECT_TRUE(Near(farPx, ToRgb(ApplyFog(lit, f.fog, 36))));
  Rgb fog = ToRgb(f.fog.colour);
  auto gap = [&](Rgb p) { return std::abs(p.r - fog.r) + std::abs(p.g - fog.g) + std::abs(p.b - fog.b); };
  EXPECT_LT(gap(farPx), gap(nearPx) / 2);
}

// Lamps and turned-round faces take the per-pixel path, everything else the vertex-lit
// one; both must give what the lighting model says.
TEST_F(GlRenderTest, LampsAndDoubleSidedBackFacesLightAsTheModelSays) {
  MeshHandle box = Box();
  MaterialHandle mat = BoxMaterial();
  const Vec3 face{0, 0, 4};  // the front face of the box below, under the centre pixel
  struct Case {
    const char* what;
    std::vector<PointLight> lamps;
  } cases[] = {
      {"no lamp", {}},
      {"lamp out of reach", {{{0, 0, -3}, {1, 1, 1}, 1, 5}}},
      {"lamp off to the side", {{{0.8f, 0.3f, 3.2f}, {1, 0.9f, 0.6f}, 1.2f, 4}}},
      {"two lamps", {{{0.8f, 0.3f, 3.2f}, {1, 0.9f, 0.6f}, 1.2f, 4}, {{-1, 0, 2}, {0.2f, 0.3f, 1}, 2, 6}}},
  };
  for (const Case& c : cases) {
    RenderFrame f = BasicFrame();
    f.lamps = c.lamps;
    f.items.push_back({box, mat, Mat4::TRS({0, 0, 5}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
    renderer_->Render(f);
    EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), ToRgb(ShadeLit(kAlbedo, Colour::black(), {0, 0, -1}, face, f.sun, c.lamps))))
        << c.what;
    // The lamp behind the camera sits at z -3 with a range of 5, so it reaches only to z 2, short
    // of the face at z 4. That case must stay on the vertex-lit path although the frame has a
    // lamp.
    EXPECT_EQ(renderer_->stats().lampLitBatches, c.lamps.empty() || c.lamps[0].position.z < 0 ? 0u : 1u) << c.what;
  }

  // Two boxes of one mesh and material, a lamp reaching only the right one: the left one
  // is drawn apart on the vertex-lit path, and each shows its own light.
  {
    RenderFrame f = BasicFrame();
    // The lamp reaches 2 m from x 2.3. The left box ends at x -0.5, at least 2.8 m away, while the
    // right one's front face is only 0.8 m behind the lamp.
    f.lamps = {{{2.3f, 0.3f, 3.2f}, {1, 0.9f, 0.6f}, 1.5f, 2}};
    for (float x : {-1.5f, 1.5f})
      f.items.push_back({box, mat, Mat4::TRS({x, 0, 5}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
    renderer_->Render(f);
    EXPECT_EQ(renderer_->stats().batches, 2u);
    EXPECT_EQ(renderer_->stats().lampLitBatches, 1u);
    for (float x : {-1.5f, 1.5f}) {
      const Vec3 at{x, 0, 4};
      const Vec3 px = WorldToScreenPoint(f.cameras[0], kW, kH, at);
      EXPECT_TRUE(Near(Pixel(static_cast<int>(px.x), static_cast<int>(px.y)),
                       ToRgb(ShadeLit(kAlbedo, Colour::black(), {0, 0, -1}, at, f.sun, f.lamps))))
          << "box at x " << x;
    }
  }

  // A double-sided plane turned away from the camera: its back face is lit as facing us.
  Material sheet;
  sheet.name = "sheet";
  sheet.colour = kAlbedo;
  sheet.doubleSided = true;
  MaterialHandle sheetMat = renderer_->materials().Add(sheet);
  // A pitch of 90 degrees takes the plane's +y normal to +z, the way the camera looks. The
  // expected colour still uses a normal of -z, so the shader has to flip the normal for back
  // faces.
  const Quat away = Quat::Euler(90, 0, 0);
  ASSERT_GT((away * Vec3{0, 1, 0}).z, 0.99f);  // the plane's front now faces away
  RenderFrame f = BasicFrame();
  f.items.push_back({renderer_->meshes().Add(MakePlane(4, 4), "sheet"), sheetMat, Mat4::TRS(face, away, Vec3::one()),
                     Colour::white(), 0});
  renderer_->Render(f);
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), LitFront(f)));
}

TEST_F(GlRenderTest, ScreenshotIsAPngOfTheWindowTopRowFirst) {
  // Answers the failed write at the end of the test, which logs an error as well as returning
  // false.
  ExpectLog(LogLevel::Error, "could not be written");
  RenderFrame f = BasicFrame();
  // A box in the upper half only.
  f.items.push_back({Box(), BoxMaterial(), Mat4::TRS({0, 1.2f, 5}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  renderer_->Render(f);
  // The process id in the name keeps test processes running at the same time from deleting each
  // other's files.
  auto dir = std::filesystem::temp_directory_path() / ("skyline_render_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string now = (dir / "now.png").string(), requested = (dir / "requested.png").string();
  ASSERT_TRUE(renderer_->WriteScreenshot(now));
  // The request is only carried out by the time Present returns, unlike WriteScreenshot, which
  // writes the rendered frame straight away. Reading the second file before Present would find
  // nothing to rely on.
  renderer_->RequestScreenshot(requested);
  renderer_->Present();
  for (const std::string& path : {now, requested}) {
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes the loaded data three bytes a pixel whatever the file holds,
    // which the indexing below depends on; n receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr) << path;
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    auto at = [&](int x, int yFromTop) {
      const unsigned char* p = data + (static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
      return Rgb{p[0], p[1], p[2]};
    };
    // Row 60 from the top is height 180 from the bottom, inside the box, which covers heights of
    // roughly 152 to 198. A picture written bottom row first would swap this check with the next.
    EXPECT_TRUE(Near(at(kW / 2, kH / 4), LitFront(f))) << path;
    EXPECT_TRUE(Near(at(kW / 2, kH * 3 / 4), ToRgb(kClear))) << path;
    stbi_image_free(data);
  }
  EXPECT_FALSE(renderer_->WriteScreenshot((dir / "no_such_dir" / "x.png").string()));
  std::filesystem::remove_all(dir);
}

TEST_F(GlRenderTest, LerpValueBlendsTheMaterialsTwoColours) {
  RenderFrame f = BasicFrame();
  Material m;
  m.name = "flash";
  m.shader = ShaderPath::LerpColours;
  m.colour = {1, 0, 0};
  m.secondColour = {0, 0, 1};
  // A quarter of the way from red to blue, so the base colour is {0.75, 0, 0.25} before lighting.
  m.SetFloat(kLerpValue, 0.25f);
  MaterialHandle h = renderer_->materials().Add(m);
  f.items.push_back({Box(), h, Mat4::TRS({0, 0, 5}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
  renderer_->Render(f);
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), ToRgb(ShadeLit(m.baseColour(), Colour::black(), {0, 0, -1}, {}, f.sun, {}))));
  // Changes the stored material through its handle without adding it again, so the renderer must
  // pick up the new value on the next frame. At 1 the result is the second colour alone, and the
  // check names it directly without going through baseColour().
  renderer_->materials().Get(h)->SetFloat(kLerpValue, 1);
  renderer_->Render(f);
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), ToRgb(ShadeLit({0, 0, 1}, Colour::black(), {0, 0, -1}, {}, f.sun, {}))));
}

TEST_F(GlRenderTest, AThousandTintedBoxesInOneDrawEachWithItsOwnPlaceAndTint) {
  RenderFrame f = BasicFrame();
  Material plain;
  plain.name = "plain";
  // Unlit leaves the sun out, so with the default white colour a pixel shows the tint itself.
  plain.shader = ShaderPath::Unlit;
  MaterialHandle mat = renderer_->materials().Add(plain);
  MeshHandle box = Box();
  f.items.push_back({box, mat, Mat4::TRS({-1.5f, 0, 6}, Quat::identity(), Vec3::one() * 2), {1, 0, 0, 1}, 0});
  f.items.push_back({box, mat, Mat4::TRS({1.5f, 0, 6}, Quat::identity(), Vec3::one() * 2), {0, 1, 0, 1}, 0});
  // Fills a grid of 50 columns and 20 rows at 60 m, the last row two short. Together with the two
  // boxes in front that makes 1000 instances.
  for (int i = 0; i < 998; ++i)
    f.items.push_back({box, mat,
                       Mat4::TRS({static_cast<float>(i % 50) - 25, static_cast<float>(i / 50) - 10, 60},
                                 Quat::identity(), Vec3::one() * 0.5f),
                       Colour::white(), 0});
  renderer_->Render(f);
  EXPECT_EQ(renderer_->stats().drawCalls, 1u);
  EXPECT_EQ(renderer_->stats().instances, 1000u);
  // Projects the centre of the front face, at z 5 for a 2 m box centred at z 6.
  Vec3 left = WorldToScreenPoint(f.cameras[0], kW, kH, {-1.5f, 0, 5});
  Vec3 right = WorldToScreenPoint(f.cameras[0], kW, kH, {1.5f, 0, 5});
  EXPECT_TRUE(Near(Pixel(static_cast<int>(left.x), static_cast<int>(left.y)), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(static_cast<int>(right.x), static_cast<int>(right.y)), {0, 255, 0}));
}

TEST_F(GlRenderTest, SeeThroughTintBlendsOverWhatIsBehind) {
  RenderFrame f = BasicFrame();
  Material plain;
  plain.name = "plain";
  plain.shader = ShaderPath::Unlit;
  MaterialHandle mat = renderer_->materials().Add(plain);
  MeshHandle box = Box();
  // The same mesh and material, once opaque red far away, once half see-through white in front.
  f.items.push_back({box, mat, Mat4::TRS({0, 0, 5}, Quat::identity(), Vec3::one() * 2), {1, 1, 1, 0.5f}, 0});
  // Pushed after the see-through box although it lies behind it, so the right colour depends on
  // the renderer drawing opaque items first and not following submission order.
  f.items.push_back({box, mat, Mat4::TRS({0, 0, 12}, Quat::identity(), Vec3::one() * 6), {1, 0, 0, 1}, 0});
  renderer_->Render(f);
  // Half white over red: red stays 255, green and blue become 127.5, rounded to 128. The two tints
  // need different blending, hence two draws despite the shared mesh and material.
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), {255, 128, 128}));
  EXPECT_EQ(renderer_->stats().drawCalls, 2u);
}

TEST_F(GlRenderTest, CamerasDrawIntoTheirViewportsAndTargetsInDepthOrder) {
  RenderFrame f = BasicFrame();
  f.cameras[0].viewport = {0, 0, 0.5f, 1};
  f.cameras[0].clearColour = {1, 0, 0};
  CameraView second = f.cameras[0];
  second.viewport = {0.5f, 0, 0.5f, 1};
  second.clearColour = {0, 1, 0};
  second.depth = 1;
  // An overlay camera over everything with a lower depth would be painted over: it draws first.
  CameraView under = f.cameras[0];
  under.viewport = {};
  under.clearColour = {1, 1, 0};
  under.depth = -5;
  RenderTargetHandle target = renderer_->CreateRenderTarget(64, 64);
  ASSERT_TRUE(target.valid());
  // Copies the first camera, then resets the viewport so that the clear covers the whole target
  // and not just its left half.
  CameraView minimap = f.cameras[0];
  minimap.viewport = {};
  minimap.target = target;
  minimap.clearColour = {0, 0, 1};
  // Listed out of depth order on purpose of the check: the yellow camera at -5 covers the full
  // window and would hide the others unless the renderer sorts by depth.
  f.cameras = {second, under, f.cameras[0], minimap};
  // Blit rectangles count from the bottom left too, so this is the top right corner. It lies
  // within the green camera's half, and blue there shows that blits are drawn over the cameras.
  f.blits.push_back({target, {0.75f, 0.75f, 0.25f, 0.25f}});
  renderer_->Render(f);
  EXPECT_TRUE(Near(Pixel(kW / 4, kH / 2), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(kW * 3 / 4, kH / 4), {0, 255, 0}));
  EXPECT_TRUE(Near(Pixel(kW - 5, kH - 5), {0, 0, 255}));  // the minimap in its corner
  std::vector<uint8_t> texels;
  ASSERT_TRUE(renderer_->ReadTargetPixels(target, texels));
  ASSERT_EQ(texels.size(), 64u * 64u * 4u);
  EXPECT_TRUE(Near({texels[0], texels[1], texels[2]}, {0, 0, 255}));
  EXPECT_EQ(renderer_->TargetSize(target).width, 64);
  renderer_->DestroyRenderTarget(target);
  // Once the target is destroyed its handle no longer resolves, and the read reports failure.
  EXPECT_FALSE(renderer_->ReadTargetPixels(target, texels));
}

TEST_F(GlRenderTest, SkyGradientRunsFromHorizonToZenith) {
  RenderFrame f = BasicFrame();
  f.sun.intensity = 0;  // no sun glow in the picture
  CameraView& cam = f.cameras[0];
  cam.clear = ClearMode::SkyGradient;
  // A 90 degree view tilted up by 45 spans from level to straight up, so the bottom row looks at
  // the horizon and the top row at the zenith. Pixels sit slightly inside those angles, which the
  // wider tolerance of 6 allows for.
  cam.fieldOfView = 90;
  cam.rotation = Quat::Euler(-45, 0, 0);  // looking 45 degrees up: the top row sees the zenith
  renderer_->Render(f);
  EXPECT_TRUE(Near(Pixel(kW / 2, kH - 1), ToRgb(cam.sky.top), 6));
  EXPECT_TRUE(Near(Pixel(kW / 2, 0), ToRgb(cam.sky.horizon), 6));
  // The sky is painted behind opaque things and under see-through ones.
  Material plain;
  plain.name = "plain";
  plain.shader = ShaderPath::Unlit;
  MaterialHandle mat = renderer_->materials().Add(plain);
  // Placed along the tilted view direction and given the camera's rotation, so the box covers the
  // centre pixel and faces the camera squarely.
  const Vec3 ahead = cam.rotation * Vec3{0, 0, 6};
  f.items.push_back({Box(), mat, Mat4::TRS(ahead, cam.rotation, Vec3::one() * 2), {0, 1, 0, 1}, 0});
  renderer_->Render(f);
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), {0, 255, 0}));
  f.items[0].tint = {1, 1, 1, 0.5f};
  renderer_->Render(f);
  const Rgb behind = Pixel(kW / 2, kH - 1);  // sky only, well above the box
  const Rgb seen = Pixel(kW / 2, kH / 2);
  EXPECT_GT(seen.r, 120);  // half white over the sky, not the sky painted over the box
  EXPECT_GT(seen.g, 120);
  EXPECT_TRUE(Near(behind, ToRgb(cam.sky.top), 6));
}

TEST_F(GlRenderTest, ParticlesAndLinesShowUp) {
  RenderFrame f = BasicFrame();
  f.cameras[0].clearColour = Colour::black();
  ParticleSettings s;
  s.startSize = s.endSize = 1.5f;
  s.velocityRandomness = 0;
  s.velocity = {};
  s.blend = BlendMode::Additive;
  ParticleSystem glow(s);
  // Zero time moves the emitter to its place without ageing anything; Emit then drops the
  // particles there, and with no velocity they stay.
  glow.Update(0, {0, 1, 5});
  glow.Emit(3);
  LineRenderer line;
  line.SetPositions({-3, -1, 5}, {3, -1, 5});
  line.startWidth = line.endWidth = 0.4f;
  line.startColour = line.endColour = {0, 1, 0, 1};
  // The frame holds a pointer to the particle system, so glow must live until Render returns. The
  // line goes in as a strip of points built by ToStrip at this moment, and later changes to it
  // would not show.
  f.particles.push_back({&glow, 0});
  f.ribbons.push_back(line.ToStrip());
  renderer_->Render(f);
  Vec3 glowAt = WorldToScreenPoint(f.cameras[0], kW, kH, {0, 1, 5});
  Vec3 lineAt = WorldToScreenPoint(f.cameras[0], kW, kH, {0, -1, 5});
  Rgb g = Pixel(static_cast<int>(glowAt.x), static_cast<int>(glowAt.y));
  // The three quads overlap and add up, so the sum of the channels should come near the limit of
  // 765.
  EXPECT_GT(g.r + g.g + g.b, 600);
  EXPECT_TRUE(Near(Pixel(static_cast<int>(lineAt.x), static_cast<int>(lineAt.y)), {0, 255, 0}, 6));
  EXPECT_EQ(renderer_->stats().drawCalls, 2u);
  EXPECT_EQ(renderer_->stats().particles, 3u);
}

TEST_F(GlRenderTest, LowQualityRendersSmallerAndScalesUpToTheWindow) {
  renderer_->SetQuality(0);
  RenderFrame f = BasicFrame();
  f.items.push_back({Box(), BoxMaterial(), Mat4::TRS({0, 0, 5}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
  renderer_->Render(f);
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), LitFront(f)));
  EXPECT_TRUE(Near(Pixel(1, 1), ToRgb(kClear)));
  // The picture is drawn at half size, 160 by 120, so the far corner holds the clear colour only
  // if the result is stretched over the whole window.
  EXPECT_TRUE(Near(Pixel(kW - 1, kH - 1), ToRgb(kClear)));
  EXPECT_EQ(renderer_->stats().resolutionScale, 0.5f);
  renderer_->SetQuality(2);
  renderer_->Render(f);
  EXPECT_EQ(renderer_->stats().resolutionScale, 1.0f);
}

TEST_F(GlRenderTest, FarModelsComeAsSoonAsTheQualitysDrawDistanceSaysAsInTheNullRenderer) {
  // A box hidden beyond 30 m, standing 20 m away: level 0 halves the distance.
  auto null = CreateNullRenderer(kW, kH);
  RenderFrame f = BasicFrame();
  // Each renderer has its own mesh store, so the box and its LOD distance are set up again inside
  // the loop; a handle from one means nothing to the other.
  for (Renderer* r : {renderer_.get(), null.get()}) {
    const MeshHandle box = r->meshes().Add(MakeBox(), "box");
    // The empty handle gives no simpler mesh to switch to, so past 30 m the box is dropped
    // altogether. At level 2 the limit stays above the box's 20 m; at level 0 it falls to 15 m and
    // the box counts as culled.
    ASSERT_TRUE(r->meshes().SetLod(box, {}, 30));
    f.items = {{box, {}, Mat4::TRS({0, 0, 20}, Quat::identity(), Vec3::one()), Colour::white(), 0}};
    for (const auto& [level, drawn] : {std::pair{2, true}, std::pair{0, false}}) {
      SCOPED_TRACE(testing::Message() << (r == null.get() ? "null" : "GL") << " level " << level);
      r->SetQuality(level);
      r->Render(f);
      EXPECT_EQ(r->stats().instances, drawn ? 1u : 0u);
      EXPECT_EQ(r->stats().itemsCulled, drawn ? 0u : 1u);
    }
  }
}

TEST_F(GlRenderTest, WindowResizesAndTogglesFullScreenAndTheRendererFollows) {
  // Size changes reach the window as events some time after the call, so this pumps the queue for
  // about 300 ms before anything is checked.
  auto settle = [] {
    for (int i = 0; i < 30; ++i) {
      SDL_PumpEvents();
      SDL_Delay(10);
    }
  };
  DisplayMode desktop = window_->CurrentDisplayMode();
  EXPECT_EQ(desktop.width, 1280);
  EXPECT_EQ(desktop.height, 720);
  window_->SetSize(400, 300);
  settle();
  EXPECT_EQ(renderer_->screenWidth(), 400);
  EXPECT_EQ(renderer_->screenHeight(), 300);
  // The driver takes the back buffer's new size by the next swap.
  RenderFrame f = BasicFrame();
  renderer_->Render(f);
  renderer_->Present();
  renderer_->Render(f);
  // This pixel lies outside the earlier 320 by 240 area, so it has the clear colour only if the
  // viewport grew with the window.
  EXPECT_TRUE(Near(Pixel(399, 299), ToRgb(kClear)));
  // Xvfb has no window manager to honour full screen, so only the window's own state is checked.
  window_->SetFullscreen(true);
  settle();
  EXPECT_TRUE(window_->fullscreen());
  // The last argument asks for a normal window, so this call leaves full screen as well as
  // changing the size.
  window_->SetResolution(320, 240, false);
  settle();
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_EQ(window_->width(), 320);
}

TEST_F(GlRenderTest, ShadersCompileAndLightAlikeOnOpenGlEs3) {
  // Allowed but not required: the message appears only where the ES context can't be created, and
  // the test is then skipped.
  sky::test::AllowLog(LogLevel::Error, "no display for the window");
  Open(GlApi::Es30);
  if (!window_) GTEST_SKIP() << "no OpenGL ES 3.0 context on this display";
  ASSERT_NE(renderer_, nullptr) << "a shader failed on OpenGL ES 3.0";
  RenderFrame f = BasicFrame();
  f.items.push_back({Box(), BoxMaterial(), Mat4::TRS({0, 0, 5}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
  f.fog.enabled = true;
  ParticleSystem puff;
  puff.Emit(5);
  f.particles.push_back({&puff, 0});
  renderer_->Render(f);
  // The box face is 4 m away, so the expected colour is the lit one fogged at that distance with
  // the default fog settings.
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), ToRgb(ApplyFog(ShadeLit(kAlbedo, Colour::black(), {0, 0, -1}, {}, f.sun, {}), f.fog, 4))));
}

}  // namespace
}  // namespace sky
