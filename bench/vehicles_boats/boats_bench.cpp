// What the harbour costs per frame: two boats floating and under way (their Buoyancy's
// exact wave samples at every grid point, each point's push averaged over three steps,
// the BoatController's force and torques) and five crates floating by force on the fast
// wave grid, run through the game's components inside the scene's frame, against the
// same bodies, forces and wave samples issued straight to a bare Bullet world and the
// ocean module (a sea of its own, refreshed each frame as the scene's is). Both run in
// one process, frame by frame in turn, best of three rounds. Then the game's "water"
// view with the boats at the pier, wall frames over wall time. One line per figure.
#include <bullet/btBulletDynamicsCommon.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/data/game_tables.h"
#include "content/scenes/harbour_boats.h"
#include "engine/core/log.h"
#include "engine/ocean/ocean.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/boat_table.h"
#include "game/vehicles/boat_controller.h"
#include "game/vehicles/buoyancy.h"
#include "tests/engine/render/xvfb_display.h"

namespace {

constexpr int kFrames = 500;
constexpr float kStep = 0.02f;  // one physics step a frame
constexpr int kCrates = 5;
constexpr float kCrateMass = 80, kCrateDraft = 0.3f;
const sky::Vec3 kCrateSize{1.0f, 0.8f, 1.0f};
constexpr float kThrottle = 1.0f, kSteer = 0.3f;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

sky::Vec3 BoatStart(int i) { return {static_cast<float>(i) * 40.0f, 0, 0}; }
sky::Vec3 CrateStart(int i) { return {-20.0f - static_cast<float>(i) * 4.0f, 0, 10}; }

// Bullet's damping that scales the velocity by 1 / (1 + drag x step) a step, as the
// engine sets it.
float Damping(float drag) { return 1.0f - std::pow(1.0f / (1.0f + drag * kStep), 1.0f / kStep); }

// ---------------------------------------------------------------- bare Bullet and sea

struct Floater {
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCompoundShape> compound;  // the box raised off the centre of mass
  std::unique_ptr<btRigidBody> body;
  std::vector<btVector3> points;              // from the keel, body space
  btVector3 keel;                             // the keel from the centre of mass, body space
  std::vector<std::vector<float>> ring;
  float magnitude = 0, damp = 0, prev = 0;
  bool exact = true;
  int tick = 0;
  // Helm (boats only).
  bool boat = false;
  float F = 0, I = 0, turn = 0, pitch = 0, roll = 0, force = 0;
};

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<Floater> floats;
  sky::Scene seaScene;  // holds the bare sea's object; never framed
  sky::Ocean* sea = nullptr;

