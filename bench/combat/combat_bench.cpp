// What a gunfight costs per frame: 200 live projectiles flying through a yard of 50 damage
// holders (pooled bullets with their mover, contact damage and pool record; fixed targets
// with hit points), and 20 aim rays a frame, run through the game's weapon code inside the
// scene's frame, against the same bodies, contacts and rays issued straight to a bare
// Bullet world. Both run in one process, frame by frame in turn, best of three rounds.
// Prints one line per figure.
#include <bullet/btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "game/base/finder_pool.h"
#include "game/base/object_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/status_in_game.h"
#include "game/base/weapon_system.h"
#include "game/base/weapon_system_manager.h"
#include "game/player/damage.h"
#include "game/player/damage_manager.h"
#include "game/player/mover_bullet.h"

namespace {

// In the bare world this is also the dividing line for user indices: bullets are numbered 0 to 199
// and holders start at 1000, so it must stay at or below 1000.
constexpr int kProjectiles = 200;
constexpr int kHolders = 50;
constexpr int kRays = 20;
constexpr int kFrames = 300;
constexpr float kStep = 0.02f;      // one physics step a frame
constexpr float kSpeed = 80;        // m/s
constexpr float kLifetime = 0.75f;  // seconds: 60 m of flight
constexpr float kBulletRadius = 0.05f;
// In the bare world a step carries a bullet 80 * 0.02 = 1.6 m, so from here it stands at z = 2,
// the middle of the first row of holders, after 32 / 1.6 = 20 steps. A holder is just 1 m deep, so
// changing this start, the speed or the step can change what gets hit.
constexpr float kStartZ = -30;

// Where the n-th launch of a frame leaves from: a fan over a 20 m wide line.
btVector3 LaunchPoint(int n) {
  // Both worlds pass a counter that runs on through the whole round. Since 37 and 200 share no
  // factor, 200 launches in a row leave from 200 different x values, 0.1 m apart from -10 to 9.9.
  // Launch 1 leaves from x = -6.3, y = 0.6.
  return btVector3(-10.0f + static_cast<float>((n * 37) % 200) * 0.1f, 0.4f + static_cast<float>(n % 7) * 0.2f, kStartZ);
}
// Five rows of ten, using integer division for the row: holder 23 stands at x = -3, z = 10. The
// rows line up and the boxes are 1 m wide at 2 m spacing, so a bullet launched into a gap meets no
// holder and flies until its lifetime runs out.
btVector3 HolderPoint(int i) { return btVector3(-9.0f + (i % 10) * 2.0f, 1.0f, 2.0f + (i / 10) * 4.0f); }
// The rays sit at whole metres from x = -10 to 9. The odd ones run into a column of holders and
// the even ones go down a gap. Height 1.5 passes between the launch heights 1.4 and 1.6, clear of
// the 5 cm bullets.
btVector3 RayFrom(int i) { return btVector3(-10.0f + i, 1.5f, kStartZ - 2); }

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------- bare Bullet

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world keeps pointers to the four objects above, so they must be declared before it and
  // outlive it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape ball{kBulletRadius};
  btBoxShape holderBox{btVector3(0.5f, 1.0f, 0.5f)};
  // A bullet's position in this list is also its user index and its place in age. The bodies are
  // built once and reused.
  std::vector<std::unique_ptr<btRigidBody>> bullets;
  std::vector<float> age;  // seconds in flight; < 0 parked
  std::vector<std::unique_ptr<btRigidBody>> holders;
  std::vector<float> hp;
  long hits = 0, rayHits = 0;
  int launches = 0;

