// What a city's worth of boxes costs to draw: 5,000 static blocks in a grid of streets and
// 200 boxes driving along them (moved every frame by a component), one sun and one camera
// looking over it, at 1280 x 720 in a real window with Mesa's software GL and no vsync,
// drawn through the scene's render system and presented. Then the same city with what the
// game's city has besides (city_mix.h): street lamps, the sea, the HUD's widgets and a
// camera flying over the streets. Every figure is the whole frame by the wall clock, the
// present included. Prints one line per figure; says on stderr where it draws
// (SKYLINE_BENCH_SHOT=FILE also writes a picture of the city mix), and prints a skip line
// (exit 0) when no display can be had.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/render/city_mix.h"
#include "engine/core/heap_tuning.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_stats.h"
#include "engine/time/time.h"
#include "engine/ui/ui_drawer.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/xvfb_display.h"

// Mesa's software driver and SDL's D-Bus link keep a few allocations until exit that a
// leak report cannot name (as in the render tests), should this run sanitized.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int kStaticBoxes = 5000;
constexpr int kMovingBoxes = 200;
constexpr int kColumns = 100;            // the grid of blocks: 100 x 50
constexpr float kBlockPitch = 6.0f;      // metres from one block to the next
constexpr int kPaints = 16;              // building paints
constexpr int kCarPaints = 4;
constexpr int kWarmupFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr int kStreetLamps = 400;

// A car driving up and down its street, wrapping at the city's edge.
class Driver : public sky::Component {
 public:
  float speed = 10.0f;   // metres per second along z
  float length = 300.0f; // the street's length, metres
  void Update() override {
    sky::Vec3 p = transform().localPosition();
    p.z += speed * sky::Time::deltaTime();
    if (p.z > length) p.z -= length;
    if (p.z < 0) p.z += length;
    transform().setLocalPosition(p);
  }
};

sky::Colour Paint(int i, int count) {
  const float t = static_cast<float>(i) / static_cast<float>(count);
  return {0.45f + 0.4f * std::sin(6.28f * t), 0.5f + 0.3f * std::cos(6.28f * t), 0.55f + 0.2f * std::sin(12.56f * t)};
}

struct Figures {
  double wallFps = 0, p95Ms = 0, drawCalls = 0, triangles = 0;
  double sceneMs = 0, uiMs = 0, presentMs = 0;  // means per frame
};