  void Add(sky::Vec3 size, float mass, float centre, sky::Vec3 keelAt, int nx, int nz, int averaged, bool exact) {
    Floater f;
    f.shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
    f.compound = std::make_unique<btCompoundShape>();
    // Shape centre from the centre of mass: the box's middle is size.y / 2 over the keel.
    f.keel = btVector3(0, -centre, 0);
    f.compound->addChildShape(btTransform(btQuaternion::getIdentity(), f.keel + btVector3(0, size.y * 0.5f, 0)),
                              f.shape.get());
    btVector3 inertia;
    f.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, f.compound.get(), inertia);
    f.body = std::make_unique<btRigidBody>(info);
    f.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(keelAt.x, keelAt.y + centre, keelAt.z)));
    f.body->setActivationState(DISABLE_DEACTIVATION);
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < nz; ++j)
        f.points.emplace_back(size.x * (static_cast<float>(i) / static_cast<float>(nx - 1) - 0.5f), 0,
                              size.z * (static_cast<float>(j) / static_cast<float>(nz - 1) - 0.5f));
    f.ring.assign(f.points.size(), std::vector<float>(static_cast<size_t>(averaged), 0.0f));
    f.exact = exact;
    world.addRigidBody(f.body.get());
    floats.push_back(std::move(f));
  }

  BareWorld(const sky::game::BoatTable& table) {
    world.setGravity(btVector3(0, -9.81f, 0));
    sea = &seaScene.CreateObject("BareSea").AddComponent<sky::Ocean>();
    for (int b = 0; b < 2; ++b) {
      const sky::game::BoatSpec& s = table.boats[static_cast<size_t>(b) % table.boats.size()];
      Add(s.hullSize, s.mass, s.centreOfMass, BoatStart(b) - sky::Vec3{0, s.draft, 0}, s.slicesX, s.slicesZ,
          s.interpolation, true);
      Floater& f = floats.back();
      f.magnitude = s.magnitude();
      f.damp = s.dampCoeff();
      f.body->setDamping(Damping(s.drag), Damping(s.angularDrag));
      f.boat = true;
      f.F = s.finalSpeed(), f.I = s.inertiaFactor(), f.turn = s.turningFactor();
      f.pitch = s.pitchTorque, f.roll = s.rollTorque;
    }
    for (int c = 0; c < kCrates; ++c) {
      Add(kCrateSize, kCrateMass, -kCrateSize.y * 0.1f, CrateStart(c) - sky::Vec3{0, kCrateDraft, 0}, 2, 2, 2, false);
      Floater& f = floats.back();
      f.magnitude = sky::game::FloatMagnitude(kCrateMass, 4, kCrateDraft);
      f.damp = sky::game::FloatDamping(kCrateMass, 4, f.magnitude, 0.5f);
      f.body->setDamping(Damping(0.8f), Damping(1.0f));
    }
  }
  ~BareWorld() {
    for (Floater& f : floats) world.removeRigidBody(f.body.get());
  }

  void Frame() {
    sea->Refresh();
    for (Floater& f : floats) {
      const btTransform& t = f.body->getWorldTransform();
      for (size_t k = 0; k < f.points.size(); ++k) {
        const btVector3 w = t * (f.keel + f.points[k]);
        const float dx = sea->GetWaveOffset(w.x(), w.z());
        float c;
        if (f.exact) {
          c = f.magnitude * (w.y() - sea->GetWaterHeight(w.x() - dx, w.z()));
        } else {
          c = f.prev + (f.magnitude * (w.y() - sea->GetWaterHeightFast(w.x() - dx, w.z())) - f.prev) * 0.5f;
          f.prev = c;
        }
        const btVector3 rel = w - t.getOrigin();
        const float v = f.body->getVelocityInLocalPoint(rel).y();
        std::vector<float>& ring = f.ring[k];
        ring[static_cast<size_t>(f.tick)] = c;
        float sum = 0;
        for (float r : ring) sum += r;
        c = sum / static_cast<float>(ring.size());
        f.body->applyForce(btVector3(0, -(f.damp * v + c), 0), rel);
      }
      f.tick = (f.tick + 1) % static_cast<int>(f.ring[0].size());
      if (f.boat) {
        f.force = sky::game::BoatController::StepForce(f.force, kThrottle, f.F, f.I, 0.3f * f.F);
        const btMatrix3x3& basis = t.getBasis();
        f.body->applyCentralForce(basis * btVector3(0, 0, f.force));
        f.body->applyTorque(basis * btVector3(-kThrottle * f.pitch, kSteer * f.turn, -kSteer * f.roll));
      }
    }
    world.stepSimulation(kStep, 0, kStep);
  }
};

// ---------------------------------------------------------------- the game's components

struct LayerWorld {
  sky::Scene scene;
  sky::PhysicsSystem physics;
  std::vector<sky::game::BoatController*> boats;

  explicit LayerWorld(const sky::game::BoatTable& table) {
    scene.AddSystem(&physics);
    scene.CreateObject("Ocean").AddComponent<sky::Ocean>();
    for (int b = 0; b < 2; ++b) {
      const sky::game::BoatSpec& s = table.boats[static_cast<size_t>(b) % table.boats.size()];
      sky::GameObject& root = sky::content::BuildBoat(scene, s, "Boat" + std::to_string(b), BoatStart(b), 0, 3, -1);
      auto* helm = root.GetComponent<sky::game::BoatController>();
      helm->readControls = false;
      helm->setInputs(kThrottle, kSteer);
      boats.push_back(helm);
    }
    scene.BeginBatch();
    for (int c = 0; c < kCrates; ++c) {
      sky::GameObject& o = scene.CreateObject("Crate");
      o.transform().setPosition(CrateStart(c) + sky::Vec3{0, kCrateSize.y * 0.5f - kCrateDraft, 0});
      auto& body = o.AddComponent<sky::Rigidbody>();
      body.setMass(kCrateMass);
      body.setDrag(0.8f);
      body.setAngularDrag(1.0f);
      o.AddComponent<sky::BoxCollider>().setSize(kCrateSize);
      auto& floater = o.AddComponent<sky::game::Buoyancy>();
      floater.usePhysicsStep = true;
      floater.ypos = -kCrateSize.y * 0.5f;
      floater.magnitude = sky::game::FloatMagnitude(kCrateMass, 4, kCrateDraft);
      floater.dampCoeff = sky::game::FloatDamping(kCrateMass, 4, floater.magnitude, 0.5f);
      floater.CenterOfMassOffset = -kCrateSize.y * 0.1f;
      floater.interpolation = 2;
    }
    scene.EndBatch();
  }
  ~LayerWorld() {
    scene.Clear();
    scene.RemoveSystem(&physics);
  }
};

