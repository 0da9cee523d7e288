// What the physics layer costs per step: 500 dynamic bodies (boxes and balls) tumbling into
// a walled yard through 50 trigger volumes, stepped through PhysicsSystem inside the
// scene's frame, against the same bodies and volumes in a bare Bullet world stepped
// directly. Both run in one process, step by step in turn, best of three rounds. Prints
// one line per figure.
#include <bullet/btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

constexpr int kBodies = 500;
constexpr int kTriggers = 50;
// Six seconds in all. No warm-up is dropped, so the average covers both the fall and the settling.
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;

struct BodyPlan {
  bool box;
  btVector3 position;
};
// Built once in main and read by both worlds in each round, so they start from the same places.
struct Layout {
  std::vector<BodyPlan> bodies;
  std::vector<btVector3> triggers;
};

// A 10 x 5 x 10 lattice of bodies above a 12 m yard, every other one a box, slightly
// jittered so they tumble; trigger boxes hang in the space they fall through.
Layout MakeLayout() {
  Layout l;
  l.bodies.reserve(kBodies);
  int n = 0;
  for (int y = 0; y < 5; ++y)
    for (int z = 0; z < 10; ++z)
      for (int x = 0; x < 10; ++x, ++n) {
        // Up to 7 cm, worked out from the body's number, so each run gets the same layout. Body 0
        // gets none. Body 1 gets about 0.029 and lands at x = -3.471, z = -4.529.
        float jitter = 0.07f * std::sin(n * 12.9898f);
        // Rows are ten long, so whether n is even follows x: columns 0, 2, 4, 6 and 8 are boxes
        // and the others balls. Layers are 1.2 m apart, which leaves 0.2 m between bodies 1 m
        // high.
        l.bodies.push_back({n % 2 == 0, btVector3(-4.5f + x + jitter, 2.0f + y * 1.2f, -4.5f + z - jitter)});
      }
  static_assert(10 * 5 * 10 == kBodies, "the lattice holds every body");
  // Five heights from 0.8 to 4.4 m, ten volumes to each. The depth repeats after 7 and not 10,
  // which staggers them: volume 23 hangs at x = -1.7, y = 2.6, z = -1.4.
  for (int i = 0; i < kTriggers; ++i)
    l.triggers.push_back(btVector3(-5.0f + (i % 10) * 1.1f, 0.8f + (i / 10) * 0.9f, -4.0f + (i % 7) * 1.3f));
  return l;
}

// Turns a drag that divides speed by 1 + drag * step into Bullet's damping d, which multiplies
// speed by (1 - d) ^ step. Solving for d gives this formula. With drag 0.05 and step 0.02, d is
// about 0.0487. The step must not be zero.
float DampingFor(float drag, float step) { return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step); }

