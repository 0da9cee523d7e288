// The city's traffic as a player meets it. First what its physics costs per step: 25 AI
// cars and the player's car on the city's roads (the real city's shapes, the cars as the
// game builds them), stepped through our PhysicsSystem, against the same bodies in the
// same Bullet world stepped straight through Bullet with the same wheel rays cast by
// Bullet's rayTest and the same tyre model (StepTyre); both in one process, a step of each
// in turn, best of three rounds. Then how fast the city draws from its four named
// viewpoints at 1280x720 with its traffic out (the real game binary under Mesa's software
// GL, as bench/city runs it): wall frames over wall time and draw calls per frame.
// Prints one line per figure.
#include <bullet/btBulletDynamicsCommon.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/city/city_builder.h"
#include "content/city/city_plan.h"
#include "content/data/game_tables.h"
#include "content/scenes/car_builder.h"
#include "engine/physics/detail/actor.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/vehicle/tyre_model.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/vehicles/vehicle_control.h"
#include "bench/support/game_run.h"
#include "tests/engine/render/xvfb_display.h"

namespace {

using Run = sky::bench::GameRun;
using sky::bench::Figure;

constexpr int kAICars = 25;
constexpr int kWarmUp = 50;
constexpr int kSteps = 250;
constexpr float kStep = sky::Time::kPhysicsStep;
constexpr float kTorque = 120;  // N m on every wheel: the cars roll along their lanes
constexpr float kLane = 3.5f;   // m right of the waypoint line
constexpr float kSpacing = 12;  // m between two cars at least

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }
btVector3 B(sky::Vec3 v) { return {v.x, v.y, v.z}; }

// ---------------------------------------------------------------- the cars on the roads

struct Car {
  sky::Rigidbody* body = nullptr;
  btRigidBody* bullet = nullptr;
  std::vector<sky::WheelCollider*> wheels;
  std::array<sky::Vec3, 4> mounts{};  // in the body's axes
  std::array<float, 4> spin{};        // the bare side's wheel spin, rad/s
  sky::Vec3 centreOfMass;             // in the body's axes
};

// Lane spots on spawn waypoints near the first mission's start, spaced apart, each with
// the heading along its street.
std::vector<std::pair<sky::Vec3, float>> LaneSpots(const sky::content::city::CityPlan& plan, int count) {
  const auto& net = plan.roads;
  const sky::Vec3 start = plan.missions.empty() ? sky::Vec3{} : plan.missions.front().spawn;
  std::vector<int> order;
  for (int i = 0; i < static_cast<int>(net.waypoints.size()); ++i)
    if (net.waypoints[static_cast<size_t>(i)].spawnPoint && net.waypoints[static_cast<size_t>(i)].next >= 0)
      order.push_back(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return Distance(net.waypoints[static_cast<size_t>(a)].position, start) <
           Distance(net.waypoints[static_cast<size_t>(b)].position, start);
  });
  std::vector<std::pair<sky::Vec3, float>> spots;
  for (int i : order) {
    const auto& w = net.waypoints[static_cast<size_t>(i)];
    const sky::Vec3 ahead = net.waypoints[static_cast<size_t>(w.next)].position - w.position;
    const sky::Vec3 dir = sky::Vec3{ahead.x, 0, ahead.z}.normalized();
    const sky::Vec3 right{dir.z, 0, -dir.x};
    const sky::Vec3 at = sky::Vec3{w.position.x, plan.groundY(), w.position.z} + right * kLane;
    bool clear = true;
    for (const auto& s : spots) clear = clear && Distance(s.first, at) >= kSpacing;
    if (!clear) continue;
    spots.push_back({at, std::atan2(dir.x, dir.z) * 57.29578f});
    if (static_cast<int>(spots.size()) == count) break;
  }
  return spots;
}

struct Traffic {
  sky::Scene scene;
  sky::PhysicsSystem physics;
  std::vector<Car> cars;
  long bareRays = 0, bareHits = 0;

