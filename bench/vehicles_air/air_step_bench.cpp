// What flying costs per step: 48 helicopters and 16 flying cars in the air over a yard,
// each flown by the game's HelicopterController (lift fading with height, yaw torque from
// a steady turn input, forward push, the visual tilt written back to the body, the pull
// toward its fly-slider height) inside the scene's frame, with the helicopter camera
// following the first one (its line-of-sight ray every step), against the same bodies in a
// bare Bullet world where the same forces, the tilt, the height pull and the camera's ray
// go straight to Bullet. Both run in one process, step by step in turn, best of three
// rounds. Prints one line per figure.
#include <bullet/btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/camera/follow_target_camera.h"
#include "game/vehicles/helicopter_controller.h"

namespace {

constexpr int kHelicopters = 48;
constexpr int kCars = 16;
constexpr int kFlyers = kHelicopters + kCars;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr float kSlider = 40;  // m: every flyer's wanted height
constexpr float kTurn = 0.4f;  // the steady turn input
constexpr float kDegrees = 57.29578f;

struct Kind {
  float mass, drag, angularDrag, engine;
  btVector3 half;
};
const Kind kHelicopter{1500, 1, 2, 12, btVector3(1.1f, 1.0f, 2.5f)};
const Kind kFlyingCar{1000, 1, 4, 31, btVector3(0.95f, 0.62f, 2.2f)};

const Kind& KindOf(int i) { return i < kHelicopters ? kHelicopter : kFlyingCar; }
btVector3 Start(int i) { return btVector3(-140.0f + (i % 8) * 40.0f, kSlider, -140.0f + (i / 8) * 40.0f); }

float DampingFor(float drag, float step) { return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step); }
double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------- bare Bullet

struct BareFlyer {
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btRigidBody> body;
  float engine = 0, turn = 0, bank = 0, pitch = 0;
};

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(400, 0.5f, 400)};
  std::unique_ptr<btRigidBody> ground;
  std::vector<BareFlyer> flyers;
  long rayHits = 0;

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    btRigidBody::btRigidBodyConstructionInfo g(0, nullptr, &groundShape);
    ground = std::make_unique<btRigidBody>(g);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(ground.get());
    for (int i = 0; i < kFlyers; ++i) {
      const Kind& k = KindOf(i);
      BareFlyer f;
      f.shape = std::make_unique<btBoxShape>(k.half);
      btVector3 inertia;
      f.shape->calculateLocalInertia(k.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(k.mass, nullptr, f.shape.get(), inertia);
      f.body = std::make_unique<btRigidBody>(info);
      f.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Start(i)));
      f.body->setDamping(DampingFor(k.drag, kStep), DampingFor(k.angularDrag, kStep));
      f.body->setActivationState(DISABLE_DEACTIVATION);
      f.engine = k.engine;
      world.addRigidBody(f.body.get());
      flyers.push_back(std::move(f));
    }
  }
  ~BareWorld() {
    for (auto& f : flyers) world.removeRigidBody(f.body.get());
    world.removeRigidBody(ground.get());
  }

  void Fly(BareFlyer& f) {
    btRigidBody& b = *f.body;
    btTransform t = b.getWorldTransform();
    const float m = 1.0f / b.getInvMass();
    const btMatrix3x3& basis = t.getBasis();
    // Lift, turn, push: the controller's formulas, forward input 1.
    const float u = sky::Clamp01(1 - sky::Clamp01(t.getOrigin().y() / 100.0f));
    b.applyCentralForce(basis * btVector3(0, m * f.engine * u, 0));
    const float turn = 3 * sky::Lerp(kTurn, kTurn * (1.5f - 1), 1);
    f.turn = sky::Lerp(f.turn, turn, kStep * 3);
    b.applyTorque(basis * btVector3(0, f.turn * m, 0));
    b.applyCentralForce(basis * btVector3(0, 0, 10 * m));
    // The tilt written back with the current yaw, and the pull toward the wanted height.
    f.bank = sky::Lerp(f.bank, kTurn * 30, kStep);
    f.pitch = sky::Lerp(f.pitch, 20, kStep);
    btScalar yaw, pitch, roll;
    basis.getEulerYPR(yaw, pitch, roll);
    btQuaternion q;
    q.setEulerZYX(yaw, f.pitch / kDegrees, -f.bank / kDegrees);
    t.setRotation(q);
    btVector3 o = t.getOrigin();
    o.setY(sky::Lerp(o.y(), kSlider, kStep));
    t.setOrigin(o);
    b.setWorldTransform(t);
  }

  void Step() {
    for (BareFlyer& f : flyers) Fly(f);
    world.stepSimulation(kStep, 0, kStep);
    // The chase camera's line of sight behind the first flyer.
    const btTransform& t = flyers.front().body->getWorldTransform();
    const btVector3 look = t.getOrigin() + btVector3(0, 5, 0);
    const btVector3 back = look - (t.getBasis() * btVector3(0, 0, 16));
    btCollisionWorld::ClosestRayResultCallback ray(look, back);
    world.rayTest(look, back, ray);
    rayHits += ray.hasHit();
  }
};