  // Holders go into the world at once. Bullets are only built here and start parked, so the first
  // Frame launches all 200.
  BareWorld() {
    world.setGravity(btVector3(0, 0, 0));
    for (int i = 0; i < kHolders; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &holderBox);
      auto h = std::make_unique<btRigidBody>(info);
      // The transform is set before the body is added, because adding computes its broadphase box
      // from where it stands.
      h->setWorldTransform(btTransform(btQuaternion::getIdentity(), HolderPoint(i)));
      h->setUserIndex(1000 + i);
      world.addRigidBody(h.get());
      holders.push_back(std::move(h));
      hp.push_back(1e9f);
    }
    for (int i = 0; i < kProjectiles; ++i) {
      // Zero inertia gives a zero inverse inertia, so contacts cannot spin the bullet. This
      // matches setFreezeRotation on the layer's bullet.
      btRigidBody::btRigidBodyConstructionInfo info(0.05f, nullptr, &ball, btVector3(0, 0, 0));
      auto b = std::make_unique<btRigidBody>(info);
      b->setUserIndex(i);
      b->setActivationState(DISABLE_DEACTIVATION);
      bullets.push_back(std::move(b));
      age.push_back(-1);
    }
  }
  // Shapes and bodies are declared after the world and so are destroyed before it, which is why
  // they are taken out first. Parked bullets are already out, hence the age check.
  ~BareWorld() {
    for (size_t i = 0; i < bullets.size(); ++i)
      if (age[i] >= 0) world.removeRigidBody(bullets[i].get());
    for (auto& h : holders) world.removeRigidBody(h.get());
  }
  // Takes a flying bullet out of the world but keeps its body for the next launch. The negative
  // age is the sole mark of a parked bullet, so the removal and the mark must stay together.
  void Park(int i) {
    world.removeRigidBody(bullets[static_cast<size_t>(i)].get());
    age[static_cast<size_t>(i)] = -1;
  }
  // Launches, steps, settles contacts, expires old bullets and then casts the rays, so the rays
  // see only bullets still flying. Bullets parked here are launched again at the start of the next
  // call.
  void Frame() {
    // Keep every projectile flying: launch the parked ones.
    for (int i = 0; i < kProjectiles; ++i) {
      btRigidBody& b = *bullets[static_cast<size_t>(i)];
      if (age[static_cast<size_t>(i)] < 0) {
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), LaunchPoint(launches++)));
        world.addRigidBody(&b);
        age[static_cast<size_t>(i)] = 0;
      }
      // Set again on flying bullets too, so a contact cannot leave one slowed or turned aside.
      b.setLinearVelocity(btVector3(0, 0, kSpeed));
    }
    // With zero substeps allowed, Bullet takes one step of exactly the time given, without keeping
    // a remainder or interpolating.
    world.stepSimulation(kStep, 0, kStep);
    // Contacts: a bullet touching a holder takes its hit points and goes.
    std::vector<int> spent;
    // Hits are collected first and parked after the loop, because removing a body releases its
    // manifolds and would change the list being walked.
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      // A manifold may exist just because two bounding boxes overlap, with no touching point yet.
      if (pm->getNumContacts() == 0) continue;
      const int a = pm->getBody0()->getUserIndex(), b = pm->getBody1()->getUserIndex();
      // Sorts out the pair by user index, whichever way round Bullet stores it. Indices 1007 and
      // 12 give bullet 12 and holder 7. Indices 3 and 9 are two bullets: bullet is 3, holder is
      // -1, and this manifold spends bullet 3 alone.
      const int bullet = a < kProjectiles ? a : b < kProjectiles ? b : -1;
      const int holder = a >= 1000 ? a - 1000 : b >= 1000 ? b - 1000 : -1;
      if (bullet < 0) continue;
      if (holder >= 0) hp[static_cast<size_t>(holder)] -= 100;
      ++hits;
      spent.push_back(bullet);
    }
    // A bullet touching two holders is listed twice. Sorting puts the copies side by side, which
    // unique needs, so the bullet is parked once.
    std::sort(spent.begin(), spent.end());
    spent.erase(std::unique(spent.begin(), spent.end()), spent.end());
    for (int i : spent)
      if (age[static_cast<size_t>(i)] >= 0) Park(i);
    // The age grows inside the condition, and just for flying bullets. After 37 steps it is 0.74,
    // and the 38th takes it past 0.75, so an unhindered flight lasts 38 frames.
    for (int i = 0; i < kProjectiles; ++i)
      if (age[static_cast<size_t>(i)] >= 0 && (age[static_cast<size_t>(i)] += kStep) >= kLifetime) Park(i);
    for (int r = 0; r < kRays; ++r) {
      const btVector3 from = RayFrom(r), to = from + btVector3(0, 0, 200);
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      world.rayTest(from, to, ray);
      rayHits += ray.hasHit();
    }
  }
};

// ---------------------------------------------------------------- the game's weapon code

using sky::GameObject;

// Keeps every projectile flying through the shared pool, as the launchers would, and
// casts the frame's aim rays.
class Gunfight : public sky::Component {
 public:
  const sky::Template* bullet = nullptr;
  std::vector<sky::Ref<sky::game::ObjectPool>> out;
  long rayHits = 0;
  int launches = 0;
  // Counts the active projectiles and launches until there are 200. On the first call the list is
  // empty, so the second loop makes all 200 launches and records the pool component of each copy.
  void Update() override {
    int alive = 0;
    for (auto& r : out) alive += r && r->Active;
    // One launch at most for each idle entry. The returned copy is not added to the list here,
    // unlike in the loop below.
    for (auto& r : out)
      if (r && !r->Active && alive < kProjectiles) {
        Launch();
        ++alive;
      }
    while (alive < kProjectiles) {
      GameObject* copy = Launch();
      out.emplace_back(copy->GetComponent<sky::game::ObjectPool>());
      ++alive;
    }
    for (int r = 0; r < kRays; ++r) {
      const btVector3 f = RayFrom(r);
      rayHits += sky::Physics::Raycast({f.x(), f.y(), f.z()}, {0, 0, 1}, 200).has_value();
    }
  }
  // Reads the shared pool through a static, and the template must be set, so LayerWorld creates
  // the services and registers the bullet before the first frame.
  GameObject* Launch() {
    const btVector3 p = LaunchPoint(launches++);
    GameObject* copy = sky::game::WeaponSystem::Pool->Spawn(bullet, {p.x(), p.y(), p.z()}, sky::Quat{});
    return copy;
  }
};

