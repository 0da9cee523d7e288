#include "content/scenes/car_driver.h"

#include "content/models/models.h"
#include "content/scenes/game_sounds.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_builder.h"
#include "engine/scene/transform.h"
#include "game/vehicles/car_components.h"
#include "game/world/ai_vehicle.h"

namespace sky::content {

namespace {

constexpr float kDriverHeight = 1.3f;  // m, the seated figure
constexpr float kDriverRadius = 0.22f;

Model DriverModel() {
  return GetBuiltModel("model:npc_driver", [] {
    ModelBuilder b;
    b.AddCapsule(kDriverRadius, kDriverHeight - 0.3f, {0, (kDriverHeight - 0.3f) * 0.5f, 0}, {0.25f, 0.32f, 0.55f});
    b.AddSphere(0.14f, {0, kDriverHeight - 0.15f, 0}, {0.85f, 0.68f, 0.55f});
    return b.Build();
  });
}

}  // namespace

GameObject& SeatNpcDriver(Scene& scene, GameObject& car) {
  auto* parts = car.GetComponent<game::CarComponents>();
  GameObject& driver = scene.CreateObject("NpcDriver", &car.transform());
  const Model model = DriverModel();
  if (model.mesh.valid()) driver.AddComponent<MeshRenderer>(model.mesh, model.material);
  // Its body waits switched off while it sits (a body riding inside every traffic car
  // would take part in each car's physics step); pulling it out switches it on.
  auto& body = driver.AddComponent<Rigidbody>();
  body.setMass(70);
  body.setIsKinematic(true);
  body.setEnabled(false);
  auto& shape = driver.AddComponent<CapsuleCollider>();
  shape.setRadius(kDriverRadius);
  shape.setHeight(kDriverHeight);
  shape.setCenter({0, kDriverHeight * 0.5f, 0});
  shape.setEnabled(false);  // a seated driver takes no part in the car's collisions
  auto& voice = driver.AddComponent<AudioSource>();
  VoiceSpatial spatial;
  spatial.spatialBlend = 1;
  spatial.maxDistance = 40;
  voice.setSpatial(spatial);
  if (parts) {
    parts->driver = &driver;
    parts->driving = true;
    parts->deathSoundClips = {GameSounds().Get("crowd_scream"), GameSounds().Get("woman_cry"), GameSounds().Get("hands_up")};
    if (GameObject* seat = parts->sitPoint.get())
      driver.transform().SetPositionAndRotation(seat->transform().position(), seat->transform().rotation());
  }
  if (auto* ai = car.GetComponent<game::AIVehicle>()) ai->drive = &driver;
  return driver;
}

}  // namespace sky::content
