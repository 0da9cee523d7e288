// AIVehicle: start, the frame (damage, rays, jam recovery, throttle and steering) and the
// contacts. The route itself is in ai_vehicle_route.cpp.
#include "game/world/ai_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/core/game_controller.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/world/ai_contoller.h"

namespace sky::game {

namespace {

constexpr float kRadToDeg = 57.29578f;

float Smooth01(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

void Show(Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void AIVehicle::OnCreate() { RegisterMethod("FireTimeOut", [this] { FireTimeOut(); }); }

void AIVehicle::Start() {
  if (!status) status = GetComponent<StatusInGame>();
  startHp = status ? status->hp : 0;
  if (!isAutoCar && AIContoller::manager) player = AIContoller::manager->player;
  currentFwdSpeed = forwardSpeed;
  if (vehicleStatus == VehicleStatus::AI) {
    AIActive = true;
    if (currentNode) {
      if (const Node* n = currentNode->GetComponent<Node>()) oneWay = n->mode == "OnWay";
    }
  } else {
    AIActive = false;
  }
}

void AIVehicle::Update() {
  Damage();
  if (isExplosion) return;
  // A car with no route (a test rig, a scripted car) keeps the inputs others give it.
  if (AIActive && (currentNode || nextNode)) Drive(Time::deltaTime());
}

void AIVehicle::FireTimeOut() {
  if (status) status->hp = 0;
}

void AIVehicle::Damage() {
  if (!status) return;
  const float hp = status->hp;
  if (hp <= 0) Show(fire, false);
  // An undamaged car does not smoke: the smoke starts below the hit points it began with.
  if (!isSmoke && hp <= 100 && hp < startHp) {
    if (hp > 50) {
      Show(Smoke, true);
      isSmoke = true;
    } else {
      Show(Smoke, false);
    }
  }
  if (hp > 0 && hp < 20) {
    Show(fire, true);
    if (!fireScheduled) {
      fireScheduled = true;
      Invoke("FireTimeOut", 7.0f);
    }
  }
  if (hp > 0 || GlobalConstant::isGameOver || isExplosion) return;

  isExplosion = true;
  if (isKillCountCar) GlobalConstant::totalKill += 1;
  const Vec3 at = transform().position();
  // Whoever sits in the car or is getting in is put out first: the player must outlive the
  // car it rode in (the game-over panel and the people round it still look for the player).
  const VehicleStatus driver = vehicleStatus;  // (ejecting the player switches it to EmptyOn)
  DriveVehicle* seated = gameObject().GetComponentInChildren<DriveVehicle>(true);
  EjectRiders();
  auto wreck = [&] {
    Show(carBody, false);
    if (explosion) scene().Spawn(*explosion, at, explosion->rotation);
    if (explosionCarObj) {
      explosionCarObj->SetActive(true);
      explosionCarObj->transform().SetParent(nullptr);
    }
  };
  switch (driver) {
    case VehicleStatus::Player:
      wreck();
      if (GameController::Instance && GameController::Instance->plyr) playerFind = GameController::Instance->plyr;
      if (!playerFind && seated) playerFind = &seated->gameObject();
      if (playerFind) playerFind->SetActive(false);
      GlobalConstant::isGameOver = true;
      break;
    case VehicleStatus::EmptyOn:
    case VehicleStatus::AI:
      Show(drive, false);
      wreck();
      break;
    case VehicleStatus::EmptyOff:
      break;
  }
  scene().Destroy(gameObject());
}

const AIVehicle* AIVehicle::QueueAhead(const RaycastHit& hit) const {
  if (!hit.gameObject || RearGear) return nullptr;
  const AIVehicle* other = hit.gameObject->transform().root().gameObject().GetComponent<AIVehicle>();
  if (!other || other == this || other->vehicleStatus != VehicleStatus::AI) return nullptr;
  return Dot(other->transform().forward(), transform().forward()) > kSameWay ? other : nullptr;
}

const AIVehicle* AIVehicle::CrossingAhead(const RaycastHit& hit) const {
  if (!hit.gameObject || RearGear) return nullptr;
  const AIVehicle* other = hit.gameObject->transform().root().gameObject().GetComponent<AIVehicle>();
  if (!other || other == this || other->vehicleStatus != VehicleStatus::AI || other->isExplosion) return nullptr;
  return Dot(other->transform().forward(), transform().forward()) <= kSameWay ? other : nullptr;
}

bool AIVehicle::Yield(const AIVehicle& other) {
  // Two cars that see each other must not both wait: the one the other already yields to
  // goes on.
  if (other.yieldTo == this || yieldTimer >= kYieldPatience) return false;
  yieldTo = &other;
  return true;
}

float AIVehicle::FollowDistance() const {
  const float v = vehicleSpeed / 2.7f;  // m/s
  return kFollowGap + v * v / (2 * kBrakeDecel);
}

Vec3 AIVehicle::RayOrigin() const { return raycastPoint ? raycastPoint->transform().position() : transform().position(); }

bool AIVehicle::PartOfAPerson(const Collider& shape) {
  for (const Transform* t = &shape.transform(); t; t = t->parent())
    if (t->gameObject().CompareTag("Human")) return true;
  return false;
}

void AIVehicle::StartWait(float minSeconds, float maxSeconds) {
  if (waitingTime <= 0 && !RearGear) {
    waitingTime = Random::Range(minSeconds, maxSeconds);
    if (horn) horn->Play();
  }
  RearGear = true;
}

void AIVehicle::CastRays(float& leftPush, float& rightPush) {
  const Transform& frame = raycastPoint ? raycastPoint->transform() : transform();
  const Rigidbody* own = GetComponent<Rigidbody>();
  // A crossing or oncoming car in the way, near enough to matter: brake for it.
  auto YieldsAt = [&](const RaycastHit& h) {
    const AIVehicle* other = CrossingAhead(h);
    if (!other || h.distance > FollowDistance() + kFollowGap || !Yield(*other)) return false;
    AIBrake = true;
    return true;
  };
  for (size_t i = 0; i < kRays.size(); ++i) {
    const RaySpec& r = kRays[i];
    const float side = static_cast<float>(i % 3) - 1.0f;
    const Vec3 origin = frame.TransformPoint({side, 0, 0});
    const bool back = i == 4;
    const float length = back ? -rayCastBackLentgh : r.length;
    const Vec3 dir = frame.TransformDirection(Vec3{r.spread * rayCastAngle, 0, length * rayCastLentgh}).normalized();
    const float maxDistance = std::fabs(length) * rayCastLentgh;
    const RaycastHit* hit = nullptr;
    const std::vector<RaycastHit> hits = Physics::RaycastAll(origin, dir, maxDistance, layerMask);
    for (const RaycastHit& h : hits) {
      if (own && h.rigidbody == own) continue;  // the car's own shapes
      if (h.collider && PartOfAPerson(*h.collider)) {
        // People are looked past: the car sees the kerb, the props and the cars behind
        // them as it would with nobody about. One in the lane close ahead, standing or
        // fallen, is noted (Drive brakes for them).
        const Vec3 local = frame.InverseTransformPoint(h.point);
        if (!back && i <= 2 && std::fabs(local.x) < kPersonLane && h.distance < kPersonBrake) personAhead = true;
        continue;
      }
      hit = &h;
      break;
    }
    if (!hit) continue;
    if (back) backBlocked = true;
    else if (hit->distance < (i == 1 ? kBlockedAhead : kBlockedSide)) pathBlocked = true;
    if (hit->collider && hit->collider->CompareTag("Player")) {
      playerAhead = true;
      AIBrake = true;
      return;
    }
    switch (i) {
      case 0:
      case 3:
        if (vehicleSpeed > 10) currentFwdSpeed -= 1;
        leftPush = 10 - hit->distance;
        if (i == 0 && YieldsAt(*hit)) break;
        if (hit->distance < 0.5f) StartWait(2.0f, 5.0f);
        break;
      case 2:
      case 5:
        if (vehicleSpeed > 10) currentFwdSpeed -= 1;
        rightPush = hit->distance - 10;
        if (i == 2 && YieldsAt(*hit)) break;
        if (hit->distance < 0.5f) StartWait(2.5f, 5.0f);
        break;
      case 1:
        if (const AIVehicle* ahead = QueueAhead(*hit)) {
          // Following a car of the traffic the same way: keep behind it, no honking.
          if (hit->distance < FollowDistance() || ahead->AIBrake) AIBrake = true;
          break;
        }
        if (YieldsAt(*hit)) break;
        if (hit->distance < 5) StartWait(5.0f, 10.0f);
        leftPush = 5;
        break;
      default:
        if (vehicleSpeed > 0) AIBrake = true;
        break;
    }
    if (hit->gameObject) {
      if (const AIVehicle* other = hit->gameObject->transform().root().gameObject().GetComponent<AIVehicle>()) {
        const float dot = std::fabs(Dot(other->transform().rotation(), transform().rotation()));
        if (other != this && other->trafficStop && dot > 0.5f) AIBrake = other->AIBrake;
      }
    }
    obstacleHit = true;
  }
}

void AIVehicle::Drive(float dt) {
  const bool heldAtLight = trafficStop;  // last frame's
  AIBrake = false;
  trafficStop = false;
  obstacleHit = false;
  playerAhead = false;
  personAhead = false;
  pathBlocked = false;
  backBlocked = false;
  yieldTo = nullptr;
  currentFwdSpeed = forwardSpeed;
  if (raycastSteer != 0) raycastSteer *= 1 - Smooth01(10 * dt);

  float leftPush = 0, rightPush = 0;
  CastRays(leftPush, rightPush);
  if (playerAhead) {
    AIAccel = 0;
    return;
  }
  // Patience runs out for good: a car that has waited its turn drives on until it is
  // under way again, so a ring of cars yielding to each other breaks up.
  if (yieldTo) {
    yieldTimer += dt;
  } else if (vehicleSpeed > kUnderWay) {
    yieldTimer = 0;
  }

  // Someone in the lane close ahead is waited for, never swerved round or honked at;
  // backing off from one who stayed, no brake on. One who stays in the way longer than
  // the patience is a jam like any other, but not the people crossing in front of a car
  // held at a light.
  if (personAhead) {
    obstacleHit = true;
    if (!RearGear) AIBrake = true;
  }
  personWait = personAhead && !heldAtLight ? personWait + dt : 0;
  if (personWait >= kPersonPatience) StartWait(2.0f, 5.0f);

  // Stuck under throttle with nothing the rays can see: straight into reversing out.
  if (!RearGear && AIAccel > 0.05f && vehicleSpeed < kStuckSpeed) {
    stuckTimer += dt;
    if (stuckTimer >= kStuckAfter) {
      RearGear = true;
      waitingTime = 0;
      stopTimer = kReverseAfter;
      hittingTimer = 0;
      if (horn) horn->Play();
    }
  } else {
    stuckTimer = 0;
  }

  if (RearGear) {
    if (stopTimer >= kReverseAfter) reverseTime += dt;
    // Reversing ends when the car cannot back further or has backed far enough.
    const bool backedOff = reverseTime > 0 && (backBlocked || reverseTime >= kMaxReverse);
    if (waitingTime > 0 && pathBlocked) {
      waitingTime = MoveTowards(waitingTime, 0, dt);
      hittingTimer = 0;
    } else if (pathBlocked && !backedOff) {
      stopTimer = MoveTowards(stopTimer, kReverseAfter, dt);
      if (stopTimer < kReverseAfter) AIBrake = true;
      hittingTimer = 0;
    } else {
      // What was in the way has moved (or the car has backed off): drive on once that lasts.
      hittingTimer = MoveTowards(hittingTimer, kClearAfter, dt);
      if (backedOff || (hittingTimer >= kClearAfter && (reverseTime == 0 || reverseTime >= kMinReverse))) {
        waitingTime = 0;
        stopTimer = 0;
        reverseTime = 0;
        RearGear = false;
      }
    }
  }

  AIControl();
  if (!RearGear && !trafficStop && JunctionBusy()) AIBrake = true;

  if (!AIBrake && !RearGear) {
    // Easy through the turns and no faster than the cruising speed.
    float forward = currentFwdSpeed;
    if (std::fabs(targetAngle) > turnSlowAngle && vehicleSpeed > cruiseSpeed * 0.5f) forward *= turnThrottle;
    if (vehicleSpeed > cruiseSpeed) forward = 0;
    AIAccel = forward / 50;
  } else {
    // Reversing at a fraction of the cruising throttle; a light's hold (a negative
    // cruising throttle) never turns that into creeping forward.
    AIAccel = stopTimer >= kReverseAfter ? -std::max(currentFwdSpeed, 0.0f) / 100 : 0;
  }

  const float s = Smooth01(5 * dt);
  raycastSteer = (leftPush + rightPush) * 50 * s + raycastSteer * (1 - s);

  // Heading for the next waypoint, kept to the lane offset.
  if (nextNode) {
    const Vec3 p = transform().InverseTransformPoint(nextNode->transform().position());
    targetAngle = Clamp(std::atan2(p.x + widthDistance, p.z) * kRadToDeg + raycastSteer, -65.0f, 65.0f);
  } else {
    targetAngle = 0;
    AIBrake = true;
    AIAccel = 0;
  }
  const float full = std::max(fullSteerAngle, 1.0f);
  const float wanted = stopTimer == 0 ? targetAngle / full : -targetAngle / (full * 2 / 3);
  AISteer = Lerp(AISteer, Clamp(wanted, -1.0f, 1.0f), Smooth01(steerSpeed / 3));
}

void AIVehicle::EjectRiders() {
  for (DriveVehicle* rider : gameObject().GetComponentsInChildren<DriveVehicle>(true)) {
    rider->EjectFromCar();
    // A rider without a get-in under way (placed in the car by hand) is detached all the same.
    if (rider->transform().IsChildOf(transform())) rider->transform().SetParent(nullptr);
  }
}

bool AIVehicle::Knock(const Collision& contact) {
  if (vehicleStatus != VehicleStatus::Player || !status || isExplosion || !contact.gameObject) return false;
  const GameObject& root = contact.transform ? contact.transform->root().gameObject() : *contact.gameObject;
  const bool solid = contact.gameObject->CompareTag("Building") || contact.gameObject->CompareTag("Vehicle") ||
                     root.CompareTag("Vehicle");
  if (!solid) return false;
  // Only a knock counts: the speed into the surface, not along it, so a car scraping a
  // front or rolling against a kerb loses nothing; and one crash whose contact breaks and
  // forms again in the next steps is still one crash.
  float into = 0;
  for (const ContactPoint& c : contact.contacts) into = std::max(into, std::fabs(Dot(contact.relativeVelocity, c.normal)));
  if (contact.contacts.empty()) into = contact.relativeVelocity.magnitude();
  const double now = Time::time();
  if (into < kKnockSpeed || now - lastKnockTime < kKnockInterval) return false;
  lastKnockTime = now;
  status->hp = std::max(0.0f, status->hp - kKnockDamage);
  return true;
}

void AIVehicle::OnContactEnter(const Collision& contact) {
  if (!contact.gameObject) return;
  Knock(contact);
  // A street prop a car runs into goes 5 s later.
  if (contact.gameObject->CompareTag("lightProps")) scene().Destroy(*contact.gameObject, 5.0f);
}

}  // namespace sky::game
