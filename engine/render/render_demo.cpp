// A look at everything the renderer draws: a lit ground, boxes (a thousand of them, in a
// couple of draw calls), a sphere, a composite car, particles, a line and a trail, under a
// sky gradient with fog. Renders a few frames, prints the stats and writes a screenshot.
//   skyline_render_demo [--out FILE] [--size WxH] [--quality 0|1|2] [--frames N] [--es]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/model_builder.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/window.h"

using namespace sky;

namespace {

MeshData BuildCar() {
  const Colour paint{0.80f, 0.16f, 0.12f}, glass{0.25f, 0.32f, 0.40f}, tyre{0.10f, 0.10f, 0.11f},
      rim{0.75f, 0.75f, 0.78f}, light{1.0f, 0.95f, 0.7f};
  ModelBuilder car;
  car.AddBox({1.8f, 0.55f, 4.2f}, {0, 0.65f, 0}, paint, Quat::identity(), "body");
  car.AddBox({1.6f, 0.5f, 2.2f}, {0, 1.17f, -0.25f}, glass, Quat::identity(), "cabin");
  car.AddBox({1.62f, 0.08f, 2.0f}, {0, 1.44f, -0.25f}, paint, Quat::identity(), "roof");
  car.AddBox({0.35f, 0.15f, 0.05f}, {0.6f, 0.72f, 2.11f}, light);
  car.AddBox({0.35f, 0.15f, 0.05f}, {-0.6f, 0.72f, 2.11f}, light);
  Quat side = Quat::Euler(0, 0, 90);
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.35f, 1.35f}) {
      car.AddCylinder(0.36f, 0.28f, {x, 0.36f, z}, tyre, side, "wheel");
      car.AddCylinder(0.2f, 0.3f, {x, 0.36f, z}, rim, side, "wheel");
    }
  return car.Build();
}

bool ParseSize(const std::string& s, int& w, int& h) { return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2; }

}  // namespace

