#include "content/scenes/harbour_boats.h"

#include <cmath>

#include "content/city/city_layers.h"
#include "content/data/game_tables.h"
#include "content/models/boat_model.h"
#include "content/models/models.h"
#include "content/scenes/game_sounds.h"
#include "content/sounds/sound_bank.h"
#include "content/scenes/vehicle_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/vehicles/boat_controller.h"
#include "game/vehicles/boyant.h"
#include "game/vehicles/buoyancy.h"
#include "game/vehicles/car_components.h"

namespace sky::content {

namespace {

constexpr float kBerthGap = 3.0f;        // m of water between the pier's side and a boat
constexpr float kHandleInset = 1.2f;     // m from the pier's edge to the handle point
constexpr float kFirstBerth = 30.0f;     // m from the quay to the boats' sterns, halfway out
constexpr float kBoatYaw = 180.0f;       // bows south, out to sea
constexpr float kWheelhouseLength = 6.5f;  // m: boats this long or longer have a wheelhouse

void Draw(GameObject& o, const std::string& key, const std::function<MeshData()>& build) {
  const Model model = GetBuiltModel("model:" + key, build);
  if (model.mesh.valid()) o.AddComponent<MeshRenderer>(model.mesh, model.material);
}

// The pier: its west and east edges, its deck height and its length along z (quay first).
struct PierSide {
  float edgeX, eastX, deckY, quayZ, endZ;
};

bool WestSide(const city::CityPlan& plan, PierSide& side) {
  const city::Waterfront& w = plan.layout.waterfront;
  if (!w.present || w.pierWidth <= 0 || w.pierLength <= 0) return false;
  side = {w.pierX - w.pierWidth * 0.5f, w.pierX + w.pierWidth * 0.5f, plan.pavementY(), w.quayZ,
          w.quayZ - w.pierLength};
  return true;
}

// Which side of its boat the pier lies on, in the boat's axes: -1 port (-x), +1 starboard.
// A boat west of the pier, bow south, has the pier to port.
float PierSideOf(const BoatBerth& berth, const PierSide& pier) {
  const Vec3 toPier{(berth.water.x < pier.edgeX ? pier.edgeX : pier.eastX) - berth.water.x, 0, 0};
  const Vec3 local = Quat::Euler(0, berth.yaw, 0).inverse() * toPier;
  return local.x < 0 ? -1.0f : 1.0f;
}

// The handle point of a boat at a berth, in the boat's own axes: up on the pier beside it.
Vec3 HandleLocal(const game::BoatSpec& spec, float handleRise, float side) {
  return {side * (spec.hullSize.x * 0.5f + kBerthGap + kHandleInset), spec.draft + handleRise, 0};
}

void AddFloats(Scene& scene, Transform& root, const game::FloatSpec& f, const PierSide& pier, float seaLevel) {
  for (int k = 0; k < f.count; ++k) {
    const float i = static_cast<float>(k);
    Vec3 at;
    const float centre = (pier.edgeX + pier.eastX) * 0.5f;
    if (f.kind == game::FloatKind::Buoy)  // a line each side of the channel out past the pier head
      at = {centre + (k % 2 ? 24.0f : -24.0f), seaLevel, pier.endZ - 10.0f - std::floor(i / 2) * 25.0f};
    else  // drifting off the pier's west side, south of the boats
      at = {pier.edgeX - 12.0f - (k % 3) * 3.5f, seaLevel, pier.quayZ - 48.0f - i * 4.5f};
    GameObject& o = VehiclePart(scene, f.name + std::to_string(k), root, {});
    o.transform().SetPositionAndRotation(at, Quat::Euler(0, i * 37.0f, 0));
    if (f.kind == game::FloatKind::Buoy) {
      Draw(o, "buoy_" + f.name, [f] { return MakeBuoyMesh(f.size, f.colour); });
      auto& bob = o.AddComponent<game::Boyant>();
      bob.buoyancy = -f.draft;
      continue;
    }
    Draw(o, "crate_" + f.name, [f] { return MakeCrateMesh(f.size, f.colour); });
    auto& body = o.AddComponent<Rigidbody>();
    body.setMass(f.mass);
    body.setDrag(0.8f);
    body.setAngularDrag(1.0f);
    body.setInterpolate(true);
    o.AddComponent<BoxCollider>().setSize(f.size);
    o.transform().setPosition(at + Vec3{0, f.size.y * 0.5f - f.draft, 0});
    auto& floater = o.AddComponent<game::Buoyancy>();
    floater.usePhysicsStep = true;
    floater.ypos = -f.size.y * 0.5f;
    floater.magnitude = game::FloatMagnitude(f.mass, 4, f.draft);
    floater.dampCoeff = game::FloatDamping(f.mass, 4, floater.magnitude, f.dampingRatio);
    floater.CenterOfMassOffset = -f.size.y * 0.1f;
    floater.interpolation = 2;
  }
}

}  // namespace

std::vector<BoatBerth> BoatBerths(const city::CityPlan& plan, const game::BoatTable& boats) {
  std::vector<BoatBerth> out;
  PierSide pier;
  if (!WestSide(plan, pier)) return out;
  const float sea = plan.layout.waterfront.seaLevel;
  // One boat on each side of the pier, so either can leave without the other in its way.
  const float z = pier.quayZ - kFirstBerth;
  if (z < pier.endZ) return out;
  for (const game::BoatSpec& spec : boats.boats) {
    if (out.size() == 2) break;
    const float half = kBerthGap + spec.hullSize.x * 0.5f;
    const float x = out.empty() ? pier.edgeX - half : pier.eastX + half;
    out.push_back({"Boat" + std::to_string(out.size()), spec.name, {x, sea, z - spec.hullSize.z * 0.5f}, kBoatYaw});
  }
  return out;
}

bool HarbourStart(const city::CityPlan& plan, std::string_view name, Vec3& position, float& yaw) {
  PierSide pier;
  if (!WestSide(plan, pier)) return false;
  const game::BoatTable boats = LoadBoatTable();
  const std::vector<BoatBerth> berths = BoatBerths(plan, boats);
  if (name == "Pier") {
    // On the deck between the berths, facing the boats across the pier's edge.
    const float z = berths.empty() ? (pier.quayZ + pier.endZ) * 0.5f : berths.front().water.z;
    position = {(pier.edgeX + pier.eastX) * 0.5f, pier.deckY, z};
    yaw = kBoatYaw;
    return true;
  }
  for (const BoatBerth& berth : berths) {
    if (berth.name != name) continue;
    const game::BoatSpec* spec = game::FindBoat(boats, berth.boatClass);
    if (!spec) return false;
    const Quat turn = Quat::Euler(0, berth.yaw, 0);
    const Vec3 keel = berth.water - Vec3{0, spec->draft, 0};
    const float side = PierSideOf(berth, pier);
    position = keel + turn * HandleLocal(*spec, pier.deckY - berth.water.y, side);
    position.y = pier.deckY;
    yaw = berth.yaw - side * 90;  // facing the boat
    return true;
  }
  return false;
}

GameObject& BuildBoat(Scene& scene, const game::BoatSpec& spec, const std::string& name, Vec3 water, float yaw,
                      float handleRise, float pierSide) {
  scene.BeginBatch();
  const Vec3 s = spec.hullSize;
  GameObject& root = scene.CreateObject(name);
  root.setTag("Boat");
  // The origin is on the keel: in calm water it sits `draft` under the waterline.
  root.transform().SetPositionAndRotation(water - Vec3{0, spec.draft, 0}, Quat::Euler(0, yaw, 0));
  Transform& boat = root.transform();

  auto& body = root.AddComponent<Rigidbody>();
  body.setMass(spec.mass);
  body.setDrag(spec.drag);
  body.setAngularDrag(spec.angularDrag);
  body.setInterpolate(true);
  auto& hull = root.AddComponent<BoxCollider>();
  hull.setSize(s);
  hull.setCenter({0, s.y * 0.5f, 0});

  BoatShape shape{s, spec.colour, s.z >= kWheelhouseLength};
  Draw(VehiclePart(scene, "Hull", boat, {}), "boat_hull_" + spec.name, [shape] { return MakeBoatHullMesh(shape); });

  auto& floater = root.AddComponent<game::Buoyancy>();
  floater.usePhysicsStep = true;
  floater.moreAccurate = true;
  floater.SlicesX = spec.slicesX;
  floater.SlicesZ = spec.slicesZ;
  floater.magnitude = spec.magnitude();
  floater.dampCoeff = spec.dampCoeff();
  floater.interpolation = spec.interpolation;
  floater.CenterOfMassOffset = spec.centreOfMass;
  floater.sinkForce = spec.sinkForce;

  // The outboard motor on the transom, and the engine's sound.
  GameObject& motor = VehiclePart(scene, "Motor", boat, {0, s.y * 0.55f, -s.z * 0.5f - 0.05f});
  Draw(VehiclePart(scene, "MotorModel", motor.transform(), {}), "boat_motor", [] { return MakeOutboardMotorMesh(0.9f); });
  GameObject& engine = VehiclePart(scene, "EngineSound", boat, {0, s.y, -s.z * 0.4f});
  auto& sound = engine.AddComponent<AudioSource>();
  sound.setClip(GameSounds().Get("engine_boat_loop"));
  sound.setLoop(true);
  sound.setVolume(0.5f);
  sound.playOnAwake = true;
  VoiceSpatial spatial;
  spatial.spatialBlend = 1;
  spatial.minDistance = 4;
  spatial.maxDistance = 80;
  sound.setSpatial(spatial);

  auto& helm = root.AddComponent<game::BoatController>();
  helm.m_motors = {&motor};
  helm.m_boatSound = &sound;
  helm.m_FinalSpeed = spec.finalSpeed();
  helm.m_InertiaFactor = spec.inertiaFactor();
  helm.m_turningFactor = spec.turningFactor();
  helm.m_accelerationTorqueFactor = spec.pitchTorque;
  helm.m_turningTorqueFactor = spec.rollTorque;

  // The car get-in parts: the handle up on the pier beside the boat, the helm seat.
  GameObject& seat = VehiclePart(scene, "SitPoint", boat, {0.2f, s.y * 0.62f - 0.1f, -s.z * 0.01f - 0.7f});
  const Vec3 handleAt = HandleLocal(spec, handleRise, pierSide);
  GameObject& handle = VehiclePart(scene, "HandleTrigger", boat, handleAt);
  handle.setTag("HandleTrigger");
  handle.setLayer(city::kTriggerLayer);
  handle.transform().setLocalRotation(Quat::Euler(0, -pierSide * 90, 0));  // facing the boat
  auto& volume = handle.AddComponent<BoxCollider>();
  volume.setIsTrigger(true);
  volume.setSize({s.z * 0.8f, 2.4f, 2.6f});
  volume.setCenter({0, 1.0f, -0.4f});
  auto& parts = root.AddComponent<game::CarComponents>();
  parts.className = spec.name;
  parts.handleTrigger = &handle;
  parts.sitPoint = &seat;
  parts.cameraViewSetting.distance = s.z * 1.6f + 2.0f;
  parts.cameraViewSetting.height = 3.0f;
  scene.EndBatch();
  return root;
}

void BuildHarbour(Scene& scene, const city::CityPlan& plan) {
  PierSide pier;
  if (!WestSide(plan, pier)) return;
  const game::BoatTable table = LoadBoatTable();
  const float sea = plan.layout.waterfront.seaLevel;
  for (const BoatBerth& berth : BoatBerths(plan, table)) {
    const game::BoatSpec* spec = game::FindBoat(table, berth.boatClass);
    if (!spec) continue;
    BuildBoat(scene, *spec, berth.name, berth.water, berth.yaw, pier.deckY - sea, PierSideOf(berth, pier));
  }
  GameObject& floats = scene.CreateObject("HarbourFloats");
  scene.BeginBatch();
  for (const game::FloatSpec& f : table.floats) AddFloats(scene, floats.transform(), f, pier, sea);
  scene.EndBatch();
}

}  // namespace sky::content
