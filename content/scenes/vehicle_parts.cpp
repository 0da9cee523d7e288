/*
 * Gives vehicle builders their shared steps: add a child, hang a mesh or sound on it, then move
 * the finished tree to the vehicle layer. The layer pass sees just the children present when it
 * runs, so parts attached later keep the layer they were given.
 */
#include "content/scenes/vehicle_parts.h"

#include "content/city/city_layers.h"
#include "content/scenes/game_sounds.h"
#include "content/sounds/sound_bank.h"
#include "engine/render/mesh_renderer.h"

namespace sky::content {

GameObject& VehiclePart(Scene& scene, const std::string& name, Transform& parent, Vec3 local) {
  GameObject& o = scene.CreateObject(name, &parent);
  o.transform().setLocalPosition(local);
  return o;
}

void DrawModel(GameObject& o, const Model& model) {
  if (model.mesh.valid()) o.AddComponent<MeshRenderer>(model.mesh, model.material);
}

Ref<AudioSource> AttachSound(GameObject& o, std::string_view clip, bool loop, float volume, float minDistance,
                             float maxDistance) {
  auto& source = o.AddComponent<AudioSource>();
  source.setClip(GameSounds().Get(clip));
  source.setLoop(loop);
  source.setVolume(volume);
  VoiceSpatial spatial;
  spatial.spatialBlend = 1;
  spatial.minDistance = minDistance;
  spatial.maxDistance = maxDistance;
  source.setSpatial(spatial);
  return &source;
}

void PutOnVehicleLayer(GameObject& vehicle) {
  // An object on another layer keeps it, but its children are still visited, so a Default part
  // beneath a volume moves too.
  if (vehicle.layer() == layers::kDefault) vehicle.setLayer(city::kVehicleLayer);
  for (Transform* child : vehicle.transform().children()) PutOnVehicleLayer(child->gameObject());
}

}  // namespace sky::content
