/*
 * Sets up two separate pieces of the scene. BuildCarSale walks the parked cars and fills the
 * controller's four lists in step, so one index means the same car in every list.
 * BuildGarageShutters finds its garages by name in the current city, so the city has to be built
 * first, and hangs each panel on a new hinge that a ShutterController is given to move.
 */
#include "content/scenes/car_sale_and_garages.h"

#include <string>

#include "content/city/city_info.h"
#include "content/models/models.h"
#include "engine/math/quat.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_builder.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/transform.h"
#include "game/vehicles/car_activation_controller.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/vehicle_world_props.h"

namespace sky::content {

namespace {

constexpr float kSignGap = 1.6f;       // m beside the car's front, on its right
constexpr float kShutterHeight = 3.9f; // m: the city's shutter panels
constexpr float kShutterSpeed = 0.8f;  // 1/s

Model SaleSign() {
  return GetBuiltModel("model:for_sale_sign", [] {
    ModelBuilder b;
    b.AddBox({0.08f, 1.2f, 0.08f}, {0, 0.6f, 0}, {0.3f, 0.3f, 0.32f});
    b.AddBox({0.9f, 0.5f, 0.05f}, {0, 1.35f, 0}, {0.95f, 0.8f, 0.1f});
    // The strip is 0.06 m deep against the board's 0.05, so it stands proud of both faces instead
    // of sharing their plane.
    b.AddBox({0.7f, 0.12f, 0.06f}, {0, 1.38f, 0}, {0.8f, 0.1f, 0.1f});
    return b.Build();
  });
}

void Sparkle(GameObject& o) {
  ParticleSettings s;
  s.emissionRate = 12;
  s.lifetime = 1.4f;
  s.startColour = {1.0f, 0.85f, 0.3f, 0.9f};
  s.startSize = 0.18f;
  s.endSize = 0.05f;
  s.velocity = {0, 0.8f, 0};
  s.velocityRandomness = 0.6f;
  // 12 particles a second living 1.4 s make about 17 alive at once, so the cap of 24 leaves the
  // stream unbroken.
  s.maxParticles = 24;
  s.blend = BlendMode::Additive;
  o.AddComponent<ParticleEmitter>(s);
}

}  // namespace

void BuildCarSale(Scene& scene, const std::vector<GameObject*>& parkedCars) {
  GameObject& holder = scene.CreateObject("CarActivation");
  auto& activation = holder.AddComponent<game::CarActivationController>();
  for (size_t k = 0; k < parkedCars.size(); ++k) {
    GameObject& car = *parkedCars[k];
    // A car without the bundle still adds an empty handle; skipping it would shift every later
    // car's handle against its sign, sparkle and car.
    const auto* parts = car.GetComponent<game::CarComponents>();
    // The handle volume is the object the handle point carries.
    activation.triggerHandler.push_back(parts ? parts->handleTrigger : Ref<GameObject>());
    const Transform& t = car.transform();
    GameObject& sign = scene.CreateObject("ForSale" + std::to_string(k));
    // The offset turns with the car: one at (10, 0, 20) turned 180 degrees gets its sign at (8.4,
    // 0, 17.4).
    sign.transform().SetPositionAndRotation(t.position() + t.rotation() * Vec3{kSignGap, 0, 2.6f}, t.rotation());
    const Model model = SaleSign();
    if (model.mesh.valid()) sign.AddComponent<MeshRenderer>(model.mesh, model.material);
    GameObject& sparkle = scene.CreateObject("ForSaleSparkle" + std::to_string(k));
    sparkle.transform().setPosition(t.position() + Vec3{0, 1.8f, 0});
    Sparkle(sparkle);
    activation.stand.push_back(&sign);
    activation.ParticleBuy.push_back(&sparkle);
    activation.AllCars.push_back(&car);
  }
}

void BuildGarageShutters(Scene& scene) {
  const city::CityInfo* city = city::CityInfo::Current();
  if (!city) return;
  // Garages must be numbered from 0 without gaps: the first number lacking its trigger or shutter
  // place ends the loop, while a missing panel skips only that garage.
  for (int k = 0;; ++k) {
    const std::string garage = "Garage" + std::to_string(k);
    GameObject* volume = city->FindPlace(garage + "Trigger");
    GameObject* point = city->FindPlace(garage + "Shutter");
    if (!volume || !point) break;
    Transform* panel = point->transform().Find("ShutterPanel");
    if (!panel) continue;
    // A hinge along the panel's top edge whose z axis runs across the door: rolling it
    // lifts the panel up and out.
    GameObject& hinge = scene.CreateObject("ShutterHinge", &point->transform());
    const Quat facing = panel->rotation();
    // Half of 3.9 m lifts the hinge 1.95 m above the panel's origin, which is its top edge as long
    // as that origin is at mid-height.
    hinge.transform().SetPositionAndRotation(panel->position() + Vec3{0, kShutterHeight * 0.5f, 0},
                                             facing * Quat::Euler(0, 90, 0));
    // Keeps the panel's world pose, so it stays in the doorway; the hinge must already be in
    // place, or moving it afterwards would carry the panel along.
    panel->SetParent(&hinge.transform(), true);
    auto& shutter = volume->AddComponent<game::ShutterController>();
    shutter.shutter = &hinge;
    shutter.speed = kShutterSpeed;
  }
}

}  // namespace sky::content