// Builds the boxes' city (with the city mix when asked), draws it for the warm-up and the
// measured frames and takes the figures.
Figures Measure(sky::Renderer& renderer, bool cityMix) {
  sky::Time::Reset();
  sky::RenderSettings::Reset();
  sky::FrameStats stats;
  sky::RenderSystem render(&renderer);
  render.SetStats(&stats);
  sky::UiSystem ui;
  sky::UiDrawer uiDrawer;
  Figures figures;
  sky::Scene scene;
  scene.SetStats(&stats);
  if (cityMix) {
    ui.SetScreenSize(1280, 720);
    scene.AddSystem(&ui);
  }
  scene.AddSystem(&render);

  sky::MeshHandle box = renderer.meshes().Add(sky::MakeBox(), "box");
  std::vector<sky::MaterialHandle> paints, carPaints;
  for (int i = 0; i < kPaints; ++i) {
    sky::Material m;
    m.name = "building " + std::to_string(i);
    m.colour = Paint(i, kPaints);
    paints.push_back(renderer.materials().Add(m));
  }
  for (int i = 0; i < kCarPaints; ++i) {
    sky::Material m;
    m.name = "car " + std::to_string(i);
    m.colour = Paint(i * 3 + 1, kCarPaints * 3);
    carPaints.push_back(renderer.materials().Add(m));
  }

  const int rows = kStaticBoxes / kColumns;
  for (int i = 0; i < kStaticBoxes; ++i) {
    const int col = i % kColumns, row = i / kColumns;
    const float height = 2.0f + static_cast<float>((i * 7919) % 23);
    sky::GameObject& block = scene.CreateObject("block");
    block.transform().setLocalPosition(
        {(static_cast<float>(col) - kColumns / 2.0f) * kBlockPitch, height / 2, static_cast<float>(row) * kBlockPitch});
    block.transform().setLocalScale({4, height, 4});
    // A block is solid, as the game's buildings are: it hides what stands behind it.
    block.AddComponent<sky::MeshRenderer>(box, paints[static_cast<size_t>((i * 31) % kPaints)]).occluderBox =
        renderer.meshes().Get(box)->bounds;
  }
  const float streetLength = static_cast<float>(rows) * kBlockPitch;
  for (int i = 0; i < kMovingBoxes; ++i) {
    sky::GameObject& car = scene.CreateObject("car");
    const int street = i % (kColumns / 2);
    car.transform().setLocalPosition({(static_cast<float>(street * 2) - kColumns / 2.0f + 0.5f) * kBlockPitch, 0.6f,
                                      std::fmod(static_cast<float>(i) * 37.0f, streetLength)});
    car.transform().setLocalScale({1.8f, 1.2f, 4.0f});
    car.AddComponent<sky::MeshRenderer>(box, carPaints[static_cast<size_t>(i % kCarPaints)]);
    Driver& d = car.AddComponent<Driver>();
    d.speed = (i % 2 ? 1.0f : -1.0f) * (8.0f + static_cast<float>(i % 7));
    d.length = streetLength;
  }

  sky::GameObject& sun = scene.CreateObject("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  sun.AddComponent<sky::Light>(sky::LightType::Directional);

  // Over the near edge of the city, looking down its length (or flying over it).
  sky::GameObject& cam = scene.CreateObject("Main Camera");
  cam.setTag(sky::kMainCameraTag);
  cam.transform().setLocalPosition({0, 60, -40});
  cam.transform().setEulerAngles({30, 0, 0});
  sky::Camera& camera = cam.AddComponent<sky::Camera>();
  camera.fieldOfView = 60;
  camera.farClip = 600;
  if (cityMix) {
    sky::bench::AddStreetLamps(scene, kStreetLamps, kColumns, kBlockPitch);
    sky::bench::AddSea(scene);
    sky::bench::AddHud(scene);
    cam.AddComponent<sky::bench::FlyingCamera>().centre = {0, 0, streetLength * 0.4f};
  }

  // The whole frame: the scene's frame (our work plus the driver's vertex work, which a
  // software GL does as the draws are made), the widgets, and presenting (rasterising and
  // showing), timed into the frame stats as the game's loop does.
  auto frame = [&] {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    scene.Frame(1.0 / 60.0);
    if (cityMix) {
      sky::StageTimer timer(&stats, sky::FrameStage::Ui);
      uiDrawer.Draw(ui.drawList(), 1280, 720);
    }
    {
      sky::StageTimer timer(&stats, sky::FrameStage::Present);
      renderer.Present();
    }
    stats.EndWallFrame(std::chrono::duration<double>(Clock::now() - start).count());
  };
  for (int f = 0; f < kWarmupFrames; ++f) frame();
  stats = sky::FrameStats();
  uint64_t drawCalls = 0, triangles = 0;
  for (int f = 0; f < kMeasuredFrames; ++f) {
    frame();
    drawCalls += renderer.stats().drawCalls;
    triangles += renderer.stats().triangles;
  }
  figures.wallFps = stats.WallFps();
  figures.p95Ms = stats.WallPercentiles().p95;
  figures.drawCalls = static_cast<double>(drawCalls) / kMeasuredFrames;
  figures.triangles = static_cast<double>(triangles) / kMeasuredFrames;
  figures.sceneMs = stats.FramePercentiles().p50;
  figures.uiMs = stats.Percentiles(sky::FrameStage::Ui).p50;
  figures.presentMs = stats.Percentiles(sky::FrameStage::Present).p50;
  // SKYLINE_BENCH_SHOT=FILE keeps a picture of the scene to look at.
  if (const char* shot = std::getenv("SKYLINE_BENCH_SHOT"); shot && cityMix) {
    renderer.RequestScreenshot(shot);
    frame();
  }
  scene.Clear();
  scene.RemoveSystem(&render);
  scene.RemoveSystem(&ui);
  return figures;
}

void Print(const char* name, const Figures& f) {
  std::printf("%s_fps: %.1f fps (goal 60 fps)\n", name, f.wallFps);
  std::printf("%s_p95_frame: %.2f ms (goal 16.7 ms)\n", name, f.p95Ms);
  std::printf("%s_draw_calls: %.0f calls (goal 300 calls)\n", name, f.drawCalls);
  std::printf("%s_scene_frame: %.2f ms\n", name, f.sceneMs);
  if (f.uiMs > 0) std::printf("%s_ui: %.2f ms\n", name, f.uiMs);
  std::printf("%s_present: %.2f ms\n", name, f.presentMs);
  std::printf("%s_triangles: %.0f per frame\n", name, f.triangles);
}

}  // namespace

int main() {
  sky::TuneHeapForFrames();  // as the game does
  // Measure Mesa's software renderer whatever the display has.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  std::unique_ptr<sky::test::XvfbDisplay> xvfb;
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    std::fprintf(stderr, "bench_render: drawing on DISPLAY=%s with Mesa's software GL\n", display);
  } else {
    xvfb = std::make_unique<sky::test::XvfbDisplay>();
    if (!xvfb->available()) {
      std::printf("render_5200_boxes: skipped (no display: %s)\n", xvfb->why().c_str());
      return 0;
    }
    std::fprintf(stderr, "bench_render: no DISPLAY set; drawing on a private Xvfb display %s with Mesa's software GL\n",
                 std::getenv("DISPLAY"));
  }

  sky::WindowOptions wo;
  wo.title = "bench_render";
  wo.width = 1280;
  wo.height = 720;
  wo.resizable = false;
  wo.vsync = false;
  std::unique_ptr<sky::Window> window = sky::Window::Create(wo);
  std::unique_ptr<sky::Renderer> renderer = window ? sky::CreateGlRenderer(*window) : nullptr;
  if (!renderer) {
    std::printf("render_5200_boxes: skipped (no window or GL context on this display)\n");
    return 0;
  }
  Print("render_5200_boxes", Measure(*renderer, false));
  Print("render_city_mix", Measure(*renderer, true));
  return 0;
}