  Traffic() {
    scene.AddSystem(&physics);
    auto& info = sky::content::city::BuildGameCity(scene);
    const sky::game::CarTable table = sky::content::LoadCarTable();
    const char* classes[] = {"SmallCar", "Taxi", "Van", "SportsCar"};
    const auto spots = LaneSpots(*info.plan, kAICars + 1);
    for (size_t i = 0; i < spots.size(); ++i) {
      const sky::game::CarSpec* spec = sky::game::FindCar(table, classes[i % 4]);
      const auto status = i == 0 ? sky::game::VehicleStatus::Player : sky::game::VehicleStatus::AI;
      sky::GameObject& root =
          sky::content::BuildCar(scene, *spec, i == 0 ? "PlayerCar" : "AIVehicle", spots[i].first, spots[i].second, status);
      Car car;
      car.body = root.GetComponent<sky::Rigidbody>();
      cars.push_back(car);
    }
    scene.Frame(kStep);  // everything starts and joins the world
    for (Car& car : cars) {
      sky::GameObject& root = car.body->gameObject();
      // The drive controllers stay out of it: the wheels roll on a fixed torque.
      if (auto* control = root.GetComponent<sky::game::VehicleControl>()) control->setEnabled(false);
      car.wheels = root.GetComponentsInChildren<sky::WheelCollider>();
      car.centreOfMass = car.body->centerOfMass();
      for (size_t w = 0; w < car.wheels.size() && w < 4; ++w) {
        car.wheels[w]->motorTorque = kTorque;
        car.wheels[w]->brakeTorque = 0;
        car.wheels[w]->steerAngle = 0;
        car.mounts[w] = root.transform().rotation().inverse() *
                        (car.wheels[w]->transform().position() - root.transform().position());
      }
    }
    // Each body's Bullet object, found through the actor it points back at.
    btDiscreteDynamicsWorld& world = physics.world().bullet();
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
      btCollisionObject* o = world.getCollisionObjectArray()[i];
      const sky::physics_detail::Actor* actor = sky::physics_detail::ActorOf(o);
      if (!actor || actor->kind != sky::physics_detail::Actor::Kind::Body) continue;
      for (Car& car : cars)
        if (actor->body == car.body) car.bullet = btRigidBody::upcast(o);
    }
  }
  ~Traffic() {
    scene.Clear();
    scene.RemoveSystem(&physics);
  }

  void LayerStep() { physics.OnPhysicsStep(kStep); }

  // ---------------------------------------------------------------- bare Bullet
  struct PastBody : btCollisionWorld::ClosestRayResultCallback {
    PastBody(const btVector3& from, const btVector3& to, const btCollisionObject* own)
        : ClosestRayResultCallback(from, to), self(own) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      // Every solid shape but the car's own (the world's shapes carry our layers in their
      // filter groups, which Bullet's default ray filter would refuse).
      return o != self && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    const btCollisionObject* self;
  };
  static float EffectiveMass(const btRigidBody& b, const btVector3& rel, const btVector3& dir) {
    const btVector3 arm = rel.cross(dir);
    return 1.0f / (b.getInvMass() + arm.dot(b.getInvInertiaTensorWorld() * arm));
  }
  void BareWheel(Car& car, size_t i) {
    btDiscreteDynamicsWorld& world = physics.world().bullet();
    btRigidBody& b = *car.bullet;
    const sky::WheelCollider& wc = *car.wheels[i];
    const btTransform& t = b.getWorldTransform();
    const btVector3 up = t.getBasis() * btVector3(0, 1, 0);
    // The body's origin is its centre of mass; the mounts are taken from the car's origin.
    const btVector3 mount = t.getOrigin() + t.getBasis() * (B(car.mounts[i]) - B(car.centreOfMass));
    const float length = wc.suspensionDistance + wc.radius;
    sky::TyreSetup setup;
    setup.radius = wc.radius;
    setup.inertia = wc.mass * wc.radius * wc.radius / 2;
    setup.motorTorque = wc.motorTorque;
    setup.brakeTorque = wc.brakeTorque;
    setup.forward = wc.forwardFriction;
    setup.sideways = wc.sidewaysFriction;
    PastBody ray(mount, mount - up * length, &b);
    world.rayTest(mount, mount - up * length, ray);
    ++bareRays;
    if (!ray.hasHit()) {
      car.spin[i] = sky::SpinInAir(setup, car.spin[i], kStep);
      return;
    }
    ++bareHits;
    const btVector3 point = ray.m_hitPointWorld;
    const btVector3 normal = ray.m_hitNormalWorld.normalized();
    const btVector3 rel = point - t.getOrigin();
    const btVector3 velocity = b.getVelocityInLocalPoint(rel);
    const btVector3 mountVelocity = b.getVelocityInLocalPoint(mount - t.getOrigin());
    const float travel = wc.suspensionDistance;
    const float compression = length - ray.m_closestHitFraction * length;
    const float rate = -mountVelocity.dot(normal) / std::max(up.dot(normal), 0.1f);
    const float load = std::max(0.0f, wc.suspensionSpring.spring * (compression - travel * wc.suspensionSpring.targetPosition) +
                                          wc.suspensionSpring.damper * rate);
    const btVector3 f0 = t.getBasis() * btVector3(0, 0, 1);
    const btVector3 forward = (f0 - normal * f0.dot(normal)).normalized();
    const btVector3 sideways = normal.cross(forward).normalized();
    const btVector3 gravity = world.getGravity();
    const float mass = 1.0f / b.getInvMass();
    const float share = std::clamp(load / std::max(-gravity.dot(normal), 1.0f) / mass, 0.0f, 1.0f);
    sky::TyreContact contact;
    contact.normalLoad = load;
    contact.forwardMass = std::max(share * EffectiveMass(b, rel, forward), 1e-3f);
    contact.sidewaysMass = std::max(share * EffectiveMass(b, rel, sideways), 1e-3f);
    contact.forwardSpeed = velocity.dot(forward);
    contact.sidewaysSpeed = velocity.dot(sideways);
    contact.forwardGravity = gravity.dot(forward) * share * mass / contact.forwardMass;
    contact.sidewaysGravity = gravity.dot(sideways) * share * mass / contact.sidewaysMass;
    const sky::TyreResult tyre = sky::StepTyre(setup, contact, car.spin[i], kStep);
    car.spin[i] = tyre.angularVelocity;
    b.applyForce(normal * load + forward * tyre.forwardForce + sideways * tyre.sidewaysForce, rel);
    b.activate();
  }
  void BareStep() {
    for (Car& car : cars) {
      if (!car.bullet) continue;
      for (size_t i = 0; i < car.wheels.size() && i < 4; ++i) BareWheel(car, i);
    }
    physics.world().bullet().stepSimulation(kStep, 0, kStep);
  }
  float MeanSpeed() const {
    float sum = 0;
    for (const Car& car : cars) sum += car.bullet ? car.bullet->getLinearVelocity().length() : 0;
    return cars.empty() ? 0 : sum / static_cast<float>(cars.size());
  }
};

