// A look at everything the renderer draws: a lit ground, boxes (a thousand of them, in a
// couple of draw calls), a sphere, a composite car, particles, a line and a trail, under a
// sky gradient with fog. Renders a few frames, prints the stats and writes a screenshot.
//   skyline_render_demo [--out FILE] [--size WxH] [--quality 0|1|2] [--frames N] [--es] [--dusk]
// --dusk lowers and dims the sun and darkens the sky, so the lamps' light on the ground shows.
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

// Builds the car standing on y = 0 with its lights towards +z. The parts overlap slightly so no
// gap shows: the body's top is at 0.925 and the cabin starts at 0.92, the cabin ends at 1.42 and
// the roof starts at 1.40. Each part brings its own colour, so main adds the car with an empty
// material handle.
MeshData BuildCar() {
  const Colour paint{0.80f, 0.16f, 0.12f}, glass{0.25f, 0.32f, 0.40f}, tyre{0.10f, 0.10f, 0.11f},
      rim{0.75f, 0.75f, 0.78f}, light{1.0f, 0.95f, 0.7f};
  ModelBuilder car;
  car.AddBox({1.8f, 0.55f, 4.2f}, {0, 0.65f, 0}, paint, Quat::identity(), "body");
  car.AddBox({1.6f, 0.5f, 2.2f}, {0, 1.17f, -0.25f}, glass, Quat::identity(), "cabin");
  car.AddBox({1.62f, 0.08f, 2.0f}, {0, 1.44f, -0.25f}, paint, Quat::identity(), "roof");
  car.AddBox({0.35f, 0.15f, 0.05f}, {0.6f, 0.72f, 2.11f}, light);
  car.AddBox({0.35f, 0.15f, 0.05f}, {-0.6f, 0.72f, 2.11f}, light);
  // Cylinders are built along y; a quarter turn about z lays them along x, as axles.
  Quat side = Quat::Euler(0, 0, 90);
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.35f, 1.35f}) {
      car.AddCylinder(0.36f, 0.28f, {x, 0.36f, z}, tyre, side, "wheel");
      // The rim is 0.30 long against the tyre's 0.28, so it stands out 1 cm on each side and its
      // end faces never coincide with the tyre's.
      car.AddCylinder(0.2f, 0.3f, {x, 0.36f, z}, rim, side, "wheel");
    }
  return car.Build();
}

// A soft dark disc lying on the ground (vertex alpha fading out): a cheap contact shadow.
MeshData BuildBlobShadow(int segments = 24) {
  MeshData m;
  m.vertices.push_back({{0, 0, 0}, Vec3::up(), {0, 0, 0, 0.45f}});
  for (int ring = 1; ring <= 2; ++ring)
    for (int j = 0; j < segments; ++j) {
      float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      float r = ring == 1 ? 0.6f : 1.0f;
      m.vertices.push_back({{r * std::cos(a), 0, r * std::sin(a)}, Vec3::up(), {0, 0, 0, ring == 1 ? 0.3f : 0.0f}});
    }
  // Vertex 0 is the centre, so ring 1 starts at 1 and ring 2 at 1 + segments. The modulo closes
  // the ring: with 24 segments, at(1, 24) is 1 and at(2, 24) is 25, the first vertex of each ring.
  auto at = [segments](int ring, int j) { return static_cast<uint32_t>(1 + (ring - 1) * segments + (j % segments)); };
  for (int j = 0; j < segments; ++j) {
    // The angle runs from +x towards +z, so taking j + 1 before j gives a face normal of +y. The
    // quads below keep the same winding; reversing either would turn those triangles to face the
    // ground.
    m.indices.insert(m.indices.end(), {0, at(1, j + 1), at(1, j)});
    m.indices.insert(m.indices.end(), {at(1, j), at(1, j + 1), at(2, j + 1), at(1, j), at(2, j + 1), at(2, j)});
  }
  return m;
}

// Text with one number, such as "800", still writes w before this returns false. The caller then
// ends with an error, so the half-read size is never used.
bool ParseSize(const std::string& s, int& w, int& h) { return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2; }

}  // namespace

