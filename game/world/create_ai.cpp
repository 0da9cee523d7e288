#include "game/world/create_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/world/ai_vehicle.h"
#include "game/world/destroy_scene_object.h"
#include "game/world/node.h"

namespace sky::game {

namespace {

constexpr float kRadToDeg = 57.29578f;

bool InView(const Collider& shape) {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Bounds b = shape.bounds();
  return cam->IsVisible(Aabb{b.min, b.max});
}

// The object, or the body's object, carries the "Vehicle" tag.
bool IsVehicle(const Collider& c) {
  if (c.gameObject().CompareTag("Vehicle")) return true;
  const Rigidbody* body = c.attachedRigidbody();
  return body && body->gameObject().CompareTag("Vehicle");
}

float YawTowards(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  return std::atan2(d.x, d.z) * kRadToDeg;
}

}  // namespace

void CreateAI::OnCreate() { AICScript = AIContoller::manager; }

void CreateAI::Update() {
  if (!AICScript) AICScript = AIContoller::manager;
  const AIContoller* m = AICScript.get();
  const Vec3 centre = m && m->player ? m->player->transform().position() : transform().position();
  HumanRound(m && m->player ? HumanCentre(centre) : centre);
  if (!createVehicles) return;
  if (vehicleTimer > 0) {
    vehicleTimer = MoveTowards(vehicleTimer, 0, Time::deltaTime());
    return;
  }
  Recycle(centre);
  SpawnRound(centre);
}

void CreateAI::Recycle(Vec3 centre) {
  AIContoller* m = AICScript.get();
  if (!m) return;
  const Camera* cam = Camera::main();
  for (AIVehicle* car : scene().FindObjectsOfType<AIVehicle>()) {
    if (car->vehicleStatus != VehicleStatus::AI || car->isExplosion || car->gameObject().name() != "AIVehicle") continue;
    const Vec3 at = car->transform().position();
    if (Distance(at, centre) <= recycleDistance) continue;
    if (cam && cam->IsVisible(Aabb::FromCentreExtents(at, {2.5f, 1.5f, 2.5f}))) continue;
    scene().Destroy(car->gameObject());
    car->isExplosion = true;  // gone: not counted again before the frame ends
    // Counted off once, whatever takes it away first (this, the despawn, its destruction).
    if (auto* despawn = car->gameObject().GetComponent<DestroySceneObject>())
      despawn->CountOff();
    else
      m->currentVehicles = std::max(0, m->currentVehicles - 1);
  }
}

void CreateAI::SpawnRound(Vec3 centre) {
  const AIContoller* m = AICScript.get();
  if (!m || m->vehicleTemplates.empty()) return;
  for (Collider* shape : Physics::OverlapSphere(centre, kSpawnRadius, nodeMask, QueryTriggers::Collide)) {
    if (!shape->gameObject().GetComponent<Node>() || InView(*shape)) continue;
    InstantiateVehicle(shape->gameObject());
    vehicleTimer = InstantiateTime;
  }
}

void CreateAI::InstantiateVehicle(GameObject& waypoint) {
  AIContoller* m = AICScript.get();
  Node* node = waypoint.GetComponent<Node>();
  if (!m || !node) return;
  const Vec3 at = waypoint.transform().position();
  for (const Collider* c : Physics::OverlapSphere(at, offsetDistance)) {
    if (IsVehicle(*c)) return;
  }
  indexNumCar = Random::Range(0, static_cast<int>(m->vehicleTemplates.size()));
  if (m->currentVehicles >= m->maxVehicles) return;
  const auto hit = Physics::Raycast(at, Vec3{0, -1, 0}, 10.0f);
  if (!hit) return;

  // Which way the car drives off: along the links, or (on a two-way road, half of the
  // time) against them. Only a junction's first branch carries its road's mode; a
  // street waypoint without one is on a two-way street, as every street of the city is.
  const bool twoWay = node->mode != "OnWay";
  randomWay = twoWay ? Random::Range(1, 3) : 2;
  const bool against = randomWay == 1;
  Ref<GameObject> ahead = against ? node->previousNode : node->nextNode;
  if (!ahead) return;
  const float yaw = YawTowards(at, ahead->transform().position());
  const Vec3 right = Quat::Euler(0, yaw, 0) * Vec3::right();
  const float shift = twoWay ? node->widthDistance : Random::Range(-node->widthDistance, node->widthDistance) * 0.5f;

  m->currentVehicles += 1;
  GameObject& car = m->vehicleTemplates[static_cast<size_t>(indexNumCar)](scene(), hit->point + right * shift, yaw);
  car.setName("AIVehicle");
  AiVehicleCreated = &car;
  // Left far behind it goes, and its count with it.
  auto* despawn = car.GetComponent<DestroySceneObject>();
  if (!despawn) despawn = &car.AddComponent<DestroySceneObject>();
  despawn->vehicle = true;
  despawn->myRoot = &car;
  AIVehicle* ai = car.GetComponent<AIVehicle>();
  if (!ai) return;
  ai->vehicleStatus = VehicleStatus::AI;
  ai->wayMove = against ? WayMove::Left : WayMove::Right;
  ai->myStatue = against ? "NextPoint" : "PreviousPoint";
  ai->currentNode = &waypoint;
  ai->nextNode = ahead;
  ai->oneWay = !twoWay;
}

}  // namespace sky::game