int main(int argc, char** argv) {
  std::string out = "render_demo.png";
  int width = 1280, height = 720, quality = 2, frames = 60;
  bool es = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--size" && i + 1 < argc && ParseSize(argv[i + 1], width, height)) ++i;
    else if (a == "--quality" && i + 1 < argc) quality = std::atoi(argv[++i]);
    else if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--es") es = true;
    else {
      std::fprintf(stderr, "unknown argument '%s'\n", a.c_str());
      return 2;
    }
  }

  WindowOptions wo;
  wo.title = "Skyline render demo";
  wo.width = width;
  wo.height = height;
  wo.vsync = false;
  wo.api = es ? GlApi::Es30 : GlApi::Desktop33;
  auto window = Window::Create(wo);
  if (!window) return 1;
  auto renderer = CreateGlRenderer(*window);
  if (!renderer) return 1;
  renderer->SetQuality(quality);

  MeshLibrary& meshes = renderer->meshes();
  MaterialLibrary& materials = renderer->materials();
  MeshHandle ground = meshes.Add(MakePlane(400, 400, 1), "ground");
  MeshHandle box = meshes.Add(MakeBox(), "box");
  MeshHandle sphere = meshes.Add(MakeSphere(1.0f, 40, 24), "sphere");
  MeshHandle car = meshes.Add(BuildCar(), "car");
  MeshHandle lampPost = meshes.Add(ModelBuilder()
                                       .AddCylinder(0.08f, 4.0f, {0, 2.0f, 0}, {0.25f, 0.25f, 0.28f})
                                       .AddBox({0.5f, 0.12f, 0.5f}, {0, 4.05f, 0}, {0.25f, 0.25f, 0.28f})
                                       .Build(),
                                   "lamp post");
  MeshHandle bulb = meshes.Add(MakeSphere(0.18f, 12, 8), "bulb");

  Material groundMat;
  groundMat.name = "asphalt";
  groundMat.colour = {0.42f, 0.47f, 0.40f};
  MaterialHandle groundH = materials.Add(groundMat);
  Material boxMat;
  boxMat.name = "crate";
  MaterialHandle boxH = materials.Add(boxMat);
  Material chrome;
  chrome.name = "ball";
  chrome.shader = ShaderPath::LerpColours;
  chrome.colour = {0.2f, 0.45f, 0.95f};
  chrome.secondColour = {0.95f, 0.75f, 0.2f};
  chrome.SetFloat(kLerpValue, 0.3f);
  MaterialHandle sphereH = materials.Add(chrome);
  Material glow;
  glow.name = "bulb";
  glow.shader = ShaderPath::Unlit;
  glow.colour = {1.0f, 0.85f, 0.5f};
  MaterialHandle bulbH = materials.Add(glow);

  RenderFrame frame;
  CameraView cam;
  cam.position = {-9, 5.5f, -14};
  cam.rotation = Quat::LookRotation(Vec3{4, 1.2f, 14} - cam.position);
  cam.fieldOfView = 55;
  cam.farClip = 400;
  frame.cameras.push_back(cam);
  frame.sun.direction = {0.45f, -0.75f, 0.5f};
  frame.fog.enabled = true;
  frame.fog.start = 25;
  frame.fog.end = 260;
  frame.fog.colour = cam.sky.horizon;

  frame.items.push_back({ground, groundH, Mat4::identity(), Colour::white(), 0});
  // A city block of crates in rows, a thousand of them: one instanced draw.
  for (int i = 0; i < 1000; ++i) {
    int gx = i % 40, gz = i / 40;
    float h = 0.6f + 0.5f * static_cast<float>((i * 7919) % 5);
    Vec3 p{-60.0f + static_cast<float>(gx) * 3.0f, h * 0.5f, 30.0f + static_cast<float>(gz) * 3.0f};
    Colour tint{0.55f + 0.08f * static_cast<float>(i % 5), 0.55f + 0.05f * static_cast<float>(i % 7),
                0.6f + 0.06f * static_cast<float>(i % 3)};
    frame.items.push_back({box, boxH, Mat4::TRS(p, Quat::Euler(0, static_cast<float>(i % 9) * 5.0f, 0), {1.6f, h, 1.6f}),
                           tint, 0});
  }
  // A few bigger boxes near the camera.
  const Vec3 near[] = {{-3, 1, 6}, {-4.5f, 0.5f, 9}, {6, 1.5f, 14}};
  const Colour nearColours[] = {{0.9f, 0.55f, 0.25f}, {0.35f, 0.7f, 0.4f}, {0.8f, 0.8f, 0.85f}};
  for (int i = 0; i < 3; ++i)
    frame.items.push_back({box, boxH, Mat4::TRS(near[i], Quat::Euler(0, 20.0f * static_cast<float>(i), 0),
                                                Vec3::one() * (near[i].y * 2)),
                           nearColours[i], 0});
  frame.items.push_back({sphere, sphereH, Mat4::TRS({1.5f, 1.0f, 4}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  frame.items.push_back({car, {}, Mat4::TRS({4.0f, 0, 8}, Quat::Euler(0, -35, 0), Vec3::one()), Colour::white(), 0});
  for (float z : {2.0f, 14.0f}) {
    frame.items.push_back({lampPost, {}, Mat4::TRS({-1.0f, 0, z}, Quat::identity(), Vec3::one()), Colour::white(), 0});
    frame.items.push_back({bulb, bulbH, Mat4::TRS({-1.0f, 3.85f, z}, Quat::identity(), Vec3::one()), Colour::white(), 0});
    frame.lamps.push_back({{-1.0f, 3.7f, z}, {1.0f, 0.8f, 0.5f}, 1.6f, 8.0f, true});
  }

  ParticleSettings smoke;
  smoke.emissionRate = 40;
  smoke.lifetime = 2.5f;
  smoke.startColour = {0.85f, 0.85f, 0.88f, 0.55f};
  smoke.startSize = 0.4f;
  smoke.endSize = 1.6f;
  smoke.velocity = {0.3f, 1.4f, 0};
  smoke.velocityRandomness = 0.35f;
  smoke.drag = 0.3f;
  ParticleSystem chimney(smoke, 7);
  chimney.Play();
  ParticleSettings spark;
  spark.emissionRate = 0;
  spark.lifetime = 1.0f;
  spark.startColour = {1.0f, 0.7f, 0.25f, 1};
  spark.colourOverLifeEnd = {1.0f, 0.2f, 0.05f, 0};
  spark.startSize = 0.12f;
  spark.endSize = 0.04f;
  spark.velocity = {0, 3.0f, 0};
  spark.velocityRandomness = 2.5f;
  spark.gravity = {0, -9.81f, 0};
  spark.blend = BlendMode::Additive;
  ParticleSystem sparks(spark, 11);
  sparks.Play();

  LineRenderer laser;
  laser.SetPositions({-2.5f, 1.2f, 3}, {6.0f, 1.0f, 16});
  laser.startWidth = laser.endWidth = 0.06f;
  laser.startColour = {1, 0.2f, 0.2f, 0.9f};
  laser.endColour = {1, 0.2f, 0.2f, 0.6f};
  laser.blend = BlendMode::Additive;
  TrailRenderer trail;
  trail.time = 1.2f;
  trail.startWidth = 0.25f;
  trail.startColour = {0.5f, 0.85f, 1.0f, 0.9f};
  trail.endColour = {0.5f, 0.85f, 1.0f, 0};

  double totalMs = 0;
  int timed = 0;
  for (int f = 0; f < frames; ++f) {
    float t = static_cast<float>(f) / 60.0f;
    chimney.Update(1.0f / 60.0f, {-4.5f, 1.0f, 9});
    if (f % 20 == 0) sparks.Emit(60);
    sparks.Update(1.0f / 60.0f, {1.5f, 2.1f, 4});
    trail.Update(1.0f / 60.0f, {1.5f + 2.2f * std::cos(t * 3), 1.0f + 0.3f * std::sin(t * 6), 4 + 2.2f * std::sin(t * 3)});
    if (Material* m = materials.Get(sphereH)) m->SetFloat(kLerpValue, 0.5f + 0.5f * std::sin(t));

    frame.particles = {{&chimney, 0}, {&sparks, 0}};
    frame.ribbons = {laser.ToStrip(), trail.ToStrip()};
    auto start = std::chrono::steady_clock::now();
    renderer->Render(frame);
    bool last = f == frames - 1;
    if (last) renderer->WriteScreenshot(out);
    renderer->Present();
    auto end = std::chrono::steady_clock::now();
    if (f >= 5) {
      totalMs += std::chrono::duration<double, std::milli>(end - start).count();
      ++timed;
    }
  }
  const RenderStats& s = renderer->stats();
  std::printf("%dx%d quality %d: %u draw calls, %llu triangles, %u instances in %u batches, %u particles; "
              "frame %.2f ms (render + present, mean of %d)\n",
              renderer->screenWidth(), renderer->screenHeight(), renderer->quality().level, s.drawCalls,
              static_cast<unsigned long long>(s.triangles), s.instances, s.batches, s.particles,
              timed ? totalMs / timed : 0.0, timed);
  return 0;
}