int main(int argc, char** argv) {
  std::string out = "render_demo.png";
  int width = 1280, height = 720, quality = 2, frames = 60;
  bool es = false, dusk = false;
  // A flag whose value is missing, or a size that does not parse, fails its own test and falls
  // through to the error at the end. The frame count is held to at least 1, so there is a last
  // frame to save.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--size" && i + 1 < argc && ParseSize(argv[i + 1], width, height)) ++i;
    else if (a == "--quality" && i + 1 < argc) quality = std::atoi(argv[++i]);
    else if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--es") es = true;
    else if (a == "--dusk") dusk = true;
    else {
      std::fprintf(stderr, "unknown argument '%s'\n", a.c_str());
      return 2;
    }
  }

  WindowOptions wo;
  wo.title = "Skyline render demo";
  wo.width = width;
  wo.height = height;
  // Waiting for the display's refresh would otherwise count in the frame times measured below.
  wo.vsync = false;
  wo.api = es ? GlApi::Es30 : GlApi::Desktop33;
  auto window = Window::Create(wo);
  if (!window) return 1;
  // The renderer is made from the window and declared after it, so it is also destroyed first.
  auto renderer = CreateGlRenderer(*window);
  if (!renderer) return 1;
  renderer->SetQuality(quality);

  MeshLibrary& meshes = renderer->meshes();
  MaterialLibrary& materials = renderer->materials();
  MeshHandle ground = meshes.Add(MakePlane(600, 600, 1), "ground");
  MeshHandle box = meshes.Add(MakeBox(), "box");
  MeshHandle sphere = meshes.Add(MakeSphere(1.0f, 40, 24), "sphere");
  MeshHandle car = meshes.Add(BuildCar(), "car");
  MeshHandle shadow = meshes.Add(BuildBlobShadow(), "blob shadow");
  MeshHandle lampPost = meshes.Add(ModelBuilder()
                                       .AddCylinder(0.08f, 4.0f, {0, 2.0f, 0}, {0.25f, 0.25f, 0.28f})
                                       .AddBox({0.9f, 0.1f, 0.12f}, {0.4f, 4.0f, 0}, {0.25f, 0.25f, 0.28f})
                                       .Build(),
                                   "lamp post");
  MeshHandle bulb = meshes.Add(MakeSphere(0.16f, 12, 8), "bulb");

  auto material = [&](const char* name, Colour colour) {
    Material m;
    m.name = name;
    m.colour = colour;
    return materials.Add(m);
  };
  MaterialHandle grass = material("grass", {0.42f, 0.55f, 0.36f});
  MaterialHandle asphalt = material("asphalt", {0.23f, 0.24f, 0.26f});
  MaterialHandle paint = material("road paint", {0.92f, 0.92f, 0.88f});
  MaterialHandle concrete = material("building", {0.86f, 0.84f, 0.80f});
  // White, because the three crates share this material and take their colours from the tint given
  // to add.
  MaterialHandle crate = material("crate", Colour::white());
  Material ball;
  ball.name = "ball";
  ball.shader = ShaderPath::LerpColours;
  ball.colour = {0.2f, 0.45f, 0.95f};
  ball.secondColour = {0.95f, 0.75f, 0.2f};
  ball.SetFloat(kLerpValue, 0.3f);
  MaterialHandle ballH = materials.Add(ball);
  Material glow;
  glow.name = "bulb";
  glow.shader = ShaderPath::Unlit;
  glow.colour = {1.0f, 0.9f, 0.6f};
  MaterialHandle bulbH = materials.Add(glow);
  Material shade;
  shade.name = "blob shadow";
  shade.shader = ShaderPath::Unlit;
  shade.blend = BlendMode::AlphaBlend;
  shade.renderQueue = kQueueTransparent - 100;
  MaterialHandle shadeH = materials.Add(shade);

  RenderFrame frame;
  CameraView cam;
  cam.position = {-8.5f, 3.6f, -5.5f};
  cam.rotation = Quat::LookRotation(Vec3{1.5f, 1.4f, 9} - cam.position);
  cam.fieldOfView = 55;
  cam.farClip = 500;
  if (dusk) {
    cam.sky.top = {0.08f, 0.10f, 0.22f};
    cam.sky.horizon = {0.55f, 0.36f, 0.30f};
    cam.sky.bottom = {0.10f, 0.09f, 0.10f};
  }
  // This copies the camera, so the dusk sky has to be set before it.
  frame.cameras.push_back(cam);
  frame.sun.direction = {0.55f, -0.62f, 0.55f};
  if (dusk) {
    // The light now comes in about 7 degrees below the horizontal, against about 39 by day.
    frame.sun.direction = {0.9f, -0.12f, 0.4f};
    frame.sun.colour = {1.0f, 0.55f, 0.35f};
    frame.sun.intensity = 0.25f;
    frame.sun.ambientSky = {0.12f, 0.13f, 0.20f};
    frame.sun.ambientGround = {0.06f, 0.05f, 0.05f};
  }
  frame.fog.enabled = true;
  frame.fog.start = 30;
  frame.fog.end = 320;
  // Distant blocks fade into the same colour the sky has behind them. Read after the dusk changes,
  // so it matches in both moods.
  frame.fog.colour = cam.sky.horizon;

  auto add = [&](MeshHandle mesh, MaterialHandle mat, Vec3 p, Quat q, Vec3 s, Colour tint = Colour::white()) {
    frame.items.push_back({mesh, mat, Mat4::TRS(p, q, s), tint, 0});
  };
  add(ground, grass, {0, 0, 0}, Quat::identity(), Vec3::one());
  // Two crossing streets with dashed centre lines.
  add(box, asphalt, {0, 0.01f, 20}, Quat::identity(), {8, 0.02f, 400});
  // Raised 2 mm above the first street: the tops lie at 0.020 and 0.022, and the dashes' at 0.040
  // and 0.042, so crossing surfaces do not flicker over equal depths.
  add(box, asphalt, {0, 0.012f, 20}, Quat::identity(), {400, 0.02f, 8});
  // A 2 m dash every 5 m; 81 of them run from z = -180 to 220, the full length of the street
  // centred on 20.
  for (int i = -40; i <= 40; ++i) {
    add(box, paint, {0, 0.03f, 20 + i * 5.0f}, Quat::identity(), {0.15f, 0.02f, 2});
    add(box, paint, {i * 5.0f, 0.032f, 20}, Quat::identity(), {2, 0.02f, 0.15f});
  }
  // A city of a thousand blocks beyond: one instanced draw.
  for (int i = 0; i < 1000; ++i) {
    // Fifty columns 5 m apart and twenty rows 6 m apart: x runs from -120 to 125, z from 34 to
    // 148.
    int gx = i % 50, gz = i / 50;
    float x = -120.0f + static_cast<float>(gx) * 5.0f;
    float z = 34.0f + static_cast<float>(gz) * 6.0f;
    // Drops the columns at x = -5, 0 and 5, which leaves 940 blocks. The nearest remaining walls
    // stand at x = -8 and 8, clear of the street's edges at -4 and 4.
    if (std::fabs(x) < 6) continue;  // keep the street clear
    // The product wraps modulo 2^32, which is well defined for unsigned values, and scatters
    // neighbouring indices. The same city appears every run; height and shade read different bits.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    // The range grows with distance, so far rows rise above near ones: row 0 reaches 8.94 m at
    // most, row 19 reaches 27.75 m.
    float height = 3.0f + static_cast<float>((h >> 8) % 100) * 0.01f * (6.0f + static_cast<float>(gz));
    float shadeTint = 0.78f + 0.22f * static_cast<float>((h >> 16) % 100) * 0.01f;
    Colour tint{shadeTint, shadeTint * (0.94f + 0.06f * static_cast<float>(gx % 3) / 2), shadeTint * 0.95f};
    add(box, concrete, {x, height * 0.5f, z}, Quat::identity(), {4, height, 4.5f}, tint);
  }
  // The foreground: crates, a ball, a car, street lamps.
  add(box, crate, {-3.2f, 0.6f, 6}, Quat::Euler(0, 15, 0), Vec3::one() * 1.2f, {0.9f, 0.55f, 0.25f});
  add(box, crate, {-4.6f, 0.4f, 8.5f}, Quat::Euler(0, -10, 0), Vec3::one() * 0.8f, {0.35f, 0.68f, 0.42f});
  add(box, crate, {-3.6f, 1.6f, 6.2f}, Quat::Euler(0, 40, 0), Vec3::one() * 0.8f, {0.85f, 0.82f, 0.78f});
  add(sphere, ballH, {-1.2f, 0.8f, 3.2f}, Quat::identity(), Vec3::one() * 0.8f);
  add(shadow, shadeH, {-1.2f, 0.035f, 3.2f}, Quat::identity(), Vec3::one() * 1.1f);
  add(car, {}, {1.8f, 0, 8}, Quat::Euler(0, -28, 0), Vec3::one());
  // Turned with the car and stretched to half-sizes 1.4 by 2.7, so the soft edge reaches past the
  // body's 0.9 by 2.1.
  add(shadow, shadeH, {1.8f, 0.035f, 8}, Quat::Euler(0, -28, 0), {1.4f, 1, 2.7f});
  for (float z : {1.0f, 13.0f}) {
    add(lampPost, {}, {-4.6f, 0, z}, Quat::identity(), Vec3::one());
    add(bulb, bulbH, {-3.85f, 3.88f, z}, Quat::identity(), Vec3::one());
    // The light sits 0.18 below the bulb's centre, just outside its 0.16 sphere.
    frame.lamps.push_back({{-3.85f, 3.7f, z}, {1.0f, 0.82f, 0.55f}, 1.3f, 7.0f, true});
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
  // With no steady rate, sparks come only from the Emit bursts in the loop.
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
  // These systems have no ParticleEmitter to pass the quality on, so it is done by hand, after
  // SetQuality has taken effect.
  chimney.SetRateScale(renderer->quality().particleScale);
  sparks.SetRateScale(renderer->quality().particleScale);

  LineRenderer laser;
  laser.SetPositions({-3.2f, 1.25f, 6}, {1.6f, 1.1f, 8});
  laser.startWidth = laser.endWidth = 0.06f;
  laser.startColour = {1, 0.2f, 0.2f, 0.9f};
  laser.endColour = {1, 0.2f, 0.2f, 0.6f};
  laser.blend = BlendMode::Additive;
  TrailRenderer trail;
  trail.time = 1.2f;
  trail.startWidth = 0.25f;
  trail.startColour = {0.5f, 0.85f, 1.0f, 0.9f};
  trail.endColour = {0.5f, 0.85f, 1.0f, 0};

  double totalMs = 0, submitMs = 0;
  int timed = 0;
  for (int f = 0; f < frames; ++f) {
    // Time comes from the frame number, not the clock, so a slow machine reaches the same scene at
    // the same frame.
    float t = static_cast<float>(f) / 60.0f;
    chimney.Update(1.0f / 60.0f, {-4.6f, 0.8f, 8.5f});
    if (f % 20 == 0) sparks.Emit(60);
    sparks.Update(1.0f / 60.0f, {1.8f, 1.5f, 8});
    trail.Update(1.0f / 60.0f, {-1.2f + 1.6f * std::cos(t * 3), 1.0f + 0.3f * std::sin(t * 6), 3.2f + 1.6f * std::sin(t * 3)});
    // The sine is mapped from -1..1 to 0..1, sweeping the ball between its two colours.
    if (Material* m = materials.Get(ballH)) m->SetFloat(kLerpValue, 0.5f + 0.5f * std::sin(t));

    frame.particles = {{&chimney, 0}, {&sparks, 0}};
    // The strips are rebuilt each frame because the trail has moved; the items added above stay as
    // they are.
    frame.ribbons = {laser.ToStrip(), trail.ToStrip()};
    auto start = std::chrono::steady_clock::now();
    renderer->Render(frame);
    bool last = f == frames - 1;
    if (last) renderer->WriteScreenshot(out);
    renderer->Present();
    auto end = std::chrono::steady_clock::now();
    // The first five frames are left out as warm-up, so the default 60 give 55 samples. With five
    // frames or fewer nothing is timed, and the report prints 0 instead of dividing by zero.
    if (f >= 5) {
      totalMs += std::chrono::duration<double, std::milli>(end - start).count();
      submitMs += renderer->stats().cpuMilliseconds;
      ++timed;
    }
  }
  // The counts describe the last frame alone, while the times are means over the timed ones.
  const RenderStats& s = renderer->stats();
  std::printf("%dx%d quality %d: %u draw calls, %llu triangles, %u instances in %u batches, %u particles; "
              "frame %.2f ms (render + present, mean of %d; %.2f ms of it submitting)\n",
              renderer->screenWidth(), renderer->screenHeight(), renderer->quality().level, s.drawCalls,
              static_cast<unsigned long long>(s.triangles), s.instances, s.batches, s.particles,
              timed ? totalMs / timed : 0.0, timed, timed ? submitMs / timed : 0.0);
  return 0;
}
