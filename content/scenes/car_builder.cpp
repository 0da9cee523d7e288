/*
 * Assembles a car from a CarSpec: a physics root with a hull box, and under it a cabin box, body
 * model, hinged door, seat, handle volume, wheels, lamps and sounds. One CarShape derived from the
 * spec feeds the body meshes, the colliders and the handle point, so they agree on where the door
 * and the waist are. BuildCar stores references to the parts in CarComponents and VehicleControl,
 * which run the car afterwards. It seats nobody: SeatNpcDriver does that on a finished car.
 */
#include "content/scenes/car_builder.h"

#include <algorithm>

#include "content/city/city_layers.h"
#include "content/models/car_model.h"
#include "content/scenes/game_sounds.h"
#include "content/sounds/sound_bank.h"
#include "content/scenes/vehicle_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quat.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/base/status_in_game.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/car_lamp.h"
#include "game/vehicles/vehicle_control.h"

namespace sky::content {

namespace {

constexpr float kWheelWidth = 0.24f;         // m
constexpr float kRestShare = 0.75f;          // share of the travel the springs take at rest
constexpr float kHandleGap = 0.75f;          // m from the car's side to the handle point
const Colour kBrakeGlow{1.0f, 0.08f, 0.05f};
const Colour kReverseGlow{1.0f, 1.0f, 0.95f};

CarShape ShapeOf(const game::CarSpec& spec) {
  CarShape shape;
  shape.size = spec.bodySize;
  shape.paint = spec.colour;
  shape.wheelRadius = spec.wheelRadius;
  shape.cabinShare = spec.cabinShare;
  // Kinds other than the taxi sign and the police bar end up as a plain roof, so a new kind needs
  // its own case here.
  shape.roof = spec.roof == game::CarRoofKind::TaxiSign    ? CarRoof::TaxiSign
               : spec.roof == game::CarRoofKind::PoliceBar ? CarRoof::PoliceBar
                                                           : CarRoof::Plain;
  return shape;
}

Ref<AudioSource> Sound(Scene& scene, Transform& car, const std::string& name, std::string_view clip, bool loop,
                       float volume) {
  return AttachSound(VehiclePart(scene, name, car, {}), clip, loop, volume, 3, 60);
}

Ref<game::CarLamp> Lamp(Scene& scene, Transform& car, const std::string& name, Vec3 local, Colour glow) {
  GameObject& lamp = VehiclePart(scene, name, car, local);
  GameObject& glass = VehiclePart(scene, "Glass", lamp.transform(), {});
  // The green part of the glow picks the model name: reverse white has 1.0, brake red 0.08. A
  // third colour would land on one of these two names, so it would need a name of its own.
  DrawModel(glass, GetCarModel(glow.g > 0.5f ? "car_lamp_reverse" : "car_lamp_brake", [glow] { return MakeCarLampMesh(glow); }));
  // The lamp starts dark: only the glass is off, while its parent with the CarLamp stays active.
  glass.SetActive(false);
  return &lamp.AddComponent<game::CarLamp>();
}

}  // namespace

// The skid effect each wheel makes on first ground contact (and the drift smoke): grey
// puffs with their own tyre sound.
const Template* SkidTemplate() {
  // The static makes registration happen on the first call only; later calls return the same
  // template, for cars and bikes alike.
  static const Template* skid = templates::Register("CarSkid", [](GameObject& o) {
    ParticleSettings smoke;
    // At 30 puffs a second living 1.2 s each, about 36 are alive at once, well under the limit of
    // 80.
    smoke.emissionRate = 30;
    smoke.lifetime = 1.2f;
    smoke.startColour = {0.55f, 0.55f, 0.55f, 0.6f};
    smoke.startSize = 0.4f;
    smoke.endSize = 1.4f;
    smoke.velocity = {0, 0.6f, 0};
    smoke.drag = 1.0f;
    smoke.maxParticles = 80;
    auto& emitter = o.AddComponent<ParticleEmitter>(smoke);
    // The rate is set but emission is off, so no smoke comes until the effect's user switches it
    // on.
    emitter.SetEmissionEnabled(false);
    auto& sound = o.AddComponent<AudioSource>();
    sound.setClip(GameSounds().Get("skid"));
    sound.setLoop(true);
    sound.setVolume(0.2f);
    VoiceSpatial spatial;
    spatial.spatialBlend = 1;
    spatial.maxDistance = 50;
    spatial.dopplerLevel = 5;
    spatial.rolloff = AudioRolloff::Custom;
    spatial.customCurve = {1.0f, 0.6f, 0.3f, 0.1f, 0.0f};
    sound.setSpatial(spatial);
  });
  return skid;
}

// Half the body width plus the gap puts the point left of the car, level with the middle of the
// door. A width of 1.8 gives x = -1.65; a door front at 0.6 and a door length of 1.0 give z = 0.1.
Vec3 CarHandlePoint(const game::CarSpec& spec) {
  const CarShape shape = ShapeOf(spec);
  return {-(spec.bodySize.x * 0.5f + kHandleGap), 0, shape.doorFront() - shape.doorLength() * 0.5f};
}

GameObject& BuildCar(Scene& scene, const game::CarSpec& spec, const std::string& name, Vec3 ground, float yaw,
                     game::VehicleStatus status, Transform* parent) {
  // EndBatch closes this batch just before the return; an early return in between would leave it
  // open.
  scene.BeginBatch();
  const CarShape shape = ShapeOf(spec);
  const float w = spec.bodySize.x, h = spec.bodySize.y, l = spec.bodySize.z;
  const float low = shape.clearance(), waist = shape.bodyTop();

  GameObject& root = scene.CreateObject(name, parent);
  root.setTag("Vehicle");
  // The pose is set in world terms once the parent is known, so a moved or turned parent does not
  // shift the car away from `ground`.
  root.transform().SetPositionAndRotation(ground + Vec3{0, 0.05f, 0}, Quat::Euler(0, yaw, 0));
  Transform& car = root.transform();

  auto& body = root.AddComponent<Rigidbody>();
  body.setMass(spec.mass);
  body.setAngularDrag(0.5f);
  body.setInterpolate(true);
  // People on the pavements and crossings step round a car, standing or driving.
  auto& keepClear = root.AddComponent<NavMeshObstacle>();
  // Half the longer side: a car of 1.8 by 4.4 m gets a radius of 2.2 m, which reaches both bumpers
  // and 1.3 m past each flank.
  keepClear.radius = std::max(w, l) * 0.5f;
  keepClear.height = h;
  auto& hull = root.AddComponent<BoxCollider>();
  // The hull runs from the body's clearance up to the waist, where the cabin box takes over. A
  // clearance of 0.25 and a waist of 0.85 give a box 0.6 m high centred at 0.55.
  hull.setSize({w, waist - low, l});
  hull.setCenter({0, (low + waist) * 0.5f, 0});
  GameObject& cabin = VehiclePart(scene, "Cabin", car, {});
  const float cabinLength = l * spec.cabinShare;
  auto& cabinShape = cabin.AddComponent<BoxCollider>();
  cabinShape.setSize({w * 0.9f, h - waist, cabinLength});
  // A cabin share above 0.75 moves the box forward by 6% of the length, any other share moves it
  // back as much. With l = 4 and a share of 0.5 it is 2 m long and runs from z = -1.24 to 0.76.
  cabinShape.setCenter({0, waist + (h - waist) * 0.5f, spec.cabinShare > 0.75f ? l * 0.06f : -l * 0.06f});

  GameObject& model = VehiclePart(scene, "Body", car, {});
  // The name holds the class but not size or paint, so one class name must stand for one shape.
  DrawModel(model, GetCarModel("car_body_" + spec.name, [shape] { return MakeCarBodyMesh(shape); }));

  // The driver's door, hinged at its front edge on the left side.
  GameObject& door = VehiclePart(scene, "Door", car, {-w * 0.5f - 0.03f, 0, shape.doorFront()});
  DrawModel(VehiclePart(scene, "DoorPanel", door.transform(), {}),
       GetCarModel("car_door_" + spec.name, [shape] { return MakeCarDoorMesh(shape); }));

  // Low in the cabin: the seated driver's head stays under the roof.
  GameObject& seat = VehiclePart(scene, "SitPoint", car, {-w * 0.22f, low - 0.35f, -l * 0.04f});
  GameObject& handle = VehiclePart(scene, "HandleTrigger", car, CarHandlePoint(spec));
  handle.setTag("HandleTrigger");
  handle.setLayer(city::kTriggerLayer);
  handle.transform().setLocalRotation(Quat::Euler(0, kCarHandleYaw, 0));
  auto& volume = handle.AddComponent<BoxCollider>();
  volume.setIsTrigger(true);
  // In the handle's axes (it faces the car): 2.4 m along the car's side, 2.2 m out from it.
  volume.setSize({2.4f, 2.0f, 2.2f});
  // The box reaches from -0.8 to 1.4 along the handle's +z. With the handle at x = -1.65 that
  // covers x from -2.45 to -0.25, so it overlaps the car's left side.
  volume.setCenter({0, 1.0f, 0.3f});

  // Wheels: each model's rest point is its raycast wheel's mount, so the model hangs below it.
  const float mountY = spec.wheelRadius + spec.suspensionDistance * (1 - kRestShare);
  const Model wheelModel = GetCarWheelModel(spec.name, spec.wheelRadius, kWheelWidth);
  // `side` is 1 for right and -1 for left, `end` 1 for front and -1 for back. A track of 1.5 and a
  // wheelbase of 2.6 put the front right wheel at x = 0.75, z = 1.3.
  auto wheel = [&](const char* wheelName, float side, float end) -> Ref<GameObject> {
    GameObject& o = VehiclePart(scene, wheelName, car, {side * (spec.track * 0.5f), mountY, end * spec.wheelBase * 0.5f});
    DrawModel(o, wheelModel);
    return &o;
  };

  auto& ai = root.AddComponent<game::AIVehicle>();
  ai.vehicleStatus = status;
  ai.AIActive = status == game::VehicleStatus::AI;
  auto& health = root.AddComponent<game::StatusInGame>();
  health.hp = spec.hp;

  // SeatNpcDriver looks up this component and the AIVehicle on the root, and fills in the driver
  // that is left unset here.
  auto& parts = root.AddComponent<game::CarComponents>();
  parts.className = spec.name;
  parts.handleTrigger = &handle;
  parts.door = &door;
  parts.sitPoint = &seat;
  parts.cameraViewSetting.distance = 6.5f;
  parts.cameraViewSetting.height = 2.0f;

  auto& control = root.AddComponent<game::VehicleControl>();
  control.wheelGroundLayers = city::kWheelGroundMask;
  auto& c = control.carWheels.wheels;
  c.frontRight = wheel("WheelFrontRight", 1, 1);
  c.frontLeft = wheel("WheelFrontLeft", -1, 1);
  c.backRight = wheel("WheelBackRight", 1, -1);
  c.backLeft = wheel("WheelBackLeft", -1, -1);
  c.frontWheelDrive = spec.frontWheelDrive;
  c.backWheelDrive = spec.backWheelDrive;
  // Filled by position: radius, weight, travel, in the same order as for the bikes.
  control.carWheels.setting = {spec.wheelRadius, spec.wheelWeight, spec.suspensionDistance};
  const float lampY = waist - 0.12f;
  // Brake lamps sit outside the reverse lamps: with w = 1.8 they are about 0.61 and 0.27 m from
  // the middle, each 4 cm behind the tail.
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "Left" : "Right";
    control.carLights.brakeLights.push_back(
        Lamp(scene, car, "BrakeLamp" + s, {side * w * 0.34f, lampY, -l * 0.5f - 0.04f}, kBrakeGlow));
    control.carLights.reverseLights.push_back(
        Lamp(scene, car, "ReverseLamp" + s, {side * w * 0.15f, lampY, -l * 0.5f - 0.04f}, kReverseGlow));
  }
  auto& sounds = control.carSounds;
  sounds.IdleEngine = Sound(scene, car, "EngineSound", "engine_car_loop", true, 0.5f);
  sounds.IdleEngine->playOnAwake = true;  // muted while the car is switched off
  sounds.horn = Sound(scene, car, "HornSound", "horn", false, 1.0f);
  sounds.nitro = Sound(scene, car, "BoostSound", "boost", true, 0.0f);
  sounds.openDoor = Sound(scene, car, "DoorOpenSound", "door_open", false, 1.0f);
  sounds.closeDoor = Sound(scene, car, "DoorCloseSound", "door_close", false, 1.0f);
  sounds.breakSound = Sound(scene, car, "SkidSound", "skid", true, 0.6f);
  control.carParticles.brakeParticleTemplate = SkidTemplate();

  // The tuning is taken over field by field, so a field added to CarSpec has no effect on driving
  // until it is assigned here too.
  auto& setting = control.carSetting;
  setting.springs = spec.springs;
  setting.dampers = spec.dampers;
  setting.carPower = spec.carPower;
  setting.brakePower = spec.brakePower;
  setting.shiftCentre = spec.shiftCentre;
  setting.maxSteerAngle = spec.maxSteerAngle;
  setting.shiftDownRPM = spec.shiftDownRPM;
  setting.shiftUpRPM = spec.shiftUpRPM;
  setting.idleRPM = spec.idleRPM;
  setting.stiffness = spec.stiffness;
  setting.forwardGrip = spec.forwardGrip;
  setting.sidewaysGrip = spec.sidewaysGrip;
  setting.automaticGear = spec.automaticGear;
  setting.gears = spec.gears;
  setting.LimitForwardSpeed = spec.limitForwardSpeed;
  setting.LimitBackwardSpeed = spec.limitBackwardSpeed;
  PutOnVehicleLayer(root);
  scene.EndBatch();
  return root;
}

}  // namespace sky::content
