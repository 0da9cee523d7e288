// What the city's people cost: 60 wandering people (each with its AI, navigation agent,
// character motor, rig, animation and kinematic body and ragdoll) on a 120 m square with
// a few blocks, seen by a camera behind the player at one edge, through the game's scene
// frame, against the same 60 agents wandering the same mesh in a bare DetourCrowd with
// the same capsules moved along in a bare Bullet world. Both run in one process, frame by
// frame in turn, best of three rounds. Then the game itself on the avenue with its crowd
// and traffic, drawn in a window (Xvfb when there is no display), by the wall clock.
// Prints one line per figure.
#include <bullet/btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/people_templates.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_impl.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/finder_pool.h"
#include "game/base/global_constant.h"
#include "game/base/object_pool_manager.h"
#include "game/base/weapon_system_manager.h"
#include "game/world/ai_contoller.h"
#include "bench/support/game_run.h"
#include "tests/engine/render/xvfb_display.h"

namespace {

using Run = sky::bench::GameRun;
using sky::bench::Figure;

constexpr int kPeople = 60;
constexpr int kFrames = 600;
// The bare world adds these up and steps at 0.02 s, which makes five steps in six frames.
constexpr float kFrame = 1.0f / 60;  // s: a 60 fps frame (one or no physics step)
constexpr float kHalf = 60;          // m: the square runs -kHalf..kHalf
constexpr float kWalk = 1.3f;        // m/s, the civilians' pace

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Input for the navigation mesh both worlds share. The blocks shape the mesh alone: neither world
// gets a collider for them.
sky::NavBuildInput Square() {
  sky::NavBuildInput in;
  // The corners run so that the face normal points up: the edges (0, 0, 120) and (120, 0, 120)
  // have a cross product with positive y. Keep this order.
  in.AddQuad({-kHalf, 0, -kHalf}, {-kHalf, 0, kHalf}, {kHalf, 0, kHalf}, {kHalf, 0, -kHalf}, sky::kWalkableArea);
  for (int i = 0; i < 9; ++i) {
    // Nine blocks, 16 m wide and 6 m high, centred on -40, 0 and 40 both ways, which leaves 24 m
    // streets between them. Block 5 is centred at x = 40, z = 0.
    const float x = -40.0f + (i % 3) * 40.0f, z = -40.0f + (i / 3) * 40.0f;
    in.AddBox({x - 8, 0, z - 8}, {x + 8, 6, z + 8});
  }
  return in;
}

// Rows of ten, 11 m apart in x and 19 m in z. Person 0 starts at (-50, -40) and person 59 at (49,
// 55), so the sixth row still fits on the square. Many more people would run off its edge.
sky::Vec3 Spot(int i) { return {-50.0f + (i % 10) * 11.0f, 0, -50.0f + (i / 10) * 19.0f + 10}; }

// ---------------------------------------------------------------- the game's people

struct LayerWorld {
  sky::Scene scene;
  sky::PhysicsSystem physics;
  sky::NavSystem nav;

  // The mesh is shared with the caller and reused in the next round, so this world must not be its
  // sole owner.
  explicit LayerWorld(std::shared_ptr<sky::NavMesh> mesh) {
    scene.AddSystem(&physics);
    scene.AddSystem(&nav);
    nav.SetNavMesh(std::move(mesh));
    sky::GameObject& ground = scene.CreateObject("ground");
    // The box is 1 m thick and centred half a metre down, so its top is at y = 0, level with the
    // mesh.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<sky::BoxCollider>().setSize({kHalf * 2, 1, kHalf * 2});
    sky::GameObject& services = scene.CreateObject("WeaponSystem");
    services.AddComponent<sky::game::ObjectPoolManager>();
    services.AddComponent<sky::game::FinderPool>();
    services.AddComponent<sky::game::WeaponSystemManager>();
    auto& manager = scene.CreateObject("AIControl").AddComponent<sky::game::AIContoller>();
    sky::GameObject& player = scene.CreateObject("Player");
    player.transform().setPosition({0, 0, -58});
    manager.player = &player;
    // The game's camera, a few metres behind the player and over its head: people far from
    // it are posed less often, as in play.
    sky::GameObject& camera = scene.CreateObject("Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 2.5f, -63});
    camera.AddComponent<sky::Camera>();
    const sky::content::PeopleTemplates people = sky::content::RegisterPeopleTemplates();
    const sky::Template* civilian = people.Find("Civilian");
    for (int i = 0; i < kPeople; ++i) scene.Spawn(*civilian, Spot(i), sky::Quat::identity());
  }
  // Both systems are declared after the scene and would be destroyed before it, so the objects are
  // cleared and the systems detached while all are still alive.
  ~LayerWorld() {
    scene.Clear();
    scene.RemoveSystem(&nav);
    scene.RemoveSystem(&physics);
  }
  void Frame() { scene.Frame(kFrame); }
};

// ---------------------------------------------------------------- bare DetourCrowd + Bullet

struct BareWorld {
  // Detour allocates the crowd and the query, and the destructor hands them back through Detour's
  // own free functions.
  dtCrowd* crowd = dtAllocCrowd();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtQueryFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(kHalf, 0.5f, kHalf)};
  // Bullet's capsule height leaves out the round ends: 1.2 + 2 * 0.3 = 1.8 m, the height given to
  // the crowd agent. The centre is therefore 0.9 m above the feet.
  btCapsuleShape capsule{0.3f, 1.2f};
  std::unique_ptr<btRigidBody> ground;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  // Owns the motion states, since a rigid body just keeps a raw pointer. The ground's state comes
  // first, so person i has entry i + 1.
  std::vector<std::unique_ptr<btDefaultMotionState>> states;
  sky::RandomStream random{5};
  float accumulator = 0;

