// What two-wheeled vehicles cost per step: 10 motorbikes (220 kg narrow boxes on a front
// and a rear raycast wheel, their roll locked as the bikes' drive controller locks it)
// riding in circles on a flat yard, stepped through PhysicsSystem inside the scene's frame,
// against the same bodies in a bare Bullet world where each wheel's ray goes straight to
// Bullet and the same tyre model (StepTyre) pushes the body. Both run in one process, step
// by step in turn, one run. Prints one line per figure.
#include <bullet/btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/vehicle/tyre_model.h"
#include "engine/vehicle/wheel_collider.h"

namespace {

// Two worlds are filled from one set of constants, and main steps them in turn, timing each. In
// the bare world, Step runs Wheel for both wheels of the bikes: a ray gives the suspension load,
// the load sets the mass the tyre may push against, and the tyre forces pile up on the body until
// stepSimulation spends them. The other world gets the same numbers as components and is driven by
// Scene::Frame. At the end main compares mean speed and lowest up vector, since the times only
// compare if both rode alike.
constexpr int kCars = 10;
constexpr int kWheels = 2;
constexpr int kSteps = 600;
constexpr float kStep = 0.02f;
constexpr float kMass = 220, kRadius = 0.32f, kTravel = 0.15f, kSpring = 30000, kDamper = 2500, kTarget = 0.5f;
constexpr float kWheelMass = 12, kTorque = 60, kSteer = 8;
const btVector3 kHalf(0.21f, 0.3f, 0.85f);
// Order matters: index 0 is the front mount and steers, index 1 the rear and drives. Both worlds
// test the index for this.
const std::array<btVector3, kWheels> kMounts{btVector3(0, -0.2f, 0.72f), btVector3(0, -0.2f, -0.72f)};

// Rows of five, 20 m apart in x and 30 m in z: bike 7 starts at x = 0, z = 10. At height 0.65 the
// mounts sit at 0.45, just within the 0.47 m wheel ray's reach of the ground at 0.
btVector3 CarStart(int i) { return btVector3(-40.0f + (i % 5) * 20.0f, 0.65f, -20.0f + (i / 5) * 30.0f); }

// Bullet scales velocity by (1 - damping)^step, so this solves for the damping that gives 1 / (1 +
// drag * step) per step. Drag 0.05 at 0.02 s gives 1 - (1 / 1.001)^50, about 0.049.
float DampingFor(float drag, float step) { return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step); }

sky::Vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// ---------------------------------------------------------------- bare Bullet