// ---------------------------------------------------------------- bare Bullet

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape unitBox{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball{0.5f};
  btBoxShape triggerBox{btVector3(0.4f, 0.4f, 0.4f)};
  // Each shape is held by its own pointer, so its address stays good for the bodies when the
  // vector grows.
  std::vector<std::unique_ptr<btBoxShape>> staticShapes;
  // The five static bodies come first, then the 500 that move. Code that counts moving bodies has
  // to tell them apart by mass.
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> triggers;

  // Takes half sizes, as Bullet does, while LayerWorld's Static takes full ones. Mass 0 makes the
  // body immovable.
  void AddStatic(btVector3 half, btVector3 at) {
    staticShapes.push_back(std::make_unique<btBoxShape>(half));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, staticShapes.back().get());
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world.addRigidBody(bodies.back().get());
  }

  explicit BareWorld(const Layout& l) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounding boxes of active objects alone. Resting and static ones
    // keep the box they had, so they must be in place before they are added.
    world.setForceUpdateAllAabbs(false);
    unitBox.setMargin(0.04f);
    AddStatic({8, 0.5f, 8}, {0, -0.5f, 0});
    // The walls are 1 m thick and centred 6.5 m out, so their inner faces are at 6 m and enclose
    // the 12 m yard. They stand from y = 0 to 6.
    AddStatic({0.5f, 3, 8}, {-6.5f, 3, 0});
    AddStatic({0.5f, 3, 8}, {6.5f, 3, 0});
    AddStatic({8, 3, 0.5f}, {0, 3, -6.5f});
    AddStatic({8, 3, 0.5f}, {0, 3, 6.5f});
    for (const BodyPlan& b : l.bodies) {
      btCollisionShape* shape = b.box ? static_cast<btCollisionShape*>(&unitBox) : &ball;
      btVector3 inertia;
      // Box and ball need their own inertia. Left at zero, the bodies would slide and fall without
      // ever turning.
      shape->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.position));
      // Well below Bullet's defaults of 0.8 and 1.0, so bodies must be nearly still before they
      // sleep. This affects how many are awake, and so the step time.
      body->setSleepingThresholds(0.1f, 0.1f);
      body->setDamping(0, DampingFor(0.05f, kStep));
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    for (const btVector3& p : l.triggers) {
      auto t = std::make_unique<btCollisionObject>();
      t->setCollisionShape(&triggerBox);
      t->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
      // Overlaps are still found, but nothing is pushed away, so bodies fall straight through.
      t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Placed in the static group and masked against it, so a volume pairs with moving bodies but
      // not with walls, the floor or other volumes.
      world.addCollisionObject(t.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      triggers.push_back(std::move(t));
    }
  }
  // Volumes and bodies are destroyed before the world, being declared after it, so it has to let
  // go of them first.
  ~BareWorld() {
    for (auto& t : triggers) world.removeCollisionObject(t.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

// ---------------------------------------------------------------- our layer

// Counts what a volume hears, as a game's zone would.
class VolumeCounter : public sky::Component {
 public:
  void OnTriggerEnter(sky::Collider&) override { ++enters; }
  void OnTriggerStay(sky::Collider&) override { ++stays; }
  void OnTriggerExit(sky::Collider&) override { ++exits; }
  long enters = 0, stays = 0, exits = 0;
};

struct LayerWorld {
  sky::Scene scene;
  sky::PhysicsSystem physics;
  // The scene owns these components. The pointers are good until it is cleared, so main reads the
  // counts while the world is alive.
  std::vector<VolumeCounter*> counters;

  sky::GameObject& Static(sky::Vec3 size, sky::Vec3 at) {
    sky::GameObject& o = scene.CreateObject("wall");
    o.transform().setPosition(at);
    o.AddComponent<sky::BoxCollider>().setSize(size);
    return o;
  }

  explicit LayerWorld(const Layout& l) {
    scene.AddSystem(&physics);
    scene.BeginBatch();
    Static({16, 1, 16}, {0, -0.5f, 0});
    Static({1, 6, 16}, {-6.5f, 3, 0});
    Static({1, 6, 16}, {6.5f, 3, 0});
    Static({16, 6, 1}, {0, 3, -6.5f});
    Static({16, 6, 1}, {0, 3, 6.5f});
    // Colliders and rigid bodies keep the engine's defaults here, while BareWorld spells its
    // values out: mass 1, 1 m across, sleep threshold 0.1, angular drag 0.05. A change to those
    // defaults needs the same change there.
    for (const BodyPlan& b : l.bodies) {
      sky::GameObject& o = scene.CreateObject(b.box ? "box" : "ball");
      o.transform().setPosition({b.position.x(), b.position.y(), b.position.z()});
      if (b.box)
        o.AddComponent<sky::BoxCollider>();
      else
        o.AddComponent<sky::SphereCollider>();
      o.AddComponent<sky::Rigidbody>();
    }
    for (const btVector3& p : l.triggers) {
      sky::GameObject& o = scene.CreateObject("volume");
      o.transform().setPosition({p.x(), p.y(), p.z()});
      auto& box = o.AddComponent<sky::BoxCollider>();
      // Full size, twice the 0.4 half size of the bare world's volume.
      box.setSize({0.8f, 0.8f, 0.8f});
      box.setIsTrigger(true);
      counters.push_back(&o.AddComponent<VolumeCounter>());
    }
    scene.EndBatch();
  }
  // The objects must go while the physics system is still attached, and the system must be
  // detached before it is destroyed, which happens ahead of the scene.
  ~LayerWorld() {
    scene.Clear();
    scene.RemoveSystem(&physics);
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  const Layout layout = MakeLayout();
  double bestLayer = 1e9, bestBare = 1e9;
  long events = 0;
  int awakeLayer = 0, awakeBare = 0;
  for (int round = 0; round < 3; ++round) {
    sky::Time::Reset();
    auto layer = std::make_unique<LayerWorld>(layout);
    auto bare = std::make_unique<BareWorld>(layout);
    double layerTime = 0, bareTime = 0;
    for (int step = 0; step < kSteps; ++step) {
      auto t0 = std::chrono::steady_clock::now();
      layer->scene.Frame(kStep);
      auto t1 = std::chrono::steady_clock::now();
      bare->world.stepSimulation(kStep, 0, kStep);
      auto t2 = std::chrono::steady_clock::now();
      layerTime += Seconds(t1 - t0);
      bareTime += Seconds(t2 - t1);
    }
    // Keeps the fastest round, since other work on the machine can only add time. The two bests
    // may come from different rounds.
    bestLayer = std::min(bestLayer, layerTime / kSteps);
    bestBare = std::min(bestBare, bareTime / kSteps);
    // Started afresh each round, as are the awake counts, so the printed figures are those of the
    // last round.
    events = 0;
    for (VolumeCounter* c : layer->counters) events += c->enters + c->stays + c->exits;
    // Both worlds should have done the same work: about as many bodies still moving.
    awakeLayer = awakeBare = 0;
    for (sky::Rigidbody* b : layer->scene.FindObjectsOfType<sky::Rigidbody>()) awakeLayer += !b->IsSleeping();
    // The bare list also holds the floor and walls. Their inverse mass is zero, which leaves them
    // out of the count.
    for (auto& b : bare->bodies) awakeBare += b->getInvMass() > 0 && b->isActive();
  }
  std::printf("physics_500_bodies_ratio: %.2f x (goal 1.20 x)\n", bestLayer / bestBare);
  std::printf("physics_500_bodies_layer_step: %.3f ms\n", bestLayer * 1000.0);
  std::printf("physics_500_bodies_bullet_step: %.3f ms\n", bestBare * 1000.0);
  std::printf("physics_500_bodies_trigger_events: %ld over %d steps\n", events, kSteps);
  std::printf("physics_500_bodies_awake_after_%d_steps: layer %d, bullet %d\n", kSteps, awakeLayer, awakeBare);
  return 0;
}
