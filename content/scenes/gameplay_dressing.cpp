#include "content/scenes/gameplay_dressing.h"

#include <array>
#include <string>

#include "content/models/models.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "game/effects/rotators.h"

namespace sky::content {

namespace {

struct Block {
  Vec3 centre;  // metres, ground level
  Vec3 size;    // metres
  Colour colour;
};

// Buildings around the start at the city centre and along the east avenue to the park
// with the wheel.
constexpr std::array<Block, 18> kBlocks = {{
    {{-22, 0, 22}, {16, 28, 14}, {0.78f, 0.72f, 0.62f}},
    {{-22, 0, -22}, {16, 18, 16}, {0.60f, 0.66f, 0.74f}},
    {{-46, 0, 24}, {18, 44, 16}, {0.52f, 0.56f, 0.62f}},
    {{-46, 0, -24}, {14, 24, 18}, {0.82f, 0.80f, 0.76f}},
    {{-70, 0, 0}, {20, 60, 20}, {0.40f, 0.46f, 0.54f}},
    {{22, 0, 22}, {14, 22, 14}, {0.74f, 0.50f, 0.42f}},
    {{22, 0, -22}, {14, 30, 14}, {0.70f, 0.68f, 0.58f}},
    {{40, 0, 24}, {14, 16, 16}, {0.46f, 0.52f, 0.58f}},
    {{40, 0, -26}, {14, 40, 18}, {0.84f, 0.74f, 0.56f}},
    {{22, 0, 44}, {16, 48, 14}, {0.56f, 0.60f, 0.66f}},
    {{22, 0, -46}, {16, 20, 16}, {0.66f, 0.60f, 0.70f}},
    {{-22, 0, 50}, {20, 20, 16}, {0.58f, 0.62f, 0.56f}},
    {{-24, 0, -58}, {18, 30, 18}, {0.76f, 0.64f, 0.52f}},
    {{120, 0, 26}, {16, 36, 14}, {0.62f, 0.58f, 0.52f}},
    {{120, 0, -24}, {16, 24, 16}, {0.50f, 0.56f, 0.60f}},
    {{140, 0, 40}, {18, 58, 18}, {0.44f, 0.48f, 0.56f}},
    {{150, 0, -30}, {20, 30, 16}, {0.80f, 0.76f, 0.68f}},
    {{100, 0, -40}, {14, 18, 14}, {0.72f, 0.56f, 0.46f}},
}};

constexpr Vec3 kWheelHub{78, 17.5f, 10};

GameObject& Place(Scene& scene, const std::string& name, const char* model, Vec3 position, Vec3 scale,
                  Colour tint = Colour::white(), Transform* parent = nullptr) {
  GameObject& obj = scene.CreateObject(name, parent);
  obj.transform().setPosition(position);
  obj.transform().setLocalScale(scale);
  Model m = GetModel(model);
  obj.AddComponent<MeshRenderer>(m.mesh, m.material, tint);
  return obj;
}

void BuildLight(Scene& scene) {
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().setEulerAngles({48, 35, 0});
  auto& light = sun.AddComponent<Light>(LightType::Directional);
  light.intensity = 0.9f;
  RenderSettings::fog.enabled = true;
  RenderSettings::fog.start = 90.0f;
  RenderSettings::fog.end = 600.0f;
}

}  // namespace

void BuildGameplayDressing(Scene& scene) {
  BuildLight(scene);
  GameObject& world = scene.CreateObject("World");
  Transform* root = &world.transform();

  Place(scene, "Ground", "ground", {0, 0, 0}, {1200, 1, 1200}, {0.42f, 0.52f, 0.34f}, root);
  // Two crossing avenues and their pavements.
  Place(scene, "AvenueEastWest", "box", {0, 0.01f, 0}, {1200, 0.02f, 14}, {0.24f, 0.25f, 0.27f}, root);
  Place(scene, "AvenueNorthSouth", "box", {0, 0.012f, 0}, {14, 0.02f, 1200}, {0.24f, 0.25f, 0.27f}, root);
  // Pavements along both sides of both avenues, stopping at the crossing.
  const Colour paving{0.62f, 0.62f, 0.60f};
  for (float side : {-1.0f, 1.0f})
    for (float half : {-1.0f, 1.0f}) {
      Place(scene, "Pavement", "box", {half * 306, 0.06f, side * 9.5f}, {588, 0.12f, 5}, paving, root);
      Place(scene, "Pavement", "box", {side * 9.5f, 0.06f, half * 306}, {5, 0.12f, 588}, paving, root);
    }
  for (size_t i = 0; i < kBlocks.size(); ++i) {
    const Block& b = kBlocks[i];
    GameObject& building = Place(scene, "Building" + std::to_string(i), "box", b.centre + Vec3{0, b.size.y * 0.5f, 0},
                                 b.size, b.colour, root);
    building.setTag("Building");
  }
  for (int i = 0; i < 6; ++i)
    Place(scene, "Crate" + std::to_string(i), "box", {14.0f + i * 1.3f, 0.5f + (i % 2) * 1.0f, -13.0f + (i % 3) * 1.1f},
          {1, 1, 1}, {0.56f, 0.40f, 0.22f}, root);

  // The landmark wheel in the park: a stand and the wheel turning on its axle.
  Place(scene, "ParkLawn", "box", {kWheelHub.x, 0.03f, kWheelHub.z}, {60, 0.06f, 50}, {0.36f, 0.58f, 0.30f}, root);
  Place(scene, "WheelStand", "wheel_stand", kWheelHub, {1, 1, 1}, Colour::white(), root);
  GameObject& wheel = Place(scene, "ObservationWheel", "wheel", kWheelHub, {1, 1, 1}, Colour::white(), root);
  wheel.transform().setEulerAngles({0, 90, 0});
  auto& spin = wheel.AddComponent<game::RotationController>();
  spin.speedX = 0;
  spin.speedY = 0;
  spin.speedZ = 6;  // degrees per second: a slow, steady turn
}

}  // namespace sky::content