struct PastBody : btCollisionWorld::ClosestRayResultCallback {
  PastBody(const btVector3& from, const btVector3& to, const btCollisionObject* own)
      : ClosestRayResultCallback(from, to), self(own) {}
  // The mounts lie inside the bike's own box (0.2 below its centre, half height 0.3), so the ray
  // must skip that body. The base call keeps Bullet's usual group and mask filter.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};

struct BareCar {
  std::unique_ptr<btRigidBody> body;
  // Angular velocity per wheel, carried from one step to the next, with the same index as kMounts.
  std::array<float, kWheels> spin{};
};

struct BareWorld {
  // Declaration order counts: world takes pointers to the members above it, so they must be built
  // before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(200, 0.5f, 200)};
  btBoxShape carShape{kHalf};
  std::unique_ptr<btRigidBody> ground;
  std::vector<BareCar> cars;

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bounds are refreshed for active bodies only, so the resting ground costs nothing here. It
    // therefore has to be placed before it is added.
    world.setForceUpdateAllAabbs(false);
    btRigidBody::btRigidBodyConstructionInfo g(0, nullptr, &groundShape);
    ground = std::make_unique<btRigidBody>(g);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(ground.get());
    carShape.setMargin(0.04f);
    for (int i = 0; i < kCars; ++i) {
      btVector3 inertia;
      carShape.calculateLocalInertia(kMass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &carShape, inertia);
      BareCar car;
      car.body = std::make_unique<btRigidBody>(info);
      car.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), CarStart(i)));
      car.body->setSleepingThresholds(0.1f, 0.1f);
      car.body->setDamping(0, DampingFor(0.05f, kStep));
      // The roll locked in the body's own axes, with no gyroscopic spin, as the layer does.
      btVector3 inv = car.body->getInvInertiaDiagLocal();
      inv.setZ(0);
      car.body->setInvInertiaDiagLocal(inv);
      // Changing the local inertia leaves the world tensor stale. Wheel reads that tensor through
      // EffectiveMass before the first stepSimulation, so it is rebuilt here.
      car.body->updateInertiaTensor();
      car.body->setFlags(car.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
      world.addRigidBody(car.body.get());
      cars.push_back(std::move(car));
    }
  }
  // The bodies are destroyed before world, being declared after it, so they must leave it first or
  // it would keep dangling pointers.
  ~BareWorld() {
    for (auto& c : cars) world.removeRigidBody(c.body.get());
    world.removeRigidBody(ground.get());
  }

  // The mass a push along `dir` at `rel` (from the centre of mass) meets.
  static float EffectiveMass(const btRigidBody& b, const btVector3& rel, const btVector3& dir) {
    // `dir` must be a unit vector. A push through the centre has no arm and meets the full 220 kg;
    // an offset one also turns the body and meets less. With roll locked, the arm's part along the
    // body's z axis adds nothing.
    const btVector3 arm = rel.cross(dir);
    return 1.0f / (b.getInvMass() + arm.dot(b.getInvInertiaTensorWorld() * arm));
  }

  // Only adds forces to the body and updates this wheel's spin; nothing moves until
  // stepSimulation.
  void Wheel(BareCar& car, int i) {
    btRigidBody& b = *car.body;
    const btTransform& t = b.getWorldTransform();
    const btVector3 up = t.getBasis() * btVector3(0, 1, 0);
    const btVector3 mount = t * kMounts[i];
    // The ray runs from the mount to the bottom of the wheel at full droop: 0.15 + 0.32 = 0.47 m.
    const float length = kTravel + kRadius;
    PastBody ray(mount, mount - up * length, &b);
    world.rayTest(mount, mount - up * length, ray);
    sky::TyreSetup setup;
    setup.radius = kRadius;
    // Inertia of a solid disc, m * r * r / 2: 12 * 0.32 * 0.32 / 2 is about 0.61.
    setup.inertia = kWheelMass * kRadius * kRadius / 2;
    setup.motorTorque = i == 1 ? kTorque : 0.0f;  // the rear wheel drives
    // With no ground in reach the wheel pushes nothing on the body, but its spin still has to
    // advance.
    if (!ray.hasHit()) {
      car.spin[i] = sky::SpinInAir(setup, car.spin[i], kStep);
      return;
    }
    const btVector3 point = ray.m_hitPointWorld;
    const btVector3 normal = ray.m_hitNormalWorld.normalized();
    const btVector3 rel = point - t.getOrigin();
    const btVector3 velocity = b.getVelocityInLocalPoint(rel);
    const btVector3 mountVelocity = b.getVelocityInLocalPoint(mount - t.getOrigin());
    // Zero when the ray only just reaches the ground; a hit 0.359 m down gives 0.111 m.
    const float compression = length - ray.m_closestHitFraction * length;
    // Closing speed along the suspension, positive while it compresses. Dividing by the cosine
    // between up and normal turns speed along the normal into speed along the strut; the 0.1 floor
    // keeps a steep lean from blowing it up.
    const float rate = -mountVelocity.dot(normal) / std::max(up.dot(normal), 0.1f);
    // The spring is neutral at 0.15 * 0.5 = 0.075 m. At 0.111 m it gives 30000 * 0.036 = 1080 N,
    // about half the bike's weight. The clamp stops a rebounding damper from pulling the bike
    // down.
    const float load = std::max(0.0f, kSpring * (compression - kTravel * kTarget) + kDamper * rate);
    const float steer = i == 0 ? kSteer : 0.0f;
    // rotate runs first, so the steer turns about the body's own up axis before the basis takes it
    // to world space.
    const btVector3 f0 = t.getBasis() * btVector3(0, 0, 1).rotate(btVector3(0, 1, 0), steer * SIMD_RADS_PER_DEG);
    // Removing the part along the normal keeps the tyre's push in the ground plane when the bike
    // pitches.
    const btVector3 forward = (f0 - normal * f0.dot(normal)).normalized();
    const btVector3 sideways = normal.cross(forward).normalized();
    const btVector3 gravity = world.getGravity();
    // The fraction of the bike this wheel carries: 1079 N / 9.81 / 220 is 0.5. Capped at 1 so a
    // hard landing can't count for more than the whole bike.
    const float share = std::clamp(load / std::max(-gravity.dot(normal), 1.0f) / kMass, 0.0f, 1.0f);
    sky::TyreContact contact;
    contact.normalLoad = load;
    contact.forwardMass = share * EffectiveMass(b, rel, forward);
    contact.sidewaysMass = share * EffectiveMass(b, rel, sideways);
    contact.forwardSpeed = velocity.dot(forward);
    contact.sidewaysSpeed = velocity.dot(sideways);
    contact.forwardGravity = gravity.dot(forward) * share * kMass / contact.forwardMass;
    contact.sidewaysGravity = gravity.dot(sideways) * share * kMass / contact.sidewaysMass;
    const sky::TyreResult tyre = sky::StepTyre(setup, contact, car.spin[i], kStep);
    car.spin[i] = tyre.angularVelocity;
    // `rel` is measured from the centre of mass, as applyForce expects, so the forces also turn
    // the body.
    b.applyForce(normal * load + forward * tyre.forwardForce + sideways * tyre.sidewaysForce, rel);
    // applyForce does not wake a sleeping body, and a sleeping one would ignore the push.
    b.activate();
  }

  void Step() {
    // Forces only accumulate here, so the rear wheel sees the same velocity as the front.
    for (BareCar& car : cars)
      for (int i = 0; i < kWheels; ++i) Wheel(car, i);
    // Zero substeps makes Bullet take one step of exactly kStep, with no interpolation.
    world.stepSimulation(kStep, 0, kStep);
  }
};