// ---------------------------------------------------------------- the views

Run RunGame(const std::string& args) { return sky::bench::RunGame(SKYLINE_GAME_BINARY, args); }

}  // namespace

int main() {
  double bestLayer = 1e9, bestBare = 1e9;
  float speedAfter = 0;
  size_t cars = 0;
  long rays = 0, hits = 0;
  for (int round = 0; round < 3; ++round) {
    sky::Time::Reset();
    auto traffic = std::make_unique<Traffic>();
    cars = traffic->cars.size();
    // Settling in first: the world's first steps sort out the city's thousands of shapes
    // once, which no later step repeats.
    for (int step = 0; step < kWarmUp; ++step) {
      traffic->LayerStep();
      traffic->BareStep();
    }
    double layerTime = 0, bareTime = 0;
    for (int step = 0; step < kSteps; ++step) {
      const auto t0 = std::chrono::steady_clock::now();
      traffic->LayerStep();
      const auto t1 = std::chrono::steady_clock::now();
      traffic->BareStep();
      const auto t2 = std::chrono::steady_clock::now();
      layerTime += Seconds(t1 - t0);
      bareTime += Seconds(t2 - t1);
    }
    bestLayer = std::min(bestLayer, layerTime / kSteps);
    bestBare = std::min(bestBare, bareTime / kSteps);
    speedAfter = traffic->MeanSpeed();
    rays = traffic->bareRays;
    hits = traffic->bareHits;
  }
  std::printf("traffic_physics_ratio: %.2f x (goal 1.30 x)\n", bestLayer / bestBare);
  std::printf("traffic_physics_layer_step: %.3f ms\n", bestLayer * 1000.0);
  std::printf("traffic_physics_bullet_step: %.3f ms\n", bestBare * 1000.0);
  std::printf("traffic_physics_cars: %zu cars\n", cars);
  std::printf("traffic_physics_mean_speed: %.1f m/s after %d steps\n", speedAfter, kWarmUp + kSteps);
  // Both sides must have driven on the ground: a ray that missed would cost the bare side
  // nothing and flatter it.
  std::printf("traffic_physics_bare_rays_on_ground: %.0f %%\n", rays ? 100.0 * static_cast<double>(hits) / static_cast<double>(rays) : 0.0);

  std::unique_ptr<sky::test::XvfbDisplay> xvfb;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    xvfb = std::make_unique<sky::test::XvfbDisplay>();
    if (!xvfb->available()) {
      std::printf("traffic_views: skipped (no display: %s)\n", xvfb->why().c_str());
      return 0;
    }
  }
  const std::string dataDir = std::filesystem::temp_directory_path() / ("skyline-bench-traffic-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  RunGame("--scene GamePlay --frames 1 --size 1280x720 --data-dir " + dataDir);  // sounds made and cached
  for (const char* view : {"street", "wheel", "water", "aerial"}) {
    // Ten seconds in, the spawner has the traffic out round the player; the figures are
    // over the whole run.
    const Run drawn = RunGame("--scene GamePlay --view " + std::string(view) +
                              " --frames 600 --stats --size 1280x720 --data-dir " + dataDir);
    const double fps = Figure(drawn.out, "wall fps:", ": ");
    if (drawn.exitCode != 0 || fps <= 0) {
      std::printf("traffic_view_%s: failed (exit code %d)\n", view, drawn.exitCode);
      continue;
    }
    std::printf("traffic_view_%s_fps: %.1f fps (goal 60 fps)\n", view, fps);
    std::printf("traffic_view_%s_p95_frame: %.1f ms (goal 25.0 ms)\n", view, Figure(drawn.out, "wall", "p95 "));
    std::printf("traffic_view_%s_draw_calls: %.0f calls (goal 300 calls)\n", view,
                Figure(drawn.out, "draw calls per frame:", ": "));
  }
  std::filesystem::remove_all(dataDir);
  return 0;
}