// ---------------------------------------------------------------- the game's controller

using sky::GameObject;

struct LayerWorld {
  sky::Scene scene;
  sky::PhysicsSystem physics;
  std::vector<sky::Rigidbody*> bodies;

  LayerWorld() {
    scene.AddSystem(&physics);
    sky::game::GlobalConstant::IsPlayerInHeli = true;
    sky::game::GlobalConstant::flySliderValue = kSlider;
    scene.BeginBatch();
    GameObject& ground = scene.CreateObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<sky::BoxCollider>().setSize({800, 1, 800});
    for (int i = 0; i < kFlyers; ++i) {
      const Kind& k = KindOf(i);
      GameObject& o = scene.CreateObject("Flyer");
      const btVector3 p = Start(i);
      o.transform().setPosition({p.x(), p.y(), p.z()});
      o.AddComponent<sky::BoxCollider>().setSize({k.half.x() * 2, k.half.y() * 2, k.half.z() * 2});
      auto& body = o.AddComponent<sky::Rigidbody>();
      body.setMass(k.mass);
      body.setDrag(k.drag);
      body.setAngularDrag(k.angularDrag);
      body.setInterpolate(false);
      auto& heli = o.AddComponent<sky::game::HelicopterController>();
      heli.HelicopterModel = &body;
      heli.setEngineForce(k.engine);
      heli.IsOnGround = false;
      heli.hMove = {kTurn, 1};
      bodies.push_back(&body);
      if (i == 0) {
        GameObject& lens = scene.CreateObject("HelicopterCamera");
        auto& camera = lens.AddComponent<sky::game::FollowTargetCamera>();
        camera.target = &o;
        camera.distance = 16;
        camera.height = 5;
        camera.lineOfSightMask = sky::layers::kDefaultRaycastLayers;
        camera.rotationDamping = 2.5f;
        camera.heightDamping = 2;
      }
    }
    scene.EndBatch();
  }
  ~LayerWorld() {
    scene.Clear();
    scene.RemoveSystem(&physics);
    sky::game::GlobalConstant::ResetToInitialValues();
  }
  // The steady turn input the mouse would give (the controller eases it back otherwise).
  void HoldTurn() {
    for (sky::Rigidbody* b : bodies)
      if (auto* heli = b->gameObject().GetComponent<sky::game::HelicopterController>()) heli->hMove.x = kTurn;
  }
};

}  // namespace

int main() {
  sky::log::SetSink([](sky::LogLevel, std::string_view) {});
  double bestLayer = 1e9, bestBare = 1e9;
  float heightLayer = 0, heightBare = 0, speedLayer = 0, speedBare = 0;
  for (int round = 0; round < 3; ++round) {
    sky::Time::Reset();
    auto layer = std::make_unique<LayerWorld>();
    auto bare = std::make_unique<BareWorld>();
    double layerTime = 0, bareTime = 0;
    for (int step = 0; step < kSteps; ++step) {
      layer->HoldTurn();
      auto t0 = std::chrono::steady_clock::now();
      layer->scene.Frame(kStep);
      auto t1 = std::chrono::steady_clock::now();
      bare->Step();
      auto t2 = std::chrono::steady_clock::now();
      layerTime += Seconds(t1 - t0);
      bareTime += Seconds(t2 - t1);
    }
    bestLayer = std::min(bestLayer, layerTime / kSteps);
    bestBare = std::min(bestBare, bareTime / kSteps);
    // Both worlds should have flown alike: about the same mean height and speed.
    heightLayer = heightBare = speedLayer = speedBare = 0;
    for (sky::Rigidbody* b : layer->bodies) {
      heightLayer += b->position().y / kFlyers;
      speedLayer += b->velocity().magnitude() / kFlyers;
    }
    for (auto& f : bare->flyers) {
      heightBare += f.body->getWorldTransform().getOrigin().y() / kFlyers;
      speedBare += f.body->getLinearVelocity().length() / kFlyers;
    }
  }
  std::printf("vehicles_air_ratio: %.2f x (goal 1.30 x)\n", bestLayer / bestBare);
  std::printf("vehicles_air_64_flyers_layer_step: %.3f ms\n", bestLayer * 1000.0);
  std::printf("vehicles_air_64_flyers_bullet_step: %.3f ms\n", bestBare * 1000.0);
  std::printf("vehicles_air_mean_after_%d_steps: height layer %.1f m, bullet %.1f m; speed layer %.1f m/s, bullet %.1f m/s\n",
              kSteps, heightLayer, heightBare, speedLayer, speedBare);
  return 0;
}