// ---------------------------------------------------------------- our layer

struct LayerWorld {
  sky::Scene scene;
  sky::PhysicsSystem physics;
  std::vector<sky::Rigidbody*> bodies;

  LayerWorld() {
    scene.AddSystem(&physics);
    scene.BeginBatch();
    sky::GameObject& g = scene.CreateObject("ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.AddComponent<sky::BoxCollider>().setSize({400, 1, 400});
    for (int i = 0; i < kCars; ++i) {
      sky::GameObject& car = scene.CreateObject("bike");
      car.transform().setPosition(V(CarStart(i)));
      // setSize takes full extents where btBoxShape takes halves, hence the doubling; the ground's
      // 400 by 1 by 400 matches 200, 0.5, 200 likewise.
      car.AddComponent<sky::BoxCollider>().setSize(V(kHalf * 2));
      sky::Rigidbody& body = car.AddComponent<sky::Rigidbody>();
      body.setMass(kMass);
      body.setConstraints(sky::RigidbodyConstraints::FreezeRotationZ);
      bodies.push_back(&body);
      for (int w = 0; w < kWheels; ++w) {
        sky::GameObject& o = scene.CreateObject("wheel", &car.transform());
        o.transform().setLocalPosition(V(kMounts[w]));
        auto& wheel = o.AddComponent<sky::WheelCollider>();
        wheel.radius = kRadius;
        wheel.suspensionDistance = kTravel;
        wheel.suspensionSpring = {kSpring, kDamper, kTarget};
        wheel.mass = kWheelMass;
        wheel.motorTorque = w == 1 ? kTorque : 0.0f;
        wheel.steerAngle = w == 0 ? kSteer : 0.0f;
      }
    }
    scene.EndBatch();
  }
  ~LayerWorld() {
    // The objects go while the physics system is still attached, and the system is detached before
    // it is destroyed, as physics dies before scene.
    scene.Clear();
    scene.RemoveSystem(&physics);
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  sky::Time::Reset();
  auto layer = std::make_unique<LayerWorld>();
  auto bare = std::make_unique<BareWorld>();
  double layerTime = 0, bareTime = 0;
  for (int step = 0; step < kSteps; ++step) {
    auto t0 = std::chrono::steady_clock::now();
    layer->scene.Frame(kStep);
    // One reading ends the layer's time and starts Bullet's, so building the worlds is left out of
    // both.
    auto t1 = std::chrono::steady_clock::now();
    bare->Step();
    auto t2 = std::chrono::steady_clock::now();
    layerTime += Seconds(t1 - t0);
    bareTime += Seconds(t2 - t1);
  }
  // Both worlds should have ridden alike: about the same mean speed, both still upright.
  float speedLayer = 0, speedBare = 0, upLayer = 1, upBare = 1;
  for (sky::Rigidbody* b : layer->bodies) {
    speedLayer += b->velocity().magnitude() / kCars;
    // The y of the body's up vector is 1 when upright and falls with any lean or pitch, so the
    // minimum reports the worst bike at the end of the run.
    upLayer = std::min(upLayer, (b->rotation() * sky::Vec3::up()).y);
  }
  for (auto& c : bare->cars) {
    speedBare += c.body->getLinearVelocity().length() / kCars;
    upBare = std::min(upBare, (c.body->getWorldTransform().getBasis() * btVector3(0, 1, 0)).y());
  }
  const double layerStep = layerTime / kSteps, bareStep = bareTime / kSteps;
  std::printf("vehicles_bikes_ratio: %.2f (goal 1.3)\n", layerStep / bareStep);
  std::printf("vehicles_bikes_layer_step: %.3f ms\n", layerStep * 1000.0);
  std::printf("vehicles_bikes_bullet_step: %.3f ms\n", bareStep * 1000.0);
  std::printf("vehicles_bikes_mean_speed_after_%d_steps: layer %.2f m/s, bullet %.2f m/s\n", kSteps, speedLayer,
              speedBare);
  std::printf("vehicles_bikes_lowest_up_y: layer %.3f, bullet %.3f\n", upLayer, upBare);
  return 0;
}