struct LayerWorld {
  sky::Scene scene;
  sky::PhysicsSystem physics;
  Gunfight* fight = nullptr;
  std::vector<sky::game::StatusInGame*> holders;

  LayerWorld() {
    scene.AddSystem(&physics);
    sky::Physics::setGravity({0, 0, 0});
    scene.BeginBatch();
    GameObject& services = scene.CreateObject("WeaponSystem");
    services.AddComponent<sky::game::ObjectPoolManager>();
    services.AddComponent<sky::game::FinderPool>();
    services.AddComponent<sky::game::WeaponSystemManager>();
    for (int i = 0; i < kHolders; ++i) {
      GameObject& h = scene.CreateObject("Holder");
      h.setTag("staticEnemy");
      const btVector3 p = HolderPoint(i);
      h.transform().setPosition({p.x(), p.y(), p.z()});
      // This is the full size, while the bare world's box takes half of it: 1 x 2 x 1 against 0.5,
      // 1, 0.5.
      h.AddComponent<sky::BoxCollider>().setSize({1, 2, 1});
      auto& status = h.AddComponent<sky::game::StatusInGame>();
      status.hp = 1e9f;
      holders.push_back(&status);
      h.AddComponent<sky::game::DamageManager>().HP = 1000000000;
    }
    fight = &scene.CreateObject("Gunfight").AddComponent<Gunfight>();
    // The mass, radius, speed and lifetime must stay equal to those of the bare world's bullets,
    // or the two sides no longer do comparable work.
    fight->bullet = sky::templates::Register("BenchBullet", [](GameObject& o) {
      auto& body = o.AddComponent<sky::Rigidbody>();
      body.setMass(0.05f);
      body.setUseGravity(false);
      body.setFreezeRotation(true);
      o.AddComponent<sky::SphereCollider>().setRadius(kBulletRadius);
      auto& mover = o.AddComponent<sky::game::MoverBullet>();
      mover.Speed = mover.SpeedMax = kSpeed;
      mover.Lifetime = kLifetime;
      o.AddComponent<sky::game::Damage>();
      o.AddComponent<sky::game::ObjectPool>();
    });
    scene.EndBatch();
  }
  // The physics member is destroyed before the scene, so the objects go first and the system is
  // then detached. Gravity is global and was set to zero by the constructor, so it is put back for
  // whatever runs next.
  ~LayerWorld() {
    scene.Clear();
    scene.RemoveSystem(&physics);
    sky::Physics::setGravity({0, -9.81f, 0});
  }
  int Alive() const {
    int n = 0;
    for (const auto& r : fight->out) n += r && r->Active;
    return n;
  }
};

}  // namespace

int main() {
  sky::log::SetSink([](sky::LogLevel, std::string_view) {});
  double bestLayer = 1e9, bestBare = 1e9;
  long layerRays = 0, bareRays = 0, bareHits = 0;
  double layerDamage = 0;
  int alive = 0;
  // Each round starts from fresh worlds. The times keep the best round, while the hit, damage and
  // alive figures are overwritten and so describe the last one.
  for (int round = 0; round < 3; ++round) {
    sky::Time::Reset();
    auto layer = std::make_unique<LayerWorld>();
    auto bare = std::make_unique<BareWorld>();
    double layerTime = 0, bareTime = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      auto t0 = std::chrono::steady_clock::now();
      layer->scene.Frame(kStep);
      auto t1 = std::chrono::steady_clock::now();
      bare->Frame();
      auto t2 = std::chrono::steady_clock::now();
      // The first frames build the pool's copies; the steady fight is what is measured.
      if (frame >= kFrames / 5) {
        layerTime += Seconds(t1 - t0);
        bareTime += Seconds(t2 - t1);
      }
    }
    // 300 frames less the first 60 leaves 240. The hit and ray counts still cover all 300.
    const int measured = kFrames - kFrames / 5;
    bestLayer = std::min(bestLayer, layerTime / measured);
    bestBare = std::min(bestBare, bareTime / measured);
    layerRays = layer->fight->rayHits;
    bareRays = bare->rayHits;
    bareHits = bare->hits;
    layerDamage = 0;
    for (auto* h : layer->holders) layerDamage += 1e9 - h->hp;
    alive = layer->Alive();
  }
  std::printf("combat_200_projectiles_ratio: %.2f x (goal 1.30 x)\n", bestLayer / bestBare);
  std::printf("combat_200_projectiles_layer_frame: %.3f ms\n", bestLayer * 1000.0);
  std::printf("combat_200_projectiles_bullet_frame: %.3f ms\n", bestBare * 1000.0);
  std::printf("combat_200_projectiles_alive_at_end: %d\n", alive);
  std::printf("combat_200_projectiles_hits: layer %.0f hp taken, bullet %ld contacts over %d frames\n", layerDamage,
              bareHits, kFrames);
  std::printf("combat_200_projectiles_ray_hits: layer %ld, bullet %ld\n", layerRays, bareRays);
  return 0;
}