// The game binary's "water" view with the boats, in a window: wall frames per second, and
// the 95th percentile of the whole frames' wall time in `p95` (milliseconds).
double WaterViewFps(double& p95) {
  std::unique_ptr<sky::test::XvfbDisplay> xvfb;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    xvfb = std::make_unique<sky::test::XvfbDisplay>();
    if (!xvfb->available()) return -1;
  }
  const std::string command = "ALSOFT_DRIVERS=null " + std::string(SKYLINE_GAME_BINARY) +
                              " --scene GamePlay --view water --frames 240 --stats --size 1280x720"
                              " --data-dir /tmp/skyline-bench-boats 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (pclose(pipe) != 0) return -1;
  const size_t wall = out.find("\nwall ");
  const size_t p95At = wall == std::string::npos ? std::string::npos : out.find("p95 ", wall);
  p95 = p95At == std::string::npos ? -1 : std::atof(out.c_str() + p95At + 4);
  const size_t at = out.find("wall fps: ");
  return at == std::string::npos ? -1 : std::atof(out.c_str() + at + 10);
}

}  // namespace

int main() {
  sky::log::SetSink([](sky::LogLevel, std::string_view) {});
  const sky::game::BoatTable table = sky::content::LoadBoatTable();
  double bestLayer = 1e9, bestBare = 1e9;
  float layerSpeed = 0, bareSpeed = 0;
  for (int round = 0; round < 3; ++round) {
    sky::Time::Reset();
    auto bare = std::make_unique<BareWorld>(table);
    auto layer = std::make_unique<LayerWorld>(table);  // its sea is the newest: the boats' sea
    double layerTime = 0, bareTime = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      auto t0 = std::chrono::steady_clock::now();
      layer->scene.Frame(kStep);
      auto t1 = std::chrono::steady_clock::now();
      bare->Frame();
      auto t2 = std::chrono::steady_clock::now();
      if (frame >= kFrames / 5) {  // after the settling
        layerTime += Seconds(t1 - t0);
        bareTime += Seconds(t2 - t1);
      }
    }
    const int measured = kFrames - kFrames / 5;
    bestLayer = std::min(bestLayer, layerTime / measured);
    bestBare = std::min(bestBare, bareTime / measured);
    layerSpeed = layer->boats[0]->forwardSpeed();
    bareSpeed = bare->floats[0].body->getLinearVelocity().length();
  }
  std::printf("vehicles_boats_ratio: %.2f (goal 1.3)\n", bestLayer / bestBare);
  std::printf("vehicles_boats_layer_frame: %.3f ms\n", bestLayer * 1000.0);
  std::printf("vehicles_boats_bullet_frame: %.3f ms\n", bestBare * 1000.0);
  std::printf("vehicles_boats_speed_at_end: layer %.1f m/s, bullet %.1f m/s\n", layerSpeed, bareSpeed);
  double p95 = -1;
  const double fps = WaterViewFps(p95);
  if (fps > 0) {
    std::printf("vehicles_boats_water_view_fps: %.1f fps (goal 60 fps)\n", fps);
    std::printf("vehicles_boats_water_view_p95_frame: %.1f ms (goal 25.0 ms)\n", p95);
  } else
    std::printf("vehicles_boats_water_view_fps: skipped (no display or the run failed)\n");
  return 0;
}