  explicit BareWorld(const sky::NavMesh& mesh) {
    // Borrowed from the shared mesh, which must outlive this world.
    dtNavMesh* nav = mesh.impl()->mesh.get();
    query->init(nav, 2048);
    // Room for 64 agents of up to 0.4 m radius. The agents below use 0.35, so both limits must
    // grow if people are added or made wider.
    crowd->init(kPeople + 4, 0.4f, nav);
    filter.setIncludeFlags(0xffff);
    btDefaultMotionState* g = new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    states.emplace_back(g);
    ground = std::make_unique<btRigidBody>(0.0f, g, &groundShape);
    world.addRigidBody(ground.get());
    for (int i = 0; i < kPeople; ++i) {
      const sky::Vec3 at = Spot(i);
      dtCrowdAgentParams p{};
      p.radius = 0.35f;
      p.height = 1.8f;
      p.maxAcceleration = 8;
      p.maxSpeed = kWalk;
      // The ranges are multiples of the agent's radius: 4.2 m for looking at neighbours and walls,
      // and 10.5 m for shortening the path.
      p.collisionQueryRange = 0.35f * 12;
      p.pathOptimizationRange = 0.35f * 30;
      p.separationWeight = 2;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
      const float pos[3] = {at.x, at.y, at.z};
      // A new crowd fills its slots in order, so the indices run from 0 to 59 along with i. Frame
      // relies on this when it pairs agent i with body i.
      const int index = crowd->addAgent(pos, &p);
      NewTarget(index);
      auto* state = new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), btVector3(at.x, 0.9f, at.z)));
      states.emplace_back(state);
      auto body = std::make_unique<btRigidBody>(70.0f, state, &capsule);
      // A kinematic body follows its motion state instead of forces, despite its mass. The flag is
      // set before the body is added, because Bullet chooses the collision group from it then.
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet does not read the motion state of a sleeping kinematic body, so these must stay
      // awake to follow their agents.
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
  }
  // The world must let go of the bodies before the members declared after it are destroyed.
  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(ground.get());
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
  }
  // Sends an agent to a random point on the mesh. If none is found the agent keeps its old target,
  // and Frame asks again on a later step if it is still close to it. The numbers come from
  // std::rand, which main seeds for each round.
  void NewTarget(int index) {
    dtPolyRef ref = 0;
    float point[3];
    if (query->findRandomPoint(&filter, [] { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); }, &ref, point) ==
        DT_SUCCESS)
      crowd->requestMoveTarget(index, ref, point);
  }
  // Adds up frame time and runs whole 0.02 s steps, keeping the rest. The first frame has 0.0167 s
  // and does nothing. The second reaches 0.0333, steps once and keeps 0.0133.
  void Frame() {
    accumulator += kFrame;
    while (accumulator >= 0.02f) {
      accumulator -= 0.02f;
      crowd->update(0.02f, nullptr);
      for (int i = 0; i < kPeople; ++i) {
        const dtCrowdAgent* a = crowd->getAgent(i);
        // The agent's position is at its feet, so the capsule's centre goes 0.9 m higher. It is
        // written before the world steps, because that is when Bullet picks up the new place.
        btTransform t(btQuaternion::getIdentity(), btVector3(a->npos[0], a->npos[1] + 0.9f, a->npos[2]));
        bodies[static_cast<size_t>(i)]->getMotionState()->setWorldTransform(t);
        const float dx = a->targetPos[0] - a->npos[0], dz = a->targetPos[2] - a->npos[2];
        // Compares a squared distance, so a new target is chosen within about 0.71 m of the old
        // one. Height is left out.
        if (dx * dx + dz * dz < 0.5f) NewTarget(i);
      }
      world.stepSimulation(0.02f, 0);
      // Each capsule looks down for the ground, as the motor does.
      for (auto& b : bodies) {
        const btVector3 from = b->getWorldTransform().getOrigin();
        // From the centre at 0.9 m, a 1.2 m ray reaches 0.3 m below the feet. The result is not
        // used: the cast is there for its cost.
        btCollisionWorld::ClosestRayResultCallback down(from, from - btVector3(0, 1.2f, 0));
        world.rayTest(from, from - btVector3(0, 1.2f, 0), down);
      }
    }
  }
};

