/*
 * Assembles a motorbike as a tree of scene objects from the numbers in a BikeSpec. BuildBike makes
 * the physics root first, sets the visible body on it at the rear wheel's contact point, then
 * hangs bar, wheels, seat, lamp and boost flames on that body, so they move with it while the hull
 * and handle volume stay with the root. References to the parts go into BikeComponents and
 * BikeControl, which work the bike afterwards. Rider runs only for a ridden bike and needs the
 * hull, seat and hit points to exist already.
 */
#include "content/scenes/bike_builder.h"

#include "content/city/city_layers.h"
#include "content/models/bike_model.h"
#include "content/models/car_model.h"
#include "content/models/character_ragdoll.h"
#include "content/models/character_rig.h"
#include "content/scenes/car_builder.h"
#include "content/scenes/game_sounds.h"
#include "content/sounds/sound_bank.h"
#include "content/scenes/vehicle_parts.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/motor/ragdoll.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/transform.h"
#include "game/base/status_in_game.h"
#include "game/vehicles/bike_components.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/bike_rider_death_controller.h"
#include "game/vehicles/car_lamp.h"

namespace sky::content {

namespace {

constexpr float kRestShare = 0.75f;      // share of the travel the springs take at rest
constexpr float kHandleSide = 0.9f;      // m from the bike's centre line to the handle point
constexpr float kRiderMass = 75;         // kg of a thrown rider's ragdoll
constexpr float kRiderHeight = 1.78f;    // m
constexpr float kSeatToRoot = 0.5f;      // m from the seat's top down to a seated rider's feet origin
const Colour kBrakeGlow{1.0f, 0.08f, 0.05f};

// Only these values come from the spec. Heights such as seatTop() and barHeight() are then read
// from the shape, so hull, seat and bar follow the same figures as the meshes.
BikeShape ShapeOf(const game::BikeSpec& spec) {
  BikeShape shape;
  shape.wheelBase = spec.wheelBase;
  shape.wheelRadius = spec.wheelRadius;
  shape.paint = spec.colour;
  return shape;
}

Ref<AudioSource> Sound(Scene& scene, Transform& bike, const std::string& name, std::string_view clip, bool loop,
                       float volume) {
  return AttachSound(VehiclePart(scene, name, bike, {}), clip, loop, volume, 3, 60);
}

// The rate starts at 0, so no flame shows until something raises it. The particles fly towards -z,
// the rear, at about 3 m/s for 0.25 s, which makes a flame roughly 0.75 m long.
Ref<ParticleEmitter> Flame(Scene& scene, Transform& body, const std::string& name, Vec3 local) {
  ParticleSettings fire;
  fire.emissionRate = 0;
  fire.lifetime = 0.25f;
  fire.startColour = {1.0f, 0.55f, 0.15f, 0.9f};
  fire.startSize = 0.12f;
  fire.endSize = 0.02f;
  fire.velocity = {0, 0.2f, -3};
  fire.velocityRandomness = 0.3f;
  fire.maxParticles = 40;
  fire.blend = BlendMode::Additive;
  return &VehiclePart(scene, name, body, local).AddComponent<ParticleEmitter>(fire);
}

// A rider in the seat: a rigged person sitting on the bike with its ragdoll (animated and
// without solid shapes while riding, ignoring the bike's shapes), a hit shape the aim
// finds ("Human") and a voice.
GameObject& Rider(Scene& scene, GameObject& bike, const GameObject& seat, int outfit, game::StatusInGame& health) {
  GameObject& rider = scene.CreateObject("BikeRider", &bike.transform());
  // The rider takes the seat's world pose because its parent is the bike's root, not the seat or
  // the visible body.
  rider.transform().SetPositionAndRotation(seat.transform().position(), seat.transform().rotation());
  HumanoidRig& rig = BuildRiggedCharacter(rider, outfit, kRiderHeight);
  if (auto* animator = rider.GetComponent<Animator>()) {
    animator->SetBool("DriveBike", true);
    animator->Play("Bike Sit", 0, 0);
  }
  BuildCharacterRagdoll(rider, rig, kRiderMass);
  // Under the rider's root, not its bones: the shape is one of the bike's own while the
  // rider rides (the bike's wheel and obstacle rays pass it, it never pushes the bike).
  GameObject& hit = VehiclePart(scene, "RiderHit", rider.transform(), {0, 0.75f, 0.05f});
  hit.setTag("Human");
  auto& shape = hit.AddComponent<CapsuleCollider>();
  shape.setRadius(0.25f);
  shape.setHeight(1.1f);
  // The controller gets the bike's own StatusInGame, not one of the rider's, which ties a hit on
  // the rider to the bike.
  hit.AddComponent<game::BikeRiderDeathController>().status = &health;
  IgnoreCollisionsWithin(rider);
  // Pairs are made only for colliders that exist now, so the hull and the ragdoll must be in place
  // before this loop; a solid shape added to the bike later is not covered. Triggers are left out,
  // so the handle volume is not paired off.
  for (Collider* own : bike.GetComponentsInChildren<Collider>(true))
    if (!own->isTrigger())
      for (Collider* part : rider.GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(*own, *part);
  auto& voice = rider.AddComponent<AudioSource>();
  VoiceSpatial spatial;
  spatial.spatialBlend = 1;
  spatial.maxDistance = 40;
  voice.setSpatial(spatial);
  return rider;
}

}  // namespace

// Left is -x, and the point lies a little behind the middle: a wheelbase of 1.4 m gives (-0.9, 0,
// -0.14).
Vec3 BikeHandlePoint(const game::BikeSpec& spec) { return {-kHandleSide, 0, -spec.wheelBase * 0.1f}; }

GameObject& BuildBike(Scene& scene, const game::BikeSpec& spec, const std::string& name, Vec3 ground, float yaw,
                      game::VehicleStatus status, bool withRider) {
  // Pairs with EndBatch before the final return; a return added between the two would leave the
  // batch open.
  scene.BeginBatch();
  const BikeShape shape = ShapeOf(spec);
  const float L = spec.wheelBase, r = spec.wheelRadius;

  GameObject& root = scene.CreateObject(name, nullptr);
  root.setTag("Vehicle");
  root.transform().SetPositionAndRotation(ground + Vec3{0, 0.05f, 0}, Quat::Euler(0, yaw, 0));
  Transform& bike = root.transform();
  auto& physicsBody = root.AddComponent<Rigidbody>();
  physicsBody.setMass(spec.mass);
  physicsBody.setAngularDrag(0.5f);
  physicsBody.setInterpolate(true);
  // Physics may not roll the bike about its z axis, so it does not topple on two wheels in line; a
  // lean is shown on the visible body instead.
  physicsBody.setConstraints(RigidbodyConstraints::FreezeRotationZ);
  auto& hull = root.AddComponent<BoxCollider>();
  // The hull begins at 0.8 of the wheel radius, so the wheels reach below it. With r = 0.3 and a
  // seat top of 0.8, low is 0.24 and top 0.9: a box 0.66 m high centred at 0.57.
  const float low = r * 0.8f, top = shape.seatTop() + 0.1f;
  hull.setSize({0.42f, top - low, L + 0.3f});
  hull.setCenter({0, (low + top) * 0.5f, 0});

  // The visible body pivots about the rear wheel's contact, so a wheelie lifts the front.
  GameObject& body = VehiclePart(scene, "MainBody", bike, {0, 0, -L * 0.5f});
  // Places under this frame count z from the rear contact, not from the bike's middle: the rear
  // axle is at 0 and the front axle at L.
  Transform& frame = body.transform();
  DrawModel(VehiclePart(scene, "Frame", frame, {}), GetCarModel("bike_body_" + spec.name, [shape] { return MakeBikeBodyMesh(shape); }));
  // At rest the mount sits the unused quarter of the travel above the wheel's centre. With r = 0.3
  // and 0.2 m of travel it is at 0.35, and the resting wheel just touches the ground.
  const float mountY = r + spec.suspensionDistance * (1 - kRestShare);
  // Negative, since the axle hangs below the bar: a mount at 0.35 and a bar at 1.0 give -0.65.
  const float axleDrop = mountY - shape.barHeight();
  GameObject& bar = VehiclePart(scene, "Handlebar", frame, {0, shape.barHeight(), shape.barZ()});
  DrawModel(bar, GetCarModel("bike_bar_" + spec.name, [shape, axleDrop] { return MakeBikeBarMesh(shape, axleDrop); }));
  const Model wheelModel = GetCarModel("bike_wheel_" + spec.name, [r] { return MakeBikeWheelMesh(r); });
  // A child of the bar, so steering carries the front wheel along. The offsets undo the bar's own
  // place: z becomes barZ + (L - barZ) = L in the frame, and y comes back to mountY.
  GameObject& axleFront = VehiclePart(scene, "AxleFront", bar.transform(), {0, axleDrop, L - shape.barZ()});
  GameObject& wheelFront = VehiclePart(scene, "WheelFront", axleFront.transform(), {});
  DrawModel(wheelFront, wheelModel);
  GameObject& axleBack = VehiclePart(scene, "AxleBack", frame, {0, mountY, 0});
  GameObject& wheelBack = VehiclePart(scene, "WheelBack", axleBack.transform(), {});
  DrawModel(wheelBack, wheelModel);
  GameObject& seat = VehiclePart(scene, "SitPoint", frame, {0, shape.seatTop() - kSeatToRoot, L * 0.3f});

  // Hangs on the root and not on MainBody, so a wheelie does not lift the get-on volume.
  GameObject& handle = VehiclePart(scene, "HandleTrigger", bike, BikeHandlePoint(spec));
  handle.setTag("HandleTrigger");
  handle.setLayer(city::kTriggerLayer);
  handle.transform().setLocalRotation(Quat::Euler(0, kBikeHandleYaw, 0));
  auto& volume = handle.AddComponent<BoxCollider>();
  volume.setIsTrigger(true);
  // In the handle's axes (it faces the bike): 2 m along the bike, 1.6 m out from it.
  volume.setSize({2.0f, 2.0f, 1.6f});
  // The box reaches from -0.5 to 1.1 along the handle's +z. With the handle at x = -0.9 that
  // covers x from -1.4 to 0.2 in the bike's axes, from the ground up to 2 m.
  volume.setCenter({0, 1.0f, 0.3f});

  auto& ai = root.AddComponent<game::AIVehicle>();
  ai.vehicleStatus = status;
  // Only the status switches the AI on; withRider has no part in it, so the caller has to keep the
  // two in step.
  ai.AIActive = status == game::VehicleStatus::AI;
  ai.isBike = true;
  auto& health = root.AddComponent<game::StatusInGame>();
  health.hp = spec.hp;
  ai.carBody = &body;

  auto& parts = root.AddComponent<game::BikeComponents>();
  parts.className = spec.name;
  parts.handleTrigger = &handle;
  parts.sitPoint = &seat;
  parts.cameraViewSetting.distance = 4.5f;
  parts.cameraViewSetting.height = 1.6f;
  const SoundBank& sounds = GameSounds();
  parts.deathSoundClips = {sounds.Get("crowd_scream"), sounds.Get("woman_cry")};
  parts.driving = withRider;
  if (withRider) {
    // The outfit, 0 to 3, comes from the place, so the same spot gives the same rider: x = 10, z =
    // 5 gives 75 & 3 = 3. A negative sum still lands in the range: -5 & 3 = 3.
    GameObject& rider = Rider(scene, root, seat, static_cast<int>(ground.x * 7 + ground.z) & 3, health);
    parts.driver = &rider;
  }

  auto& control = root.AddComponent<game::BikeControl>();
  control.wheelGroundLayers = city::kWheelGroundMask;
  // Filled by position: both wheels, then both axles, front before back. All four are GameObject
  // pointers, so the compiler would not notice a swap.
  control.bikeWheels.wheels = {&wheelFront, &wheelBack, &axleFront, &axleBack};
  control.bikeWheels.setting = {r, spec.wheelWeight, spec.suspensionDistance};
  GameObject& lamp = VehiclePart(scene, "BrakeLamp", frame, {0, shape.seatTop() - 0.02f, -0.15f});
  GameObject& glass = VehiclePart(scene, "Glass", lamp.transform(), {});
  glass.transform().setLocalScale({0.4f, 0.5f, 1});
  // The cars' brake lamps use the same model name, so kBrakeGlow here and in car_builder.cpp
  // should stay equal.
  DrawModel(glass, GetCarModel("car_lamp_brake", [] { return MakeCarLampMesh(kBrakeGlow); }));
  glass.SetActive(false);
  control.bikeLights.brakeLights.push_back(&lamp.AddComponent<game::CarLamp>());
  auto& noise = control.bikeSounds;
  noise.IdleEngine = Sound(scene, bike, "EngineSound", "engine_bike_loop", true, 0.5f);
  noise.IdleEngine->playOnAwake = true;  // muted while the bike is switched off
  noise.horn = Sound(scene, bike, "HornSound", "horn", false, 1.0f);
  noise.crash = Sound(scene, bike, "CrashSound", "hit", false, 1.0f);
  // Set to loop at volume 0, so it stays silent until the volume is raised.
  noise.nitro = Sound(scene, bike, "BoostSound", "boost", true, 0.0f);
  control.bikeParticles.brakeParticleTemplate = SkidTemplate();
  control.bikeParticles.shiftParticle1 = Flame(scene, frame, "BoostFlame1", {0.17f, r + 0.02f, L * 0.2f - 0.36f});
  control.bikeParticles.shiftParticle2 = Flame(scene, frame, "BoostFlame2", {0.17f, r + 0.06f, L * 0.2f - 0.36f});

  auto& setting = control.bikeSetting;
  // MainBody and bikeSteer must be the pivots built above: tilting the one lifts the front about
  // the rear contact, turning the other steers the front wheel.
  setting.MainBody = &body;
  setting.bikeSteer = &bar;
  setting.maxWheelie = spec.maxWheelie;
  setting.speedWheelie = spec.speedWheelie;
  setting.slipBrake = spec.slipBrake;
  setting.springs = spec.springs;
  setting.dampers = spec.dampers;
  setting.bikePower = spec.bikePower;
  setting.shiftPower = spec.shiftPower;
  setting.brakePower = spec.brakePower;
  setting.shiftCentre = spec.shiftCentre;
  setting.maxSteerAngle = spec.maxSteerAngle;
  setting.maxTurn = spec.maxTurn;
  setting.shiftDownRPM = spec.shiftDownRPM;
  setting.shiftUpRPM = spec.shiftUpRPM;
  setting.idleRPM = spec.idleRPM;
  setting.stiffness = spec.stiffness;
  setting.automaticGear = spec.automaticGear;
  setting.gears = spec.gears;
  setting.LimitForwardSpeed = spec.limitForwardSpeed;
  setting.LimitBackwardSpeed = spec.limitBackwardSpeed;
  // Comes after the last part is added, so the tree it is given is complete, rider included.
  PutOnVehicleLayer(root);
  scene.EndBatch();
  return root;
}

}  // namespace sky::content
