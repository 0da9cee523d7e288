/*
 * Places and assembles the city's aircraft: a helicopter beside the helipad, two flying cars on
 * the promenade and a course of five rings seaward of the quay. AirVehicleSpots derives names,
 * positions and yaws from the city plan; BuildAirVehicles and AirVehicleHandle both read it, so
 * the vehicles and the points where a person stands to board them agree. The builders wire
 * components together by pointer and leave flight control, guns and wings switched off. Tuning
 * comes from the air and car tables.
 */
#include "content/scenes/air_vehicles.h"

#include "content/city/city_layers.h"
#include "content/data/game_tables.h"
#include "content/models/air_models.h"
#include "content/scenes/car_builder.h"
#include "content/scenes/game_sounds.h"
#include "content/scenes/helicopter_guns.h"
#include "content/sounds/sound_bank.h"
#include "content/scenes/vehicle_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/transform.h"
#include "game/base/status_in_game.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/control_panel.h"
#include "game/vehicles/explosions.h"
#include "game/vehicles/fly_crash.h"
#include "game/vehicles/heli_rotor.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/world/ai_vehicle.h"

namespace sky::content {

namespace {

constexpr float kPadOffset = 5.0f;       // m west of the pad's centre: the pad's middle stays free
constexpr float kPromenadeGap = 10.0f;   // m from the quay edge to the flying cars
constexpr float kCarsApart = 24.0f;      // m from the pier's line to each flying car
constexpr float kRingRise = 26.0f;       // m over the promenade of the rings' centres
constexpr float kRingRadius = 6.0f;      // m
constexpr float kHandleGap = 0.75f;      // m from the side to the handle point
constexpr float kHandleYaw = 90.0f;      // facing the door, from the left side
constexpr float kHelicopterHp = 200;

// The 90 degree yaw turns the box with the handle: its 2.4 m width runs along the vehicle's
// length, its 2.2 m depth runs across, and the 0.3 m centre offset moves it toward the hull. Being
// 2 m high and centred at 1 m, it starts at the handle's own height.
GameObject& HandleVolume(Scene& scene, Transform& root, Vec3 local) {
  GameObject& handle = VehiclePart(scene, "HandleTrigger", root, local);
  handle.setTag("HandleTriggerHeli");
  handle.setLayer(city::kTriggerLayer);
  handle.transform().setLocalRotation(Quat::Euler(0, kHandleYaw, 0));
  auto& volume = handle.AddComponent<BoxCollider>();
  volume.setIsTrigger(true);
  volume.setSize({2.4f, 2.0f, 2.2f});
  volume.setCenter({0, 1.0f, 0.3f});
  return handle;
}

// Only the cabin follows the spec; the other dimensions keep the struct's defaults.
HelicopterShape ShapeOf(const game::HelicopterSpec& spec) {
  HelicopterShape shape;
  shape.cabin = spec.hullSize;
  return shape;
}

// A point off the left side, slightly forward of the middle, in the helicopter's own space. A hull
// 2 m wide and 4 m long gives {-1.75, 0, 0.6}. The trigger volume and AirVehicleHandle both use
// it, so they move together.
Vec3 HelicopterHandle(const game::HelicopterSpec& spec) {
  return {-(spec.hullSize.x * 0.5f + kHandleGap), 0, spec.hullSize.z * 0.15f};
}

}  // namespace

// Whatever the plan lacks is left empty: without a helipad the helicopter's name stays empty,
// which callers test before using the spot, and without a waterfront there are no flying cars or
// rings.
AirSpots AirVehicleSpots(const city::CityPlan& plan) {
  AirSpots spots;
  // At yaw 180 the left side, local -x, points to world +x. The westward offset therefore puts the
  // door side toward the pad's centre.
  if (const city::PlacePoint* pad = plan.FindPlace("Helipad")) {
    // The helicopter faces out to sea, its door toward the pad's free middle.
    spots.helicopter = {"Helicopter", pad->position + Vec3{-kPadOffset, 0.1f, 0}, 180.0f};
  }
  const city::Waterfront& water = plan.layout.waterfront;
  if (!water.present) return spots;
  const float y = plan.pavementY();
  const float z = water.quayZ + kPromenadeGap;
  for (int k = 0; k < 2; ++k) {
    const float x = water.pierX + (k == 0 ? -kCarsApart : kCarsApart);
    spots.flyingCars.push_back({"FlyingCar_" + std::to_string(k + 1), {x, y, z}, 180.0f});
  }
  // Two rings straight out from FlyingCar_1, then a bend west and back along the quay.
  const float x1 = water.pierX - kCarsApart;
  // Seaward is toward smaller z. The first ring hangs 55 m ahead of FlyingCar_1 (from quayZ + 10
  // to quayZ - 45) and 26 m above it.
  const Vec3 rings[] = {{x1, y + kRingRise, water.quayZ - 45},
                        {x1, y + kRingRise, water.quayZ - 95},
                        {x1 - 50, y + kRingRise, water.quayZ - 140},
                        {x1 - 110, y + kRingRise, water.quayZ - 120},
                        {x1 - 150, y + kRingRise, water.quayZ - 60}};
  // Paired with `rings` by index, so both arrays and the loop's count of five must change
  // together. Each yaw sets the axis a flyer passes along, roughly the line from the ring before:
  // the third ring lies {-50, -45} from the second, and yaw 60 gives the axis (0.87, 0.5), nearly
  // that line reversed.
  const float yaws[] = {0, 0, 60, 120, 150};
  for (int k = 0; k < 5; ++k) spots.rings.push_back({"Ring" + std::to_string(k), rings[k], yaws[k]});
  return spots;
}

// Turns the local handle point by the vehicle's yaw and adds its ground position. At yaw 180 a
// local {-1.75, 0, 0.6} becomes an offset of {1.75, 0, -0.6}, and the person's yaw is 270, facing
// the door; the sum is not wrapped. When the name matches no placed vehicle it returns false and
// leaves both outputs untouched.
bool AirVehicleHandle(const city::CityPlan& plan, std::string_view name, Vec3& position, float& yaw) {
  const AirSpots spots = AirVehicleSpots(plan);
  auto stand = [&](const AirSpot& spot, Vec3 local) {
    position = spot.ground + Quat::Euler(0, spot.yaw, 0) * local;
    yaw = spot.yaw + kHandleYaw;
    return true;
  };
  if (name == "Helicopter" && !spots.helicopter.name.empty())
    return stand(spots.helicopter, HelicopterHandle(LoadAirTable().helicopter));
  for (const AirSpot& car : spots.flyingCars) {
    if (car.name != name) continue;
    const game::CarTable cars = LoadCarTable();
    const game::CarSpec* spec = game::FindCar(cars, LoadAirTable().flyingCar.carClass);
    // The same fallback to the first class as in BuildAirVehicles, so the point fits the car
    // actually built. It needs at least one class in the table.
    return stand(car, CarHandlePoint(spec ? *spec : cars.front()));
  }
  return false;
}

// Registered on the first call; later calls return the same pointer, so helicopter and flying cars
// share one template.
const Template* CarExplosionTemplate() {
  static const Template* blast = templates::Register("CarExplosion", [](GameObject& root) {
    ParticleSettings s;
    s.looping = false;
    s.duration = 0.15f;
    // Dividing by the duration fixes the total at about 120 particles however long the burst is:
    // 120 / 0.15 is 800 a second. They live longer than the burst, so they can all be alive at
    // once, within the limit of 240.
    s.emissionRate = 120 / s.duration;
    s.lifetime = 1.2f;
    s.startColour = {1.0f, 0.5f, 0.1f, 1};
    s.startSize = 1.2f;
    s.endSize = 4.0f;
    s.velocity = {0, 4, 0};
    s.velocityRandomness = 9;
    s.drag = 1.2f;
    s.maxParticles = 240;
    s.blend = BlendMode::Additive;
    root.AddComponent<ParticleEmitter>(s);
    auto& bang = root.AddComponent<AudioSource>();
    bang.setClip(GameSounds().Get("explosion"));
    bang.playOnAwake = true;
    auto& push = root.AddComponent<game::ExplosionForce>();
    push.radius = 8;
    push.power = 200000;
  });
  return blast;
}

// Builds a parked, empty helicopter whose root origin is at skid level; part offsets are measured
// from there. The whole assembly sits inside one scene batch, so the pointers between components
// are set before the batch ends.
GameObject& BuildHelicopter(Scene& scene, const game::HelicopterSpec& spec, const std::string& name, Vec3 ground,
                            float yaw) {
  scene.BeginBatch();
  const HelicopterShape shape = ShapeOf(spec);
  const float w = shape.cabin.x, h = shape.cabin.y, l = shape.cabin.z, floor = shape.skidHeight;
  GameObject& root = scene.CreateObject(name);
  root.setTag("PlayerHeli");
  root.transform().SetPositionAndRotation(ground + Vec3{0, 0.02f, 0}, Quat::Euler(0, yaw, 0));
  Transform& heli = root.transform();

  auto& body = root.AddComponent<Rigidbody>();
  body.setMass(spec.mass);
  body.setDrag(spec.drag);
  body.setAngularDrag(spec.angularDrag);
  body.setInterpolate(false);
  auto& hull = root.AddComponent<BoxCollider>();
  // The box rises from the root's origin to 85% of the cabin height. Along z it runs from -0.5 to
  // +0.3 of the cabin length, so a 5 m cabin is covered from -2.5 to 1.5 and the front fifth of
  // the nose is left out.
  hull.setSize({w, floor + h * 0.85f, l * 0.8f});
  hull.setCenter({0, (floor + h * 0.85f) * 0.5f, -l * 0.1f});
  GameObject& boom = VehiclePart(scene, "TailBoom", heli, {});
  auto& boomShape = boom.AddComponent<BoxCollider>();
  boomShape.setSize({0.45f, 0.5f, shape.boomLength});
  // The boom's front end meets the back of the hull box at half the cabin length; its own half
  // length then sets the centre.
  boomShape.setCenter({0, floor + h * 0.7f, -l * 0.5f - shape.boomLength * 0.5f});
  DrawModel(VehiclePart(scene, "Body", heli, {}), GetAirModel("helicopter_body", [shape] { return MakeHelicopterBodyMesh(shape); }));

  // The main rotor: it turns on its own kinematic body, strikes buildings through its
  // volume and falls on its solid shape once broken off.
  GameObject& rotor = VehiclePart(scene, "MainRotor", heli, {0, shape.rotorHeight(), 0});
  DrawModel(rotor, GetAirModel("helicopter_rotor", [r = shape.rotorRadius] { return MakeHelicopterRotorMesh(r); }));
  rotor.AddComponent<game::HeliRotorController>().setRotarSpeed(spec.rotorSpeed);
  auto& rotorBody = rotor.AddComponent<Rigidbody>();
  rotorBody.setMass(60);
  rotorBody.setIsKinematic(true);
  auto& sweep = rotor.AddComponent<BoxCollider>();
  sweep.setIsTrigger(true);
  sweep.setSize({shape.rotorRadius * 2, 0.4f, shape.rotorRadius * 2});
  auto& blade = rotor.AddComponent<BoxCollider>();
  blade.setSize({shape.rotorRadius * 2, 0.1f, 0.3f});
  // Off at first, so an attached rotor meets the world only through the trigger above.
  blade.setEnabled(false);
  rotor.AddComponent<game::HeliRotarTrigger>().pieceBody = &rotorBody;
  GameObject& tail = VehiclePart(scene, "TailRotor", heli, shape.tailRotor());
  // The yaw lays the part's z axis across the helicopter. Spinning about Axis::Z then turns the
  // tail rotor in the fore-and-aft plane, so this rotation and that axis belong together.
  tail.transform().setLocalRotation(Quat::Euler(0, 90, 0));
  DrawModel(tail, GetAirModel("helicopter_tail_rotor", [] { return MakeHelicopterTailRotorMesh(0.8f); }));
  auto& tailSpin = tail.AddComponent<game::HeliRotorController>();
  tailSpin.RotateAxis = game::Axis::Z;
  tailSpin.setRotarSpeed(spec.rotorSpeed * 1.5f);

  auto& ai = root.AddComponent<game::AIVehicle>();
  // Nobody aboard and no AI driving: the helicopter stays parked until something else takes it
  // over.
  ai.vehicleStatus = game::VehicleStatus::EmptyOff;
  ai.AIActive = false;
  ai.explosion = CarExplosionTemplate();
  auto& health = root.AddComponent<game::StatusInGame>();
  health.hp = kHelicopterHp;

  auto& parts = root.AddComponent<game::CarComponents>();
  parts.className = "Helicopter";
  parts.handleTrigger = &HandleVolume(scene, heli, HelicopterHandle(spec));
  // Half the cabin width plus 3 cm puts the door just outside the left side, the side the handle
  // is on.
  parts.door = &VehiclePart(scene, "Door", heli, {-w * 0.5f - 0.03f, 0, l * 0.3f});
  parts.sitPoint = &VehiclePart(scene, "SitPoint", heli, {-w * 0.22f, floor + 0.1f, l * 0.15f});
  GameObject& weapon = VehiclePart(scene, "HeliWeapon", heli, {0, floor + 0.2f, l * 0.35f});
  DrawModel(weapon, GetAirModel("helicopter_guns", [w] { return MakeFlyingCarGunsMesh(w * 0.8f); }));
  AddHelicopterGuns(weapon, spec, w * 0.7f);
  weapon.SetActive(false);
  parts.HeliWeapon = &weapon;
  parts.cameraViewSetting.distance = 16;
  parts.cameraViewSetting.height = 5;

  auto& panel = root.AddComponent<game::ControlPanel>();
  auto& control = root.AddComponent<game::HelicopterController>();
  control.ControlPanel = &panel;
  // The controller works on the root's own rigidbody, which was given its mass and drag above.
  control.HelicopterModel = &body;
  control.TurnForce = spec.turnForce;
  control.ForwardForce = spec.forwardForce;
  control.ForwardTiltForce = spec.forwardTiltForce;
  control.TurnTiltForce = spec.turnTiltForce;
  control.EffectiveHeight = spec.effectiveHeight;
  control.turnTiltForcePercent = spec.turnTiltForcePercent;
  control.turnForcePercent = spec.turnForcePercent;
  control.xSpeed = spec.xSpeed;
  control.speedToMove = spec.speedToMove;
  control.setEngineForce(spec.engineForce);
  control.HelicopterSound = AttachSound(rotor, "engine_heli_loop", true, 0.6f, 4, 120);
  control.HelicopterSound->playOnAwake = true;
  control.boostSound = AttachSound(root, "boost", true, 0.0f, 4, 120);
  control.setEnabled(false);  // the pilot's seat switches it on
  parts.heliController = &control;
  PutOnVehicleLayer(root);
  scene.EndBatch();
  return root;
}

// Starts from an ordinary car made by BuildCar and adds what flight needs, all of it hidden or
// disabled, so the car begins as a road vehicle. CarComponents receives the pointers and both sets
// of tuning for the change between road and air.
GameObject& BuildFlyingCar(Scene& scene, const game::CarSpec& car, const game::FlyingCarSpec& flying,
                           float landingSlider, const std::string& name, Vec3 ground, float yaw) {
  scene.BeginBatch();
  GameObject& root = BuildCar(scene, car, name, ground, yaw, game::VehicleStatus::EmptyOff);
  Transform& t = root.transform();
  // BuildCar has to supply both CarComponents and the Rigidbody: `parts` is written through
  // further down, and `body` is handed to the flight controller.
  auto* parts = root.GetComponent<game::CarComponents>();
  // Gives the car's handle the same tag as the helicopter's, so code that looks for the tag finds
  // both kinds of aircraft.
  if (Transform* handle = t.Find("HandleTrigger")) handle->gameObject().setTag("HandleTriggerHeli");
  auto* body = root.GetComponent<Rigidbody>();
  const float w = car.bodySize.x, h = car.bodySize.y, l = car.bodySize.z;

  GameObject& wings = VehiclePart(scene, "Wings", t, {0, h * 0.55f, -l * 0.1f});
  DrawModel(wings, GetAirModel("flying_car_wings", [w, c = car.colour] { return MakeFlyingCarWingsMesh(w * 2.6f, c); }));
  wings.SetActive(false);
  GameObject& guns = VehiclePart(scene, "VehicleGuns", t, {0, h * 0.45f, l * 0.45f});
  DrawModel(guns, GetAirModel("flying_car_guns", [w] { return MakeFlyingCarGunsMesh(w * 0.9f); }));
  guns.SetActive(false);
  // The wings' span as a solid shape while flying.
  GameObject& span = VehiclePart(scene, "FlyingShape", t, {0, h * 0.55f, -l * 0.1f});
  // Same centre and same 2.6 factor as the wing mesh: a car 2 m wide gets a 5.2 m span. Change
  // both together, or the wings will hit things where they are not drawn.
  span.AddComponent<BoxCollider>().setSize({w * 2.6f, 0.1f, 1.1f});
  span.SetActive(false);

  auto& panel = root.AddComponent<game::ControlPanel>();
  auto& heli = root.AddComponent<game::HelicopterController>();
  heli.ControlPanel = &panel;
  heli.HelicopterModel = body;
  heli.isCarFlying = true;
  heli.flayingCarShape = &span;
  heli.speedToMove = flying.speedToMove;
  heli.landingSliderValue = landingSlider;
  heli.setEnabled(false);
  auto& crash = root.AddComponent<game::ExplosionOnFlyCollision>();
  // Off along with the flight controller, so neither starts out enabled on a car that is still on
  // the road.
  crash.setEnabled(false);
  root.AddComponent<game::FlyingCarAI>();

  parts->wingsObj = &wings;
  parts->vehicleGuns = &guns;
  parts->heliController = &heli;
  parts->explosionControll = &crash;
  // The flying values and the road drags come from the flying car's spec; only the road mass comes
  // from the car class.
  parts->flyingMass = flying.flyingMass;
  parts->flyingDrag = flying.flyingDrag;
  parts->flyingAngularDrag = flying.flyingAngularDrag;
  // Back on the road the car drives on its own class's tuning, mass included.
  parts->roadMass = car.mass;
  parts->roadDrag = flying.roadDrag;
  parts->roadAngularDrag = flying.roadAngularDrag;
  parts->cameraViewSetting.distance = 9;
  parts->cameraViewSetting.height = 3;
  if (auto* ai = root.GetComponent<game::AIVehicle>()) ai->explosion = CarExplosionTemplate();
  scene.EndBatch();
  return root;
}

GameObject& BuildRing(Scene& scene, const std::string& name, Vec3 centre, float yaw) {
  GameObject& ring = scene.CreateObject(name);
  ring.setTag("ring");
  ring.transform().SetPositionAndRotation(centre, Quat::Euler(0, yaw, 0));
  DrawModel(ring, GetAirModel("challenge_ring", [] { return MakeRingMesh(kRingRadius); }));
  auto& volume = ring.AddComponent<BoxCollider>();
  volume.setIsTrigger(true);
  volume.setSize({kRingRadius * 1.7f, kRingRadius * 1.7f, 1.5f});
  return ring;
}

void BuildAirVehicles(Scene& scene, const city::CityPlan& plan) {
  const game::AirTable air = LoadAirTable();
  const AirSpots spots = AirVehicleSpots(plan);
  if (!spots.helicopter.name.empty())
    BuildHelicopter(scene, air.helicopter, spots.helicopter.name, spots.helicopter.ground, spots.helicopter.yaw);
  const game::CarTable cars = LoadCarTable();
  // `spec` points into `cars`, so that table must stay alive and unchanged until the last flying
  // car is built.
  const game::CarSpec* spec = game::FindCar(cars, air.flyingCar.carClass);
  if (!spec) {
    log::Warning("flying cars: no car class \"" + air.flyingCar.carClass + "\" in cars.json; they take the first class");
    spec = &cars.front();
  }
  for (const AirSpot& car : spots.flyingCars) BuildFlyingCar(scene, *spec, air.flyingCar, air.sliderMin, car.name, car.ground, car.yaw);
  // For a ring the spot's `ground` holds the hoop's centre up in the air, not a point on the
  // ground.
  for (const AirSpot& ring : spots.rings) BuildRing(scene, ring.name, ring.ground, ring.yaw);
}

}  // namespace sky::content