// ---------------------------------------------------------------- the game in a window

Run RunGame(const std::string& args) { return sky::bench::RunGame(SKYLINE_GAME_BINARY, args); }

}  // namespace

int main() {
  sky::log::SetSink([](sky::LogLevel, std::string_view) {});
  auto mesh = std::make_shared<sky::NavMesh>();
  // Built once, outside the timing. Without a mesh neither side can run, so this is the one
  // failure that gives a non-zero exit code.
  if (!mesh->Build(Square())) {
    std::printf("people_60: failed (no navigation mesh)\n");
    return 1;
  }
  double bestLayer = 1e9, bestBare = 1e9;
  for (int round = 0; round < 3; ++round) {
    // The clock, the game's random numbers, its constants and std::rand are shared by the process.
    // All are reset before the worlds are built, so rounds start alike.
    sky::Time::Reset();
    sky::Random::Seed(3);
    sky::game::GlobalConstant::ResetToInitialValues();
    std::srand(3);
    auto layer = std::make_unique<LayerWorld>(mesh);
    auto bare = std::make_unique<BareWorld>(*mesh);
    double layerTime = 0, bareTime = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      auto t0 = std::chrono::steady_clock::now();
      layer->Frame();
      auto t1 = std::chrono::steady_clock::now();
      bare->Frame();
      auto t2 = std::chrono::steady_clock::now();
      if (frame >= kFrames / 6) {  // past the first paths
        layerTime += Seconds(t1 - t0);
        bareTime += Seconds(t2 - t1);
      }
    }
    // 600 frames less the first 100 leaves 500.
    const int measured = kFrames - kFrames / 6;
    bestLayer = std::min(bestLayer, layerTime / measured);
    bestBare = std::min(bestBare, bareTime / measured);
  }
  std::printf("people_60_ratio: %.2f x (goal 1.30 x)\n", bestLayer / bestBare);
  std::printf("people_60_layer_frame: %.3f ms\n", bestLayer * 1000.0);
  std::printf("people_60_bare_frame: %.3f ms\n", bestBare * 1000.0);

  // Declared at this level so that the display object lives through both game runs below.
  std::unique_ptr<sky::test::XvfbDisplay> xvfb;
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as none. If no virtual display can be had either, the figures above
  // stand and the run ends as skipped, not failed.
  if (!display || !*display) {
    xvfb = std::make_unique<sky::test::XvfbDisplay>();
    if (!xvfb->available()) {
      std::printf("people_street_view: skipped (no display: %s)\n", xvfb->why().c_str());
      return 0;
    }
  }
  const std::string dataDir = (std::filesystem::temp_directory_path() / "skyline_bench_people").string();
  std::filesystem::create_directories(dataDir);
  // The result is ignored, as this run just fills the cache. The second run must use the same data
  // directory to profit from it.
  RunGame("--scene GamePlay --frames 1 --data-dir " + dataDir);  // sounds and the mesh cached
  Run street = RunGame("--scene GamePlay --start-at Mission0 --frames 900 --stats --size 1280x720 --data-dir " +
                       dataDir);
  const double fps = Figure(street.out, "wall fps:", ": ");
  // A failed run or a missing frame rate prints a failure line, but the directory is still removed
  // and main still returns 0.
  if (street.exitCode != 0 || fps <= 0) {
    std::printf("people_street_view_fps: failed (exit code %d)\n", street.exitCode);
  } else {
    std::printf("people_street_view_fps: %.1f fps (goal 60 fps)\n", fps);
    std::printf("people_street_view_update: %.2f ms\n", Figure(street.out, "update", "p50 "));
    std::printf("people_street_view_physics: %.2f ms\n", Figure(street.out, "physics", "p50 "));
  }
  // The cache goes too, so the next benchmark fills it again with its one-frame run.
  std::filesystem::remove_all(dataDir);
  return 0;
}
